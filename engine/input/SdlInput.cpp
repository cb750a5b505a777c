/*
 * Translates SDL events into InputSystem calls. Forward picks out the input events, converts their
 * positions to pixels with y growing upwards, and injects them in the order it receives them.
 * m_fingers and m_mouseLeftDown carry over between calls so that a finger keeps one small id from
 * down to up and a new finger does not take the mouse's. SetWindowSize has to supply the real size
 * before positions mean anything, as the size starts at 1 by 1.
 */
#include "engine/input/SdlInput.h"

#include <SDL_touch.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void SdlInput::SetWindowSize(int width, int height, float pixelScale) {
    // Written as !(pixelScale > 0) so that NaN is refused as well; the previous size stays in use.
    if (width <= 0 || height <= 0 || !(pixelScale > 0)) {
        Log::Warning("input: window size ", width, "x", height, " at scale ", pixelScale, " ignored");
        return;
    }
    m_width = width;
    m_height = height;
    m_pixelScale = pixelScale;
}

Vector2 SdlInput::MousePixels(int x, int y) const {
    // At height 600 and scale 2, row 0 gives y 1198 and row 599 gives 0.
    return {static_cast<float>(x) * m_pixelScale, static_cast<float>(m_height - 1 - y) * m_pixelScale};
}

Vector2 SdlInput::FingerPixels(float normalizedX, float normalizedY) const {
    const float w = static_cast<float>(m_width) * m_pixelScale;
    const float h = static_cast<float>(m_height) * m_pixelScale;
    // Positions outside the window land on its edge. At 800x600 and scale 2, (0.5, 0.25) becomes
    // (800, 900).
    return {std::clamp(normalizedX, 0.0f, 1.0f) * w, (1.0f - std::clamp(normalizedY, 0.0f, 1.0f)) * h};
}

int SdlInput::FingerId(SDL_FingerID sdlFinger, bool allocate) {
    if (auto it = m_fingers.find(sdlFinger); it != m_fingers.end()) return it->second;
    // Motion or up of an unknown finger, such as one still on the screen after focus loss cleared
    // the map, gets -1 and is dropped.
    if (!allocate) return -1;
    for (int id = 0;; ++id) {
        // With the left button down the first finger gets 1; with ids 0 and 2 taken the next one
        // also gets 1. The map is finite, so the loop ends.
        if (id == InputSystem::kMouseFinger && m_mouseLeftDown) continue;
        bool used = std::any_of(m_fingers.begin(), m_fingers.end(), [id](const auto& f) { return f.second == id; });
        if (!used) return m_fingers[sdlFinger] = id;
    }
}

bool SdlInput::Forward(const SDL_Event& event, InputSystem& input) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        input.InjectMouseMove(MousePixels(event.motion.x, event.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return false;
        const int button = MouseButtonIndex(event.button.button);
        if (button < 0) return false;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (button == 0) m_mouseLeftDown = down;
        // InjectMouseButton takes no position and uses that of the last move, so the position of
        // the click goes in first.
        input.InjectMouseMove(MousePixels(event.button.x, event.button.y));
        input.InjectMouseButton(button, down);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        const int id = FingerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0) return false;
        const Vector2 at = FingerPixels(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERUP) {
            // Frees the id at once. A new finger can take it in the same frame, and InputSystem
            // holds that down back until the end has been seen.
            m_fingers.erase(event.tfinger.fingerId);
            input.InjectTouch(id, TouchAction::Up, at);
        } else {
            input.InjectTouch(id, event.type == SDL_FINGERDOWN ? TouchAction::Down : TouchAction::Move, at);
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat) return false;
        const std::optional<Key> key = KeyFromScancode(event.key.keysym.scancode);
        if (!key) return false;
        input.InjectKey(*key, event.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_WINDOWEVENT:
        // The scale is kept, and the call still returns false since nothing was injected.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            SetWindowSize(event.window.data1, event.window.data2, m_pixelScale);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_fingers.clear();
            m_mouseLeftDown = false;
            input.InjectReleaseAll();
            return true;
        }
        return false;
    default: return false;
    }
}

int SdlInput::MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

std::optional<Key> SdlInput::KeyFromScancode(SDL_Scancode sc) {
    // Letters, digits 1 to 9 and F keys run in the same order in SDL and in Key, so an offset is
    // enough; reordering Key would break it. SDL puts 0 after 9 while Key puts it first, so the
    // switch handles 0.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return std::nullopt;
    }
}

} // namespace engine

// Turns SDL events into InputSystem injections, so the window layer only forwards
// what SDL_PollEvent gives it. Converts to screen pixels with the origin at the
// bottom-left; maps SDL's finger ids to small ids (the lowest free one, skipping
// 0 while the left mouse button holds it); drops SDL's synthetic mouse-from-touch
// and touch-from-mouse events so one press never counts twice.
#pragma once

#include <SDL_events.h>

#include <map>
#include <optional>

#include "engine/input/InputSystem.h"

namespace engine {

class SdlInput {
public:
    // The window's size in SDL window coordinates (what mouse events use) and the
    // drawable pixels per window unit (above 1 on high-density screens).
    void SetWindowSize(int width, int height, float pixelScale = 1);
    int WindowWidth() const { return m_width; }
    int WindowHeight() const { return m_height; }

    // True when the event was input and went to `input`. Size changes update the
    // window size; losing focus releases everything held.
    bool Forward(const SDL_Event& event, InputSystem& input);

    static std::optional<Key> KeyFromScancode(SDL_Scancode scancode);
    // SDL_BUTTON_LEFT/RIGHT/MIDDLE to 0/1/2; -1 for the others.
    static int MouseButtonIndex(Uint8 sdlButton);

    // The mouse reports the pixel under the cursor (y from 0 at the bottom row to
    // height-1 at the top); fingers report continuous positions (0..height).
    Vector2 MousePixels(int x, int y) const;
    Vector2 FingerPixels(float normalizedX, float normalizedY) const;

private:
    int FingerId(SDL_FingerID sdlFinger, bool allocate);

    int m_width = 1;
    int m_height = 1;
    float m_pixelScale = 1;
    bool m_mouseLeftDown = false;
    std::map<SDL_FingerID, int> m_fingers;
};

} // namespace engine

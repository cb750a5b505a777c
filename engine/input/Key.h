// Keyboard keys the engine reports, by physical position (scancode), so WASD
// stays in place on any layout.
#pragma once

namespace engine {

enum class Key {
    Space, Enter, Escape, Backspace, Tab,
    Up, Down, Left, Right,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count // not a key: the number of keys
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

} // namespace engine

// Game-facing input, read anywhere during a frame: touches (the desktop's left
// mouse button is finger 0), the mouse and the keyboard. Positions are screen
// pixels with the origin at the bottom-left. Without an InputSystem everything
// reads as idle. State changes only at the start of a frame (InputSystem.h).
#pragma once

#include <vector>

#include "engine/input/InputSystem.h"

namespace engine {

class Input {
public:
    static InputSystem* System() { return InputSystem::Current(); }

    static int TouchCount();
    // Out of range logs a warning and gives an empty touch (fingerId -1, Canceled).
    static Touch GetTouch(int index);
    static std::vector<Touch> Touches();

    static Vector2 MousePosition();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKey();
};

} // namespace engine

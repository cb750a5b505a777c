// What the event system knows about one pointer (a finger; the mouse is finger
// 0) and what a raycast found under it. Handed to the handlers of EventHandlers.h.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    Handle<Canvas> canvas; // the root canvas
    int sortingOrder = 0;
    int depth = 0;         // drawing position over all canvases: higher is drawn later, on top
    Vector2 screenPosition{};
    bool IsValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    int pointerId = -1;
    Vector2 position{};
    Vector2 delta{};          // movement since the last frame
    Vector2 pressPosition{};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Handle<GameObject> pointerPress;    // took the press: the down handler, else the click handler
    Handle<GameObject> rawPointerPress; // what the press hit
    Handle<GameObject> pointerDrag;     // the drag handler found at the press
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
};

} // namespace engine

// The root of a UI tree. A root canvas maps its rectangle onto the screen
// (ScreenSpaceOverlay) or onto a camera's pixel rectangle (ScreenSpaceCamera):
// its rect is that pixel area divided by the scale factor, which a CanvasScaler
// on the same object picks, and its UI world space is screen pixels. Root
// canvases draw camera ones first, then overlays, each by sortingOrder; a canvas
// inside another is laid out, drawn and raycast as part of its root.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera; // ScreenSpaceCamera; without a live one the canvas acts as an overlay
    float planeDistance = 100;  // z of the root under a camera
    int sortingOrder = 0;
    // The scale in use; a CanvasScaler on the object overwrites it at each Refresh.
    float scaleFactor = 1;

    // Enabled root canvases of active objects in drawing order (ties: creation order).
    static void RootCanvases(std::vector<Canvas*>& out);

    // No enabled canvas sits above this one.
    bool IsRootCanvas() const;
    // The root canvas this one belongs to (itself when it is a root).
    Canvas* RootCanvas();
    // True when it draws through a live camera.
    bool UsesCamera() const;
    // The pixel area the canvas covers: the screen, or the camera's pixel rectangle.
    engine::Rect PixelRect() const;
    RectTransform* GetRectTransform() const;

    // Re-reads the screen and the scaler and drives the root rectangle. The UI
    // system does it every frame; call it after changing the screen or the scaler
    // when the new layout is needed before then.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine

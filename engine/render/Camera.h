// A camera component: projection (perspective with a vertical field of view, or
// orthographic), what it clears to, where on screen it draws (normalised viewport)
// and the conversions between world, viewport and screen points. Screen points
// are pixels with the origin at the bottom-left; their z is the distance in
// front of the camera.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1; // normalised, bottom-left origin
};

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60;      // vertical, degrees
    // Moves the perspective frustum by this share of its half-width (x, to the
    // right) and half-height (y, up); zero keeps it centred. A positive y puts
    // the view's axis below the screen's middle.
    Vector2 lensShift{};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    ViewportRect rect;
    float depth = 0;             // cameras draw in increasing depth
    // Layers drawn: bit (1 << GameObject::Layer()); icon cameras draw one layer alone.
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    // Enabled cameras of active objects, in drawing order (depth, then creation).
    static std::vector<Camera*> AllCameras();

    // The viewport in pixels of the current screen (App's screen size).
    ViewportRect PixelRect() const;
    float Aspect() const;

    Matrix4 ProjectionMatrix() const;
    // The projection for a viewport of the given width / height.
    Matrix4 ProjectionMatrix(float aspect) const;
    // World to camera space (+z in front of the camera), ignoring the node's scale.
    Matrix4 WorldToCameraMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
};

} // namespace engine

/*
 * Finds the active cameras and converts points between world, viewport and screen space. Viewport
 * coordinates run from 0 to 1 across the camera's rectangle, screen coordinates are in pixels, and
 * z carries the depth along the view direction through each conversion. The screen methods are
 * wrappers that go by way of viewport space, and rays are built from two unprojected points.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"

namespace engine {

Camera* Camera::Main() {
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->Enabled() && c->GetGameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->Enabled()) out.push_back(c);
    // A stable sort keeps cameras of equal depth in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

ViewportRect Camera::PixelRect() const {
    float w = static_cast<float>(App::ScreenWidth()), h = static_cast<float>(App::ScreenHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect() const {
    ViewportRect p = PixelRect();
    // An empty rectangle gives 1 rather than a division by zero.
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        // The size is half the visible height: 5 at aspect 2 spans -10 to 10 across and -5 to 5
        // up.
        float h = orthographicSize, w = h * aspect;
        return Matrix4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    Matrix4 r = Matrix4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
    // Clip x = f x / aspect - shift z, so after the divide every point moves by -`lensShift`.
    r.m[2][0] = -lensShift.x;
    r.m[2][1] = -lensShift.y;
    return r;
}

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Scale is fixed at one, so a scaled camera object does not scale the view.
    return Matrix4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = WorldToCameraMatrix().MultiplyPoint(world);
    Matrix4 proj = ProjectionMatrix();
    // Project without the perspective divide first, to keep the sign of w.
    float x = proj.m[0][0] * view.x + proj.m[1][0] * view.y + proj.m[2][0] * view.z + proj.m[3][0];
    float y = proj.m[0][1] * view.x + proj.m[1][1] * view.y + proj.m[2][1] * view.z + proj.m[3][1];
    float w = orthographic ? 1.0f : view.z;
    // Keeps a point level with the camera from dividing by zero.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {(x / w) * 0.5f + 0.5f, (y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, d = viewport.z;
    Matrix4 proj = ProjectionMatrix();
    Vector3 view;
    if (orthographic) {
        view = {(nx - proj.m[3][0]) / proj.m[0][0], (ny - proj.m[3][1]) / proj.m[1][1], d};
    } else {
        // Inverts the projection at depth d. With no shift, a scale of 1 and d = 10, a viewport x
        // of 0.75 gives nx = 0.5 and a view x of 5.
        view = {(nx - proj.m[2][0]) * d / proj.m[0][0], (ny - proj.m[2][1]) * d / proj.m[1][1], d};
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    ViewportRect p = PixelRect();
    return {p.width > 0 ? (screen.x - p.x) / p.width : 0, p.height > 0 ? (screen.y - p.y) / p.height : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    ViewportRect p = PixelRect();
    return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // Two points one unit of depth apart give the direction in both modes: parallel rays when
    // orthographic, spreading ones in perspective. The origin lies on the near plane, not at the
    // camera.
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

} // namespace engine

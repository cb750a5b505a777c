/*
 * Keeps the list of enabled canvases and fits each root one to its pixel area. Enabling registers
 * a canvas and refreshes it if it is a root; RootCanvases filters and sorts that list for drawing.
 * Whether a canvas is a root is worked out from its ancestors on each call, so reparenting or
 * disabling a parent canvas takes effect without bookkeeping.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Enabled canvases; handles, since a canvas may die between frames.
std::vector<Handle<Canvas>>& Registry() {
    static std::vector<Handle<Canvas>> canvases;
    return canvases;
}

} // namespace

void Canvas::Awake() { RectTransform::Ensure(GetGameObject()); }

void Canvas::OnEnable() {
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.emplace_back(this);
    if (IsRootCanvas()) Refresh();
}

void Canvas::OnDisable() {
    // Entries whose canvas has died are dropped in the same pass.
    std::erase_if(Registry(), [this](const Handle<Canvas>& h) { return !h || h.Get() == this; });
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    auto& all = Registry();
    std::erase_if(all, [](const Handle<Canvas>& h) { return !h; });
    for (const auto& h : all)
        if (Canvas* c = h.Get(); c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    // Tuples compare left to right: camera canvases (0) before overlays (1), then camera depth,
    // sortingOrder and InstanceId. An overlay with sortingOrder -10 still follows every camera
    // canvas. The unique last key makes the order repeatable although std::sort is not stable.
    auto key = [](const Canvas* c) {
        const Camera* cam = c->UsesCamera() ? c->worldCamera.Get() : nullptr;
        return std::make_tuple(cam ? 0 : 1, cam ? cam->depth : 0.0f, c->sortingOrder, c->InstanceId());
    };
    std::sort(out.begin(), out.end(), [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (const Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
    return true;
}

// Keeps climbing after a match, so the topmost enabled canvas wins, not the nearest.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
    return root;
}

bool Canvas::UsesCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return false;
    const Camera* cam = worldCamera.Get();
    return cam && cam->IsActiveAndEnabled();
}

engine::Rect Canvas::PixelRect() const {
    if (UsesCamera()) {
        ViewportRect p = worldCamera->PixelRect();
        return {p.x, p.y, p.width, p.height};
    }
    return {0, 0, static_cast<float>(App::ScreenWidth()), static_cast<float>(App::ScreenHeight())};
}

RectTransform* Canvas::GetRectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::Refresh() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !IsRootCanvas()) return;
    engine::Rect pixels = PixelRect();
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        scaleFactor = scaler->ScaleFor(pixels.Size());
    // The isfinite test is needed for NaN, which would pass the <= 0 comparison. The factor is a
    // divisor below.
    if (!std::isfinite(scaleFactor) || scaleFactor <= 0) {
        Log::Warning("Canvas \"", GetGameObject().Name(), "\": scale factor ", scaleFactor, " is not positive; using 1");
        scaleFactor = 1;
    }
    Vector2 center = pixels.Center();
    float z = UsesCamera() ? planeDistance : 0.0f;
    // A 1920x1080 area at factor 2 becomes a 960x540 rectangle centred on (960, 540) and scaled by
    // 2, so it covers the same pixels.
    rt->DriveAsCanvasRoot(pixels.Size() / scaleFactor, {center.x, center.y, z}, scaleFactor);
}

} // namespace engine

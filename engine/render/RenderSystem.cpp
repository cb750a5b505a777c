#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/Window.h"

namespace engine {

namespace {
struct Plane {
    float a, b, c, d;
};

struct Frustum {
    Plane planes[6];
};

// The six clip planes of a view-projection matrix (GL clip space), normalised.
void FrustumPlanes(const Matrix4& m, Plane (&out)[6]) {
    auto row = [&](int r) { return Plane{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
    Plane r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Plane p, Plane q, float s) { return Plane{p.a + s * q.a, p.b + s * q.b, p.c + s * q.c, p.d + s * q.d}; };
    out[0] = add(r3, r0, 1);
    out[1] = add(r3, r0, -1);
    out[2] = add(r3, r1, 1);
    out[3] = add(r3, r1, -1);
    out[4] = add(r3, r2, 1);
    out[5] = add(r3, r2, -1);
    for (Plane& p : out) {
        float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (len > 0) p = {p.a / len, p.b / len, p.c / len, p.d / len};
    }
}

bool SphereVisible(const Plane (&planes)[6], Vector3 c, float radius) {
    for (const Plane& p : planes)
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -radius) return false;
    return true;
}

float MaxScale(const Matrix4& m) {
    auto column = [&](int c) { return Vector3{m.m[c][0], m.m[c][1], m.m[c][2]}.Length(); };
    return std::max({column(0), column(1), column(2)});
}

unsigned FogBits() {
    if (!RenderSettings::fog) return 0;
    switch (RenderSettings::fogMode) {
    case FogMode::Linear: return 1;
    case FogMode::Exponential: return 2;
    default: return 3;
    }
}

Color Horizon(Color background) {
    return RenderSettings::fog ? RenderSettings::fogColor.WithAlpha(background.a)
                               : Color::Lerp(background, Color::White().WithAlpha(background.a), 0.25f);
}

// Where a camera draws in a target of that size and its view-projection; false
// when its viewport is empty.
bool ViewOf(const Camera& camera, int targetWidth, int targetHeight, int& x0, int& y0, int& x1, int& y1, Matrix4& viewProj) {
    const ViewportRect r = camera.rect;
    const float tw = static_cast<float>(targetWidth), th = static_cast<float>(targetHeight);
    x0 = static_cast<int>(std::lround(mathf::Clamp01(r.x) * tw));
    y0 = static_cast<int>(std::lround(mathf::Clamp01(r.y) * th));
    x1 = static_cast<int>(std::lround(mathf::Clamp01(r.x + r.width) * tw));
    y1 = static_cast<int>(std::lround(mathf::Clamp01(r.y + r.height) * th));
    if (x1 <= x0 || y1 <= y0) return false;
    const float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
    // The camera's own projection: it carries the lens shift of the portrait race view.
    viewProj = camera.ProjectionMatrix(aspect) * camera.WorldToCameraMatrix();
    return true;
}

// Grows `area` (pixels, bottom-left origin; empty when width is 0) to hold `add`.
void Unite(ScissorRect& area, int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    if (area.width <= 0 || area.height <= 0) {
        area = {x0, y0, x1 - x0, y1 - y0};
        return;
    }
    const int ax1 = std::max(area.x + area.width, x1), ay1 = std::max(area.y + area.height, y1);
    area.x = std::min(area.x, x0);
    area.y = std::min(area.y, y0);
    area.width = ax1 - area.x;
    area.height = ay1 - area.y;
}

// The pixels a mesh's bounding box can cover in a view; false when it reaches
// behind the eye (its projection is then unbounded).
bool BoxOnScreen(const Matrix4& viewProj, int x0, int y0, int x1, int y1, const Matrix4& model, const Bounds& box,
                 int (&out)[4]) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    const Vector3 c = box.center, e = box.extents;
    for (int i = 0; i < 8; ++i) {
        const Vector3 p = model.MultiplyPoint({c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y),
                                              c.z + ((i & 4) ? e.z : -e.z)});
        const float* m = &viewProj.m[0][0];
        // Column-major: element (row, col) at m[col * 4 + row].
        const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (!(cw > 1e-4f)) return false;
        const float nx = cx / cw, ny = cy / cw;
        lo[0] = std::min(lo[0], nx), hi[0] = std::max(hi[0], nx);
        lo[1] = std::min(lo[1], ny), hi[1] = std::max(hi[1], ny);
    }
    const float w = static_cast<float>(x1 - x0), h = static_cast<float>(y1 - y0);
    auto clampTo = [](float v, int a, int b) { return static_cast<int>(std::clamp(v, static_cast<float>(a), static_cast<float>(b))); };
    out[0] = clampTo(std::floor(x0 + (lo[0] * 0.5f + 0.5f) * w), x0, x1);
    out[1] = clampTo(std::floor(y0 + (lo[1] * 0.5f + 0.5f) * h), y0, y1);
    out[2] = clampTo(std::ceil(x0 + (hi[0] * 0.5f + 0.5f) * w), x0, x1);
    out[3] = clampTo(std::ceil(y0 + (hi[1] * 0.5f + 0.5f) * h), y0, y1);
    return true;
}

void PushColor(std::vector<float>& v, Color c) { v.insert(v.end(), {c.r, c.g, c.b, c.a}); }

// The scene buffer's texels (its pixels, bottom-left origin) that a bilinear stretch
// over the screen rectangle `area` samples: the scaled rectangle and one more each side.
ScissorRect SceneTexelsUnder(const ScissorRect& area, int w, int h, int sw, int sh) {
    const double sx = static_cast<double>(sw) / w, sy = static_cast<double>(sh) / h;
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x * sx)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y * sy)) - 1);
    const int x1 = std::min(sw, static_cast<int>(std::ceil((area.x + area.width) * sx)) + 1);
    const int y1 = std::min(sh, static_cast<int>(std::ceil((area.y + area.height) * sy)) + 1);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Grows each rectangle to whole 64-pixel tiles of the window (counted from its top
// left, where llvmpipe's tiles of a window start): its linear path steps a stretched
// texture from each drawn span's first pixel, so a stretch cut short by a scissor
// lands some weights a step off a whole frame's; spans that start where tiles do
// are stepped as in a whole frame.
void AlignToTiles(std::vector<ScissorRect>& areas, int w, int h) {
    constexpr int kTile = 64;
    for (ScissorRect& r : areas) {
        const int top0 = (h - (r.y + r.height)) / kTile * kTile;      // rows from the top
        const int top1 = std::min(h, (h - r.y + kTile - 1) / kTile * kTile);
        const int x0 = r.x / kTile * kTile, x1 = std::min(w, (r.x + r.width + kTile - 1) / kTile * kTile);
        r = {x0, h - top1, x1 - x0, top1 - top0};
    }
}
} // namespace

RenderSystem::RenderSystem() = default;

RenderSystem::RenderSystem(std::function<std::shared_ptr<Window>()> window) : m_windowSoon(std::move(window)) {}

void RenderSystem::AwaitWindow() {
    auto soon = std::move(m_windowSoon);
    m_windowSoon = nullptr;
    m_window = soon();
    AttachWindow();
}

RenderSystem::RenderSystem(std::shared_ptr<Window> window) : m_window(std::move(window)) { AttachWindow(); }

void RenderSystem::AttachWindow() {
    if (!m_window) return;
    m_window->MakeCurrent();
    m_device = std::make_unique<GlDevice>();
    if (!m_device->Ready()) {
        Log::Warning("render: built-in programs failed; drawing nothing");
        m_device.reset();
    }
}

RenderSystem::~RenderSystem() {
    if (m_window) m_window->MakeCurrent();
    m_device.reset();
}

RenderSystem* RenderSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<RenderSystem>() : nullptr;
}

int RenderSystem::ScreenWidth() const { return m_window ? m_window->DrawableWidth() : 0; }
int RenderSystem::ScreenHeight() const { return m_window ? m_window->DrawableHeight() : 0; }

void RenderSystem::SetPartialRedraw(bool on) {
    m_partial = on;
    if (!on && m_device) m_device->StopKeptFrame();
    m_keptValid = false;
    m_keptInWindow = false;
}

void RenderSystem::SetSceneScale(float scale) {
    m_sceneScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void RenderSystem::SetKeptAtSceneScale(bool on) {
    if (on == m_keptAtSceneScale) return;
    m_keptAtSceneScale = on;
    m_keptValid = false; // the kept picture's 3D view is at the other size
}

void RenderSystem::SetShortDepthRange(bool on) {
    if (on == m_shortDepth) return;
    m_shortDepth = on;
    m_keptValid = false; // the kept frame is made again
}

void RenderSystem::OnSceneUnloaded() {
    m_shortDepth = false;
    if (!m_device) return;
    m_device->ReleaseOffscreenFrames();
    m_keptValid = false;
    m_keptInWindow = false;
}

void RenderSystem::Render() {
    if (m_windowSoon) AwaitWindow();
    if (!m_device) {
        for (const std::string& path : m_pendingScreenshots) (void)SaveScreenshot(path); // says why not
        m_pendingScreenshots.clear();
        return;
    }
    DrawFrame();
    for (const std::string& path : m_pendingScreenshots)
        if (SaveScreenshot(path)) Log::Info("render: screenshot saved to ", path);
    m_pendingScreenshots.clear();
    Present();
}

void RenderSystem::Collect() {
    m_items.clear();
    for (Renderer* renderer : Renderer::ActiveRenderers()) {
        DrawData d;
        if (!renderer->GetDrawData(d) || !d.mesh || !d.material) continue;
        Bounds b = d.mesh->GetBounds();
        m_items.push_back({d.mesh, d.material, d.localToWorld, d.localToWorld.MultiplyPoint(b.center),
                           b.extents.Length() * MaxScale(d.localToWorld), renderer->GetGameObject().Layer(),
                           renderer->sortingOrder, 0});
    }
}

void RenderSystem::TakeSnapshot(const std::vector<Camera*>& cameras, const UiDrawList* ui, int width, int height,
                                Snapshot& out) const {
    out.width = width;
    out.height = height;
    out.globals.clear();
    out.views.clear();
    for (const Camera* camera : cameras) {
        CameraView v{};
        const bool shown = ViewOf(*camera, width, height, v.x0, v.y0, v.x1, v.y1, v.viewProj);
        v.cullingMask = camera->cullingMask;
        out.globals.insert(out.globals.end(), {shown ? 1.0f : 0.0f, static_cast<float>(v.x0), static_cast<float>(v.y0),
                                               static_cast<float>(v.x1), static_cast<float>(v.y1),
                                               static_cast<float>(camera->clearFlags), static_cast<float>(v.cullingMask)});
        out.globals.insert(out.globals.end(), v.viewProj.Data(), v.viewProj.Data() + 16);
        const Vector3 eye = camera->GetTransform().Position();
        out.globals.insert(out.globals.end(), {eye.x, eye.y, eye.z});
        PushColor(out.globals, camera->backgroundColor);
        if (shown) out.views.push_back(v);
    }
    if (const Light* light = Light::Main()) {
        const Vector3 f = light->GetTransform().Forward();
        out.globals.insert(out.globals.end(), {f.x, f.y, f.z, light->intensity});
        PushColor(out.globals, light->color);
    }
    PushColor(out.globals, RenderSettings::ambientLight);
    PushColor(out.globals, RenderSettings::fogColor);
    out.globals.insert(out.globals.end(), {static_cast<float>(FogBits()), RenderSettings::fogStartDistance,
                                           RenderSettings::fogEndDistance, RenderSettings::fogDensity});
    out.keys.clear();
    out.bounds.clear();
    for (const Item& item : m_items) {
        const Material& m = *item.material;
        const Texture* texture = m.mainTexture.get();
        const unsigned flags = (m.lit ? 1u : 0u) | (m.transparent ? 2u : 0u) | (m.doubleSided ? 4u : 0u) |
                               (m.vertexColors ? 8u : 0u) | (m.fog ? 16u : 0u);
        out.keys.push_back({item.mesh, item.mesh->Version(), item.material, texture, texture ? texture->Version() : 0,
                            m.color, m.mainTextureOffset, m.mainTextureScale, flags, item.model, item.layer, item.order});
        out.bounds.push_back(item.mesh->GetBounds());
    }
    out.uiVertices.clear();
    out.uiIndices.clear();
    out.uiCommands.clear();
    if (ui) {
        out.uiVertices = ui->Vertices();
        out.uiIndices = ui->Indices();
        for (const UiDrawCommand& c : ui->Commands()) {
            const Texture* t = c.texture.get();
            out.uiCommands.insert(out.uiCommands.end(),
                                  {reinterpret_cast<std::uintptr_t>(t), t ? t->Version() : 0, c.clipped ? 1u : 0u,
                                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.clip.x)) << 32 |
                                       static_cast<std::uint32_t>(c.clip.y),
                                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.clip.width)) << 32 |
                                       static_cast<std::uint32_t>(c.clip.height),
                                   static_cast<std::uint64_t>(c.firstIndex) << 32 | c.indexCount});
        }
    }
}

bool RenderSystem::ItemKey::operator==(const ItemKey& o) const {
    return mesh == o.mesh && meshVersion == o.meshVersion && material == o.material && texture == o.texture &&
           textureVersion == o.textureVersion && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
           color.a == o.color.a && uvOffset.x == o.uvOffset.x && uvOffset.y == o.uvOffset.y &&
           uvScale.x == o.uvScale.x && uvScale.y == o.uvScale.y && flags == o.flags && layer == o.layer &&
           order == o.order && std::memcmp(model.Data(), o.model.Data(), sizeof(float) * 16) == 0;
}

RenderSystem::Change RenderSystem::Compare(const Snapshot& before, const Snapshot& now,
                                           std::vector<ScissorRect>& areas) const {
    areas.clear();
    if (before.width != now.width || before.height != now.height || before.globals != now.globals ||
        before.keys.size() != now.keys.size() || before.uiIndices != now.uiIndices ||
        before.uiCommands != now.uiCommands || before.uiVertices.size() != now.uiVertices.size())
        return Change::Whole;
    // Changed rectangles, merged where they touch: a few small ones (a turning bike,
    // drifting clouds) cost far less than the box around all of them.
    auto add = [&](int x0, int y0, int x1, int y1) {
        // A pixel of margin each side: rasterisation rounds edges outwards.
        x0 = std::max(0, x0 - 2), y0 = std::max(0, y0 - 2);
        x1 = std::min(now.width, x1 + 2), y1 = std::min(now.height, y1 + 2);
        if (x1 <= x0 || y1 <= y0) return;
        ScissorRect r{x0, y0, x1 - x0, y1 - y0};
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < areas.size(); ++i) {
                const ScissorRect& a = areas[i];
                if (a.x > r.x + r.width || r.x > a.x + a.width || a.y > r.y + r.height || r.y > a.y + a.height) continue;
                Unite(r, a.x, a.y, a.x + a.width, a.y + a.height);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
        areas.push_back(r);
    };
    std::vector<Frustum> frusta(now.views.size());
    for (size_t i = 0; i < now.views.size(); ++i) FrustumPlanes(now.views[i].viewProj, frusta[i].planes);
    for (size_t i = 0; i < now.keys.size(); ++i) {
        if (before.keys[i] == now.keys[i]) continue;
        const ItemKey* keys[2] = {&before.keys[i], &now.keys[i]};
        const Bounds* boxes[2] = {&before.bounds[i], &now.bounds[i]};
        for (size_t vi = 0; vi < now.views.size(); ++vi)
            for (int k = 0; k < 2; ++k) {
                const CameraView& v = now.views[vi];
                const int layer = keys[k]->layer;
                if (layer < 0 || layer > 31 || !(v.cullingMask & (1u << layer))) continue;
                // Culled by the frame's own test (DrawCamera's), it draws no pixel; a margin
                // covers a scaled view's slightly different aspect.
                const float radius = boxes[k]->extents.Length() * MaxScale(keys[k]->model);
                if (!SphereVisible(frusta[vi].planes, keys[k]->model.MultiplyPoint(boxes[k]->center), radius * 1.01f + 0.01f))
                    continue;
                int px[4];
                if (!BoxOnScreen(v.viewProj, v.x0, v.y0, v.x1, v.y1, keys[k]->model, *boxes[k], px)) return Change::Whole;
                add(px[0], px[1], px[2], px[3]);
            }
    }
    // UI quads are four vertices each, in the order they were added.
    const size_t quads = now.uiVertices.size() / 4;
    if (now.uiVertices.size() % 4 != 0 &&
        std::memcmp(before.uiVertices.data() + quads * 4, now.uiVertices.data() + quads * 4,
                    (now.uiVertices.size() % 4) * sizeof(UiVertex)) != 0)
        return Change::Whole;
    for (size_t q = 0; q < quads; ++q) {
        const UiVertex* a = &before.uiVertices[q * 4];
        const UiVertex* b = &now.uiVertices[q * 4];
        if (std::memcmp(a, b, 4 * sizeof(UiVertex)) == 0) continue;
        for (const UiVertex* quad : {a, b}) {
            float lo[2] = {quad[0].x, quad[0].y}, hi[2] = {quad[0].x, quad[0].y};
            for (int k = 1; k < 4; ++k) {
                lo[0] = std::min(lo[0], quad[k].x), lo[1] = std::min(lo[1], quad[k].y);
                hi[0] = std::max(hi[0], quad[k].x), hi[1] = std::max(hi[1], quad[k].y);
            }
            add(static_cast<int>(std::floor(lo[0])), static_cast<int>(std::floor(lo[1])),
                static_cast<int>(std::ceil(hi[0])), static_cast<int>(std::ceil(hi[1])));
        }
    }
    if (areas.empty()) return Change::None;
    long long pixels = 0;
    for (const ScissorRect& r : areas) pixels += static_cast<long long>(r.width) * r.height;
    // Most of the screen, or many pieces: a whole frame costs about the same.
    if (areas.size() > 8 || pixels * 10 > static_cast<long long>(now.width) * now.height * 7) return Change::Whole;
    return Change::Part;
}

void RenderSystem::DrawFrame() {
    if (m_windowSoon) AwaitWindow();
    if (!m_device) return;
    m_stats = {};
    m_device->drawCalls = m_device->triangles = 0;
    m_device->SetShortDepth(m_shortDepth);
    const int w = ScreenWidth(), h = ScreenHeight();
    Collect();
    std::vector<Camera*> cameras = Camera::AllCameras();
    const UiDrawList* list = m_uiProvider ? m_uiProvider() : nullptr;

    Change change = Change::Whole;
    if (m_partial) {
        TakeSnapshot(cameras, list, w, h, m_now);
        if (m_hasLast && !m_forceFull) change = Compare(m_last, m_now, m_areas);
        std::swap(m_last, m_now);
        m_hasLast = true;
    }
    if (m_window && m_window->TakeExposed()) change = Change::Whole; // the window lost its picture
    m_forceFull = false;
    const bool windowDepth = !m_window || m_window->HasDepthBuffer();
    // Kept at the scene scale only through the scene buffer into a kept window.
    const bool keptScaled = m_keptAtSceneScale && m_sceneScale < 1 && !m_sceneRefused;
    const bool wantKept = m_partial && (!m_lastWhole || change != Change::Whole) &&
                          (!keptScaled || (KeepInWindow() && !windowDepth));
    if (change == Change::None) {
        // The kept frame, or the window's last frame, already holds this picture;
        // a screenshot of a frame that went straight to the window is drawn again.
        if (m_keptValid || m_pendingScreenshots.empty()) {
            m_drewFrame = false;
            m_overlapEligible = m_lastOverlapEligible = false;
            SwapPending();
            return;
        }
        change = Change::Whole;
    }
    if (change != Change::Whole && !m_keptValid) change = Change::Whole;
    if (wantKept && KeepInWindow()) {
        // The window's back buffer is the kept frame: no copy of our own, and the
        // frame is shown by the changed rectangles alone.
        m_device->StopKeptFrame();
        m_keptValid = true;
        m_keptInWindow = true;
    } else if (wantKept && m_device->UseKeptFrame(w, h)) {
        m_keptValid = true;
        m_keptInWindow = false;
    } else {
        m_keptInWindow = false;
        m_device->StopKeptFrame();
        m_keptValid = false;
        if (change != Change::Whole) change = Change::Whole;
    }
    m_lastWhole = change == Change::Whole;
    m_drewFrame = true;
    if (change == Change::Whole) {
        m_areas.assign(1, ScissorRect{0, 0, w, h});
        m_device->LimitScreen(nullptr);
    }
    // Each changed rectangle is drawn as a whole frame would be, clipped to it: the
    // same draws in the same order give the same pixels there.
    // A whole frame straight to the window (a race) may draw its 3D view smaller; a
    // window without a depth buffer has it drawn in the scene buffer at any scale (at
    // full size for a first frame that must look like the kept frames after it).
    // Kept in a window without a depth buffer, the 3D view of every rectangle is drawn
    // in the scene buffer at full size (at the scene scale when kept at it, each
    // rectangle grown to whole tiles) and copied in under the same scissor.
    const bool straightAtFullSize = m_straightAtFullSize;
    m_straightAtFullSize = false;
    const bool keptThroughScene = m_keptValid && m_keptInWindow && !windowDepth;
    const bool scaled = (keptThroughScene || (((m_sceneScale < 1 && !straightAtFullSize) || !windowDepth) && !m_keptValid)) &&
                        !m_sceneRefused && !cameras.empty();
    const float scale = straightAtFullSize || (keptThroughScene && !keptScaled) ? 1.0f : m_sceneScale;
    if (change == Change::Part && keptThroughScene && scale < 1) AlignToTiles(m_areas, w, h);
    m_lastOverlapEligible = m_overlapEligible;
    m_overlapEligible = scaled && change == Change::Whole && !m_keptValid && !straightAtFullSize;
    if (!m_overlapEligible) SwapPending();
    for (const ScissorRect& area : m_areas) {
        if (change == Change::Part) m_device->LimitScreen(&area);
        m_stats.redrawnPixels += static_cast<long long>(area.width) * area.height;
        DrawLayers(cameras, list, w, h, scaled, scale, change == Change::Part ? &area : nullptr);
    }
    m_device->LimitScreen(nullptr);
    m_device->LimitScene(nullptr);
#ifndef NDEBUG
    m_device->CheckErrors("the frame");
#endif
    m_stats.cameras = static_cast<int>(cameras.size());
    m_stats.drawCalls = m_device->drawCalls;
    m_stats.triangles = m_device->triangles;
}

namespace {
// About what the first frame's 3D view takes to rasterise: ~3 MiB of pictures read and uploaded.
constexpr long long kUiUploadAheadPixels = 768 * 1024;
} // namespace

void RenderSystem::DrawLayers(const std::vector<Camera*>& cameras, const UiDrawList* list, int w, int h, bool scaled,
                              float scale, const ScissorRect* area) {
    if (scaled) {
        const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
        // A smaller scene buffer redraws the texels the stretch of `area` reads.
        ScissorRect sceneArea;
        const bool smaller = area && (sw != w || sh != h);
        if (smaller) sceneArea = SceneTexelsUnder(*area, w, h, sw, sh);
        m_device->LimitScene(smaller ? &sceneArea : nullptr);
        if (m_device->BeginScaledScene(sw, sh)) {
            m_device->BeginPass(nullptr, 0, 0, sw, sh);
            const Color black = Color::Black();
            m_device->Clear(&black, true);
            for (Camera* camera : cameras) DrawCamera(*camera, nullptr, sw, sh);
            // The last frame is shown now that this one's 3D view is queued; the
            // stretch below waits for that view anyway (llvmpipe finishes a texture
            // still being drawn before it is sampled).
            SwapPending();
            // While the rasteriser draws the 3D view (the copy below waits for it), the
            // UI's first pictures not on the GPU yet are read and uploaded (the first
            // frame's: a few MiB; later frames have none).
            if (list) m_device->UploadUiTexturesAhead(*list, kUiUploadAheadPixels);
            m_device->ResolveScene(w, h);
            if (list) {
                m_device->BeginPass(nullptr, 0, 0, w, h);
                m_device->DrawUi(*list, w, h);
            }
            return;
        }
        m_sceneScale = 1; // refused (logged): full size, straight to the window, from now on
        m_sceneRefused = true;
    }
    SwapPending();
    if (cameras.empty()) {
        // Nothing else would clear the screen under the UI.
        m_device->BeginPass(nullptr, 0, 0, w, h);
        const Color black = Color::Black();
        m_device->Clear(&black, true);
    }
    for (Camera* camera : cameras) DrawCamera(*camera, nullptr, w, h);
    if (list) {
        m_device->BeginPass(nullptr, 0, 0, w, h);
        m_device->DrawUi(*list, w, h);
    }
}

void RenderSystem::Present() {
    if (!m_device || !m_window || !m_drewFrame) return;
    if (m_keptValid && m_keptInWindow) {
        m_window->ShowKept(m_areas.data(), m_areas.size());
        return;
    }
    if (m_device->KeptFrameOn()) m_device->PresentKeptFrame();
    if (m_overlapEligible && m_lastOverlapEligible) {
        // Shown once the next frame's 3D view is queued: meanwhile the rasteriser
        // draws this one while the game updates (the swap would wait for it here).
        m_device->Flush();
        m_swapPending = true;
        return;
    }
    m_window->SwapBuffers();
}

void RenderSystem::SwapPending() {
    if (!m_swapPending) return;
    m_swapPending = false;
    if (m_window) m_window->SwapBuffers();
}

// A depthless window's partial frames take their 3D view from the scene buffer.
bool RenderSystem::KeepInWindow() const {
    return m_keepInWindow && m_window && m_window->KeepsBackBuffer() && (m_window->HasDepthBuffer() || !m_sceneRefused);
}

void RenderSystem::SetKeptFrameInWindow(bool on) {
    if (on == m_keepInWindow) return;
    m_keepInWindow = on;
    m_keptValid = false; // whichever holds the last frame now, the next one is drawn whole
}

void RenderSystem::DrawCamera(const Camera& camera, const RenderTexture* target, int targetWidth, int targetHeight) {
    int x0, y0, x1, y1;
    Matrix4 viewProj;
    if (!ViewOf(camera, targetWidth, targetHeight, x0, y0, x1, y1, viewProj)) return;
    const Transform& ct = camera.GetTransform();
    const Vector3 eye = ct.Position(), forward = ct.Forward();

    m_device->BeginPass(target, x0, y0, x1 - x0, y1 - y0);
    switch (camera.clearFlags) {
    case CameraClear::Skybox: m_device->Clear(nullptr, true); break; // the sky is drawn after the opaque meshes
    case CameraClear::SolidColor: m_device->Clear(&camera.backgroundColor, true); break;
    case CameraClear::DepthOnly: m_device->Clear(nullptr, true); break;
    case CameraClear::Nothing: break;
    }

    GlDevice::Scene scene;
    scene.viewProj = viewProj;
    scene.cameraPosition = eye;
    if (const Light* light = Light::Main()) {
        scene.toLight = -light->GetTransform().Forward().Normalized();
        scene.lightColor = light->color * Color(light->intensity, light->intensity, light->intensity, 1);
    }
    scene.ambient = RenderSettings::ambientLight;
    scene.fogMode = FogBits();
    scene.fogColor = RenderSettings::fogColor;
    scene.fogStart = RenderSettings::fogStartDistance;
    scene.fogEnd = RenderSettings::fogEndDistance;
    scene.fogDensity = RenderSettings::fogDensity;
    m_device->SetScene(scene);

    Plane planes[6];
    FrustumPlanes(scene.viewProj, planes);
    m_opaque.clear();
    m_transparent.clear();
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (item.layer < 0 || item.layer > 31 || !(camera.cullingMask & (1u << item.layer))) continue;
        if (!SphereVisible(planes, item.center, item.radius)) {
            ++m_stats.culled;
            continue;
        }
        item.depth = Vector3::Dot(item.center - eye, forward);
        (item.material->transparent ? m_transparent : m_opaque).push_back(static_cast<int>(i));
    }
    // Near first: hidden fragments then fail the depth test before shading.
    std::sort(m_opaque.begin(), m_opaque.end(), [&](int a, int b) { return m_items[a].depth < m_items[b].depth; });
    std::sort(m_transparent.begin(), m_transparent.end(), [&](int a, int b) {
        const Item &p = m_items[a], &q = m_items[b];
        return p.order != q.order ? p.order < q.order : p.depth > q.depth;
    });
    for (int i : m_opaque) m_device->DrawMesh(*m_items[i].mesh, *m_items[i].material, m_items[i].model);
    // Last of the opaque things, behind them: no sky fragment is shaded under the land.
    if (camera.clearFlags == CameraClear::Skybox)
        m_device->DrawGradient(Horizon(camera.backgroundColor), camera.backgroundColor);
    for (int i : m_transparent) m_device->DrawMesh(*m_items[i].mesh, *m_items[i].material, m_items[i].model);
}

Image RenderSystem::ReadPixels() {
    if (!m_device) return {};
    Image image = m_device->ReadPixels(nullptr, ScreenWidth(), ScreenHeight());
    image.FlipVertically();
    std::uint8_t* p = image.Data();
    for (size_t i = 3; i < image.ByteSize(); i += 4) p[i] = 255; // the default framebuffer's alpha means nothing
    return image;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!m_device) {
        Log::Warning("render: no screenshot ", path, ": running headless");
        return false;
    }
    Image image = ReadPixels();
    if (!image.SavePng(path)) {
        Log::Warning("render: screenshot not written to ", path);
        return false;
    }
    return true;
}

bool RenderSystem::RenderCameraToTexture(const Camera& camera, RenderTexture& target) {
    if (!m_device || !m_device->PrepareTarget(target)) return false;
    Collect();
    DrawCamera(camera, &target, target.Width(), target.Height());
    return true;
}

Image RenderSystem::ReadRenderTexture(const RenderTexture& target) {
    if (!m_device || !target.Gpu().framebuffer) return Image(target.Width(), target.Height());
    return m_device->ReadPixels(&target, target.Width(), target.Height());
}

Image RenderSystem::RenderToImage(const Camera& camera, int width, int height) {
    auto target = RenderTexture::Create(width, height);
    if (!RenderCameraToTexture(camera, *target)) return Image(target->Width(), target->Height());
    return ReadRenderTexture(*target);
}

} // namespace engine


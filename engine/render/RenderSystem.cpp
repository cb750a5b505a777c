#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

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
} // namespace

RenderSystem::RenderSystem() = default;

RenderSystem::RenderSystem(std::shared_ptr<Window> window) : m_window(std::move(window)) {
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

void RenderSystem::Render() {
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

void RenderSystem::DrawFrame() {
    if (!m_device) return;
    m_stats = {};
    m_device->drawCalls = m_device->triangles = 0;
    const int w = ScreenWidth(), h = ScreenHeight();
    Collect();
    std::vector<Camera*> cameras = Camera::AllCameras();
    if (cameras.empty()) {
        // Nothing else would clear the screen under the UI.
        m_device->BeginPass(nullptr, 0, 0, w, h);
        const Color black = Color::Black();
        m_device->Clear(&black, true);
    }
    for (Camera* camera : cameras) DrawCamera(*camera, nullptr, w, h);
    if (m_uiProvider)
        if (const UiDrawList* list = m_uiProvider()) {
            m_device->BeginPass(nullptr, 0, 0, w, h);
            m_device->DrawUi(*list, w, h);
        }
#ifndef NDEBUG
    m_device->CheckErrors("the frame");
#endif
    m_stats.cameras = static_cast<int>(cameras.size());
    m_stats.drawCalls = m_device->drawCalls;
    m_stats.triangles = m_device->triangles;
}

void RenderSystem::Present() {
    if (m_device && m_window) m_window->SwapBuffers();
}

void RenderSystem::DrawCamera(const Camera& camera, const RenderTexture* target, int targetWidth, int targetHeight) {
    const ViewportRect r = camera.rect;
    const float tw = static_cast<float>(targetWidth), th = static_cast<float>(targetHeight);
    const int x0 = static_cast<int>(std::lround(mathf::Clamp01(r.x) * tw));
    const int y0 = static_cast<int>(std::lround(mathf::Clamp01(r.y) * th));
    const int x1 = static_cast<int>(std::lround(mathf::Clamp01(r.x + r.width) * tw));
    const int y1 = static_cast<int>(std::lround(mathf::Clamp01(r.y + r.height) * th));
    if (x1 <= x0 || y1 <= y0) return;
    const float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
    const Matrix4 projection = camera.ProjectionMatrix(aspect);
    const Transform& ct = camera.GetTransform();
    const Vector3 eye = ct.Position(), forward = ct.Forward();

    m_device->BeginPass(target, x0, y0, x1 - x0, y1 - y0);
    switch (camera.clearFlags) {
    case CameraClear::Skybox:
        m_device->Clear(nullptr, true);
        m_device->DrawGradient(Horizon(camera.backgroundColor), camera.backgroundColor);
        break;
    case CameraClear::SolidColor: m_device->Clear(&camera.backgroundColor, true); break;
    case CameraClear::DepthOnly: m_device->Clear(nullptr, true); break;
    case CameraClear::Nothing: break;
    }

    GlDevice::Scene scene;
    scene.viewProj = projection * camera.WorldToCameraMatrix();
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

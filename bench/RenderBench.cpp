// Frame time of the software renderer (Mesa llvmpipe) at the phone's full
// 1080 x 1920: ~2,000 triangles of boxes and cylinders under one light with fog,
// plus ~100 UI quads. Skips when no GL context can be made.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

void BuildScene(std::shared_ptr<Mesh>& box, std::shared_ptr<Mesh>& cylinder) {
    GameObject* cam = GameObject::Create("camera");
    cam->GetTransform().SetPosition({0, 5, -16});
    cam->GetTransform().SetLocalEulerAngles({12, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClear::Skybox;
    GameObject* sun = GameObject::Create("sun");
    sun->GetTransform().SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 60;

    MeshBuilder b;
    b.AddBox({}, {1, 1, 1}, Color::White());
    box = b.BuildShared(); // 12 triangles
    b.Clear();
    b.AddCylinder({.radius = 0.5f, .height = 1.5f, .segments = 16}, Color::White());
    cylinder = b.BuildShared(); // 64 triangles
    auto material = Material::Create({0.8f, 0.3f, 0.2f, 1});
    auto place = [&](const std::shared_ptr<Mesh>& mesh, Vector3 at) {
        GameObject* o = GameObject::Create("part");
        o->GetTransform().SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material = material;
    };
    // A portrait field of view: six boxes and four cylinders across, rows into the fog.
    for (int i = 0; i < 60; ++i) place(box, {static_cast<float>(i % 6) * 1.8f - 4.5f, 0, static_cast<float>(i / 6) * 3});
    for (int i = 0; i < 20; ++i)
        place(cylinder, {static_cast<float>(i % 4) * 3 - 4.5f, 1.5f, static_cast<float>(i / 4) * 6 + 1.5f});
}

// state.range(0): the 3D view's scale in percent (100: drawn at full size; below,
// the race's way: a smaller 3D view stretched under the full-size UI).
void BM_RenderFrame1080x1920(benchmark::State& state) {
    // Without a display, SDL's offscreen driver gives an EGL context on llvmpipe.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetMinimumLevel(LogLevel::Warning);
    std::shared_ptr<Window> window = Window::Create({.title = "bench", .width = 1080, .height = 1920,
                                                     .resizable = false, .vsync = false, .hidden = true});
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        Runtime runtime;
        auto render = std::make_shared<RenderSystem>(window);
        runtime.AddSystem(render);
        std::shared_ptr<Mesh> box, cylinder;
        BuildScene(box, cylinder);
        UiDrawList ui;
        auto icon = Texture::Create(Image(64, 64, Color::White()));
        for (int i = 0; i < 100; ++i) {
            float x = static_cast<float>(i % 10) * 100 + 40, y = static_cast<float>(i / 10) * 60 + 1200;
            ui.AddQuad(x, y, x + 80, y + 40, 0, 0, 1, 1, {1, 1, 1, 0.8f}, i % 2 ? icon : nullptr);
        }
        render->SetUiDrawListProvider([&] { return &ui; });
        render->SetPartialRedraw(false); // the same frame each time: time it whole, not skipped
        render->SetSceneScale(static_cast<float>(state.range(0)) / 100);
        render->DrawFrame(); // uploads and program builds stay out of the timing
        // Set MOTODRUM_BENCH_SHOT=FILE.png to look at what is being timed.
        if (const char* shot = std::getenv("MOTODRUM_BENCH_SHOT"))
            if (!render->SaveScreenshot(shot)) state.SkipWithError("screenshot not written");
        glFinish();
        for (auto _ : state) {
            render->DrawFrame();
            render->Present();
            glFinish();
        }
        state.counters["triangles"] = render->LastFrameStats().triangles;
        state.counters["draws"] = render->LastFrameStats().drawCalls;
        state.counters["culled"] = render->LastFrameStats().culled;
    }
    RenderSettings::Reset();
}

} // namespace

BENCHMARK(BM_RenderFrame1080x1920)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

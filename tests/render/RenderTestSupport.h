// Shared set-up for pixel tests: one small offscreen window per suite (SDL's
// offscreen driver under ctest), a fresh runtime and RenderSystem per test, and
// helpers that place cameras, lights and meshes. Suites skip, with the reason,
// when no GL context can be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace rendertest {

using namespace engine;

// Tests hard-code positions worked out from this size, such as the centre at (48, 80), so changing
// either number breaks their expected values.
constexpr int kWidth = 96;
constexpr int kHeight = 160;

class GlTest : public ::testing::Test {
protected:
    // Runs once per suite, because the window is reused by all its tests. The log capture starts
    // before the window is made, so that a failure's message is caught and can be given as the
    // skip reason.
    static void SetUpTestSuite() {
        LogCapture capture;
        std::unique_ptr<Window> w = Window::Create({.title = "test", .width = kWidth, .height = kHeight,
                                                    .resizable = false, .vsync = false, .hidden = true});
        SharedWindow() = std::move(w);
        // The last line logged is taken as the cause. SetUp reads it only when there is no window,
        // so lines logged during a successful start do no harm.
        SkipReason() = capture.Lines().empty() ? "no window" : capture.Lines().back().text;
    }
    static void TearDownTestSuite() { SharedWindow().reset(); }

    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body does not run, so tests can use render
        // without checking it for null.
        if (!SharedWindow()) GTEST_SKIP() << "no GL context: " << SkipReason();
        App::SetScreenSize(SharedWindow()->DrawableWidth(), SharedWindow()->DrawableHeight());
        RenderSettings::Reset();
        render = std::make_shared<RenderSystem>(SharedWindow());
        ASSERT_FALSE(render->IsHeadless());
        // Registering the renderer lets runtime.Frame draw as well; the Frame helper below calls
        // it directly instead.
        runtime.AddSystem(render);
    }
    // The settings are static and outlive the fixture, so fog switched on by one test would
    // otherwise tint the next.
    void TearDown() override { RenderSettings::Reset(); }

    // Returns a reference to a function-local static, so set-up and tear-down can assign to it and
    // every suite derived from this fixture uses the same slot.
    static std::shared_ptr<Window>& SharedWindow() {
        static std::shared_ptr<Window> window;
        return window;
    }
    static std::string& SkipReason() {
        static std::string reason;
        return reason;
    }

    // A camera at `position` looking along +z, clearing to `background`.
    Camera* AddCamera(Vector3 position = {0, 0, -5}, Color background = Color::Blue()) {
        GameObject* o = GameObject::Create("camera");
        o->GetTransform().SetPosition(position);
        auto* c = o->AddComponent<Camera>();
        c->clearFlags = CameraClear::SolidColor;
        c->backgroundColor = background;
        c->fieldOfView = 40;
        return c;
    }
    // With zero angles the light shines along +z, the way the camera looks, so it strikes the
    // faces the camera sees.
    Light* AddLight(Vector3 eulerDegrees, float intensity = 1) {
        GameObject* o = GameObject::Create("light");
        o->GetTransform().SetLocalEulerAngles(eulerDegrees);
        auto* l = o->AddComponent<Light>();
        l->intensity = intensity;
        return l;
    }
    // White vertex colours leave the material's colour unchanged when the two are multiplied.
    MeshRenderer* AddBox(Vector3 position, Vector3 size, std::shared_ptr<Material> material) {
        MeshBuilder b;
        b.AddBox({}, size, Color::White());
        return AddMesh(position, b.BuildShared(), std::move(material));
    }
    // The returned renderer is not the caller's to delete; it gives access to the object for
    // rotation or layer changes.
    MeshRenderer* AddMesh(Vector3 position, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
        GameObject* o = GameObject::Create("mesh");
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->material = std::move(material);
        return r;
    }
    // Draws one frame and reads it back (top row first).
    Image Frame() {
        // Draws without runtime.Frame, so the runtime takes no step between two frames that a test
        // compares.
        render->DrawFrame();
        return render->ReadPixels();
    }

    // Both members end with each test, before TearDownTestSuite releases the window, so a new test
    // starts with an empty scene.
    Runtime runtime;
    std::shared_ptr<RenderSystem> render;
};

// Image rows are top-first; tests speak in screen pixels with y up, like the UI.
inline Color ScreenPixel(const Image& image, int x, int yUp) { return image.GetPixel(x, image.Height() - 1 - yUp); }

// Each channel, alpha included, has to be within the tolerance, limits included. A tolerance of
// 0.01 allows about two and a half 8-bit levels. A NaN fails every comparison and so counts as a
// mismatch.
inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance) {
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                         << actual.a << "), expected (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ", " << expected.a << ") within " << tolerance;
}

} // namespace rendertest

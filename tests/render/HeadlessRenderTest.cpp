// A RenderSystem made without a window keeps every component inert: no GL call,
// no upload, empty or transparent reads, nothing alarming in the log.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Draws one small scene through a RenderSystem that has no window and checks that no GL object
// comes of it. Build fills a Scene with a camera, a light, a box, a sprite and a UI quad, and
// Exercise runs frames, presents, and reads back. Scene keeps the mesh and texture so their GPU
// handles can be checked afterwards; the camera is a plain pointer that Scene does not own. One
// test then judges the log, the other the state of a real GL context that was current all along.
struct Scene {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Texture> texture;
    Camera* camera = nullptr;
    UiDrawList ui;
};

void Build(Scene& s) {
    s.camera = GameObject::Create("camera")->AddComponent<Camera>();
    s.camera->GetGameObject().GetTransform().SetPosition({0, 0, -5});
    GameObject::Create("light")->AddComponent<Light>();
    MeshBuilder b;
    b.AddBox({}, {1, 1, 1}, Color::Red());
    s.mesh = b.BuildShared();
    s.texture = Texture::Create(Image(4, 4, Color::Green()));
    auto* r = GameObject::Create("box")->AddComponent<MeshRenderer>();
    r->mesh = s.mesh;
    r->material = Material::Create(Color::White());
    r->material->mainTexture = s.texture;
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->texture = s.texture;
    s.ui.AddQuad(0, 0, 10, 10, 0, 0, 1, 1, Color::White(), s.texture);
}

// Runs the headless renderer through every entry point.
void Exercise(Runtime& runtime, RenderSystem& render, Scene& s) {
    render.SetUiDrawListProvider([&] { return &s.ui; });
    RenderSettings::fog = true;
    for (int i = 0; i < 3; ++i) runtime.Frame(0.02f);
    render.DrawFrame();
    render.Present();
    EXPECT_TRUE(render.ReadPixels().Empty());
    auto target = RenderTexture::Create(8, 6);
    EXPECT_FALSE(render.RenderCameraToTexture(*s.camera, *target));
    for (const Image& img : {render.ReadRenderTexture(*target), render.RenderToImage(*s.camera, 8, 6)}) {
        ASSERT_EQ(img.Width(), 8);
        ASSERT_EQ(img.Height(), 6);
        EXPECT_EQ(img.GetPixel(3, 3), Color::Clear());
    }
    // Zero is GL's name for no object, so these show that three frames and two camera renders
    // created nothing.
    EXPECT_EQ(s.mesh->Gpu().vao, 0u);
    EXPECT_EQ(s.texture->GpuHandle(), 0u);
    EXPECT_EQ(target->Gpu().framebuffer, 0u);
    // The fog switch is static and would carry over into later tests.
    RenderSettings::Reset();
}

TEST(HeadlessRender, RunsEveryEntryPointWithoutUploadingOrComplaining) {
    Runtime runtime;
    auto render = std::make_shared<RenderSystem>();
    runtime.AddSystem(render);
    ASSERT_TRUE(render->IsHeadless());
    Scene s;
    Build(s);
    // Begins after Build, so the counts below cover Exercise alone. They must be read before
    // SaveScreenshot, which logs a warning itself.
    LogCapture log;
    Exercise(runtime, *render, s);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(render->SaveScreenshot("unused.png")); // the one call that says why it did nothing
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "headless"));
}

TEST(HeadlessRender, LeavesACurrentContextUntouched) {
    // Declared outside the inner block so that the context outlives the runtime and the scene.
    std::unique_ptr<Window> window;
    {
        LogCapture quiet;
        window = Window::Create({.title = "test", .width = 16, .height = 16, .resizable = false, .vsync = false,
                                 .hidden = true});
    }
    if (!window) GTEST_SKIP() << "no GL context to watch";
    // Magenta marks the back buffer: a stray clear or draw would change the pixel read below.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    {
        // The block ends before GL is queried, so whatever these destructors do is checked too.
        Runtime runtime;
        auto render = std::make_shared<RenderSystem>();
        runtime.AddSystem(render);
        Scene s;
        Build(s);
        Exercise(runtime, *render, s);
    }
    unsigned char pixel[4] = {};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
    // -1 is no valid name, so a query that writes nothing cannot pass for the expected 0.
    GLint program = -1, vao = -1, texture = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(texture, 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST) == GL_FALSE);
}

} // namespace

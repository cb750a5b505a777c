// The demo scene: a lit mesh under a perspective camera with a UI template on
// top (image, Chinese text, button, toggle), drawn through the real window path
// with SDL's offscreen driver and checked pixel by pixel in named regions.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

class DemoScene : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::Create({.title = "demo", .width = kWidth, .height = kHeight, .resizable = false,
                                 .vsync = false, .hidden = true});
        if (!window) GTEST_SKIP() << "no GL context";
        App::SetScreenSize(window->DrawableWidth(), window->DrawableHeight());
        RenderSettings::Reset();
        ui = std::make_shared<UiSystem>();
        runtime.AddSystem(ui);
        render = std::make_shared<RenderSystem>(window);
        render->SetUiDrawListProvider([this] { return &ui->DrawList(); });
        runtime.AddSystem(render);
        ASSERT_GT(UiTemplates::RegisterAll(), 0);
    }
    void TearDown() override { RenderSettings::Reset(); }

    // Top-first image, asked in screen pixels with y up.
    static Color At(const Image& image, float x, float yUp) {
        return image.GetPixel(static_cast<int>(x), image.Height() - 1 - static_cast<int>(yUp));
    }
    static bool Close(Color a, Color b, float tolerance) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
    }

    std::shared_ptr<Window> window;
    Runtime runtime;
    std::shared_ptr<UiSystem> ui;
    std::shared_ptr<RenderSystem> render;
};

TEST_F(DemoScene, ShowsTheLitMeshAndTheTemplatesWidgets) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::Hex(0x202838);
    GameObject::Create("Sun")->GetTransform().SetLocalEulerAngles({40, -20, 0});
    GameObject::Find("Sun")->AddComponent<Light>();

    MeshBuilder box;
    box.AddBox({}, {2.4f, 2.4f, 2.4f}, Color::White());
    GameObject* mesh = GameObject::Create("Box");
    mesh->GetTransform().SetPosition({0, 4, 0});
    mesh->GetTransform().SetLocalEulerAngles({20, 30, 0});
    auto* renderer = mesh->AddComponent<MeshRenderer>();
    renderer->mesh = box.BuildShared();
    renderer->material = Material::Create(Color::Hex(0x30C050));

    RectTransform* canvasRect = RectTransform::Create("Canvas");
    GameObject& canvasObject = canvasRect->GetGameObject();
    canvasObject.AddComponent<Canvas>();
    auto* scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 1;
    canvasObject.AddComponent<GraphicRaycaster>();
    LogCapture log;
    GameObject* dialog = Resources::Instantiate("ExampleDialog", &canvasObject.GetTransform());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "the example template loads cleanly";

    for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60);
    render->DrawFrame();
    Image shot = render->ReadPixels();
    ASSERT_EQ(shot.Width(), kWidth);
    EXPECT_TRUE(shot.SavePng(std::string(MOTODRUM_TEST_BINARY_DIR) + "/demo-scene.png"));

    // The mesh: green dominates where the box projects (dimmed by the dialog's backdrop).
    Vector3 boxOnScreen = camera->WorldToScreenPoint(mesh->GetTransform().Position());
    Color boxColor = At(shot, boxOnScreen.x, boxOnScreen.y);
    EXPECT_GT(boxColor.g, boxColor.r + 0.08f);
    EXPECT_GT(boxColor.g, boxColor.b + 0.08f);

    auto bounds = [&](const char* path) {
        Transform* t = dialog->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->GetGameObject().GetComponent<RectTransform>()->ScreenBounds() : Rect{};
    };
    // The button shows its own colour at its centre.
    Rect button = bounds("Panel/OkButton");
    EXPECT_TRUE(Close(At(shot, button.x + 8, button.y + button.height / 2), Color::Hex(0xE8643C), 0.04f));
    // The toggle's check mark is drawn inside its box.
    Rect check = bounds("Panel/SoundToggle/Box/Check");
    EXPECT_TRUE(Close(At(shot, check.x + check.width / 2, check.y + check.height / 2), Color::Hex(0x3FA34D), 0.04f));
    // The Chinese title leaves dark glyph pixels on the light panel inside its rectangle.
    Rect title = bounds("Panel/Title");
    int inked = 0;
    for (int y = static_cast<int>(title.y); y < static_cast<int>(title.y + title.height); ++y)
        for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.width); ++x)
            inked += At(shot, static_cast<float>(x), static_cast<float>(y)).r < 0.6f;
    EXPECT_GT(inked, 150);
    // And the panel around it keeps its colour.
    Rect panel = bounds("Panel");
    EXPECT_TRUE(Close(At(shot, panel.x + 6, panel.y + panel.height / 2), Color::Hex(0xF4EBD6), 0.04f));
}

} // namespace

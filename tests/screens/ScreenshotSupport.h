// Pixel suites on top of any screens fixture: a hidden window through the real
// window path (SDL's offscreen driver), the renderer drawing the fixture's UI
// over the menu backdrop, and helpers to save a frame as a PNG in the build
// folder and read it back in screen coordinates (y up, as RectTransform bounds).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/MenuScene.h"

namespace screens_test {

template <class Base> class WithScreenshots : public Base {
protected:
    std::shared_ptr<engine::Window> window;
    std::shared_ptr<engine::RenderSystem> render;

    // Opens the window and adds the renderer after the fixture's systems, with the
    // menu backdrop behind the screens; the reason to skip when there is no GL.
    std::optional<std::string> OpenWindow(const char* title, int width, int height) {
        {
            engine::LogCapture quiet;
            window = engine::Window::Create(
                {.title = title, .width = width, .height = height, .resizable = false, .vsync = false, .hidden = true});
        }
        if (!window) return "no GL context";
        if (window->DrawableWidth() != width || window->DrawableHeight() != height)
            return "the window is " + std::to_string(window->DrawableWidth()) + " x " +
                   std::to_string(window->DrawableHeight());
        render = std::make_shared<engine::RenderSystem>(window);
        render->SetUiDrawListProvider([this] { return &this->ui->DrawList(); });
        this->rt.AddSystem(render); // after the UI, so each frame draws this frame's list
        game::BuildMenuBackdrop();
        return std::nullopt;
    }
    void TearDown() override {
        Base::TearDown();
        render.reset();
        engine::RenderSettings::Reset();
    }

    // A few frames to settle, then the frame drawn, read back and saved under `file`.
    engine::Image Shoot(const std::string& file) {
        for (int i = 0; i < 3; ++i) this->Frame();
        engine::UiSystem::LayoutAll();
        render->DrawFrame();
        engine::Image shot = render->ReadPixels();
        EXPECT_TRUE(shot.SavePng(std::string(MOTODRUM_TEST_BINARY_DIR) + "/" + file));
        return shot;
    }
    static engine::Color At(const engine::Image& image, float x, float yUp) {
        return image.GetPixel(static_cast<int>(x), image.Height() - 1 - static_cast<int>(yUp));
    }
    static engine::Rect Bounds(engine::GameObject& root, const std::string& path) {
        engine::Transform* node = root.GetTransform().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetGameObject().GetComponent<engine::RectTransform>()->ScreenBounds() : engine::Rect{};
    }
};

} // namespace screens_test

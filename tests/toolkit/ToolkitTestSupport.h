// Fixture for the toolkit suites: a headless runtime with input at 60 frames
// per second on a 1080 x 1920 screen, the toolkit's shared switches back at
// their defaults, a fixed random seed and a counter for completion callbacks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "game/toolkit/BBehaviour.h"
#include "game/toolkit/BTween.h"
#include "game/toolkit/FitScreen.h"

namespace toolkit_test {

constexpr float kFrame = 1.0f / 60;

class ToolkitScene : public ::testing::Test {
protected:
    engine::Runtime rt;
    std::shared_ptr<engine::InputSystem> input = std::make_shared<engine::InputSystem>();
    int calls = 0;

    void SetUp() override {
        engine::App::SetScreenSize(1080, 1920);
        rt.AddSystem(input);
        engine::Random::Seed(7);
        game::BBehaviour::canUpdate = true;
        game::FitScreen::resolution = {1280, 640};
        game::FitScreen::GlobalScreenScaleY = 1;
    }
    void TearDown() override {
        game::BBehaviour::canUpdate = true;
        game::FitScreen::GlobalScreenScaleY = 1;
        rt.Clock().timeScale = 1;
    }

    // Counts into `calls`.
    game::BTween::EndHandler Counter() {
        return [this] { ++calls; };
    }

    void Frame(float dt = kFrame) { rt.Frame(dt); }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }

    static engine::GameObject* Make(const std::string& name, engine::Vector3 localPosition = {},
                                    engine::Transform* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        o->GetTransform().SetLocalPosition(localPosition);
        return o;
    }

    void Touch(engine::TouchAction action, engine::Vector2 p) {
        input->InjectTouch(0, action, p);
        Frame();
    }
};

} // namespace toolkit_test

// Shared set-up for the dialog and widget suites: a headless runtime with input,
// UI and silent audio, a 1080 x 1920 screen, the main canvas (`UICanvas`) with
// the game's scaler, the dialog types, pictures and templates registered, and
// helpers to advance time and tap named nodes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/audio/SoundEmitter.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/race/UICanvas.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/ScreenTypes.h"

namespace screens_test {

using namespace engine;

// The six pop-ups this layer ships.
inline const std::vector<std::string>& DialogTemplateNames() {
    static const std::vector<std::string> names{"AlertDialog",       "UIAlertTexture",       "UIAlertTextureEquip",
                                                "UIAlertRewardGold", "UIAlertRewardDiamong", "UIAlertServerPrivacy"};
    return names;
}

class ScreensScene : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();
    std::shared_ptr<UiSystem> ui = std::make_shared<UiSystem>();
    std::shared_ptr<AudioSystem> audio = std::make_shared<AudioSystem>(AudioSettings{.forceNull = true});

    void SetUp() override {
        App::Install(nullptr);
        Prefs::Install(nullptr);
        App::SetScreenSize(1080, 1920);
        game::SoundEmitter::Reset();
        rt.AddSystem(input);
        rt.AddSystem(ui);
        rt.AddSystem(audio);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        game::RegisterScreenTypes();
        game::RegisterDialogPictures();
        ASSERT_GE(UiTemplates::RegisterAll(), 6);
        for (const char* clip : {"button", "BookState"})
            Resources::Register<AudioClip>(std::string("AudioClips/") + clip,
                                           std::make_shared<AudioClip>(clip, std::vector<float>(441, 0.1f)));
    }
    void TearDown() override {
        rt.DestroyAll();
        game::SoundEmitter::Reset();
        Resources::Clear();
        Prefs::Install(nullptr);
        App::Install(nullptr);
    }

    // The main canvas as the game sets it up: 1080 x 1920 reference, the height decides.
    static Canvas* MakeMainCanvas(const std::string& name = "UICanvas") {
        GameObject* o = GameObject::Create(name);
        auto* canvas = o->AddComponent<Canvas>();
        auto* scaler = o->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        // As the game's menu canvas: the 1080x1920 design always fits whole.
        scaler->screenMatchMode = ScreenMatchMode::Expand;
        o->AddComponent<GraphicRaycaster>();
        o->AddComponent<game::UICanvas>();
        canvas->Refresh();
        return canvas;
    }

    void Frame(float dt = 1.0f / 60) { rt.Frame(dt); }
    // Advances `seconds` of game time in steps of `dt`.
    void Run(float seconds, float dt = 0.1f) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) rt.Frame(dt);
    }

    // Taps the centre of the named node (a path under `root`).
    void TapNode(GameObject& root, const std::string& path) {
        Transform* node = root.GetTransform().Find(path);
        ASSERT_NE(node, nullptr) << path;
        UiSystem::LayoutAll();
        Vector2 p = node->GetGameObject().GetComponent<RectTransform>()->ScreenBounds().Center();
        input->InjectTouch(0, TouchAction::Down, p);
        Frame();
        input->InjectTouch(0, TouchAction::Up, p);
        Frame();
    }

    static GameObject* Node(GameObject& root, const std::string& path) {
        Transform* t = root.GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    }

    size_t Plays(const std::string& clip) const { return audio->NullBackend()->CountPlays(clip); }

    static int LiveObjectsNamed(const std::string& name) {
        int count = 0;
        for (const auto& o : Runtime::Current()->Objects())
            if (o->Name() == name && !o->DestroyRequested()) ++count;
        return count;
    }
};

} // namespace screens_test

// Shared set-up for the race-screen suites: the race core's headless scene
// with input and UI, a fresh preference store, every template and picture the
// race screen uses, three equipped items of cruise speed 20, the screen built as the race scene builds it, stand-in
// riders placed for a chosen finishing position, and recording seams for the
// two video requests and the day of the month.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/hud/HudPictures.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/content/race/RaceHintPictures.h"
#include "game/content/riders/RiderPictures.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/race/RaceUiTypes.h"
#include "game/race/UICanvas.h"
#include "game/scenes/RaceScreen.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "tests/race/RaceTestSupport.h"

namespace race_test {

class RaceHudScene : public RaceScene {
protected:
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();
    std::shared_ptr<UiSystem> ui = std::make_shared<UiSystem>();
    game::UICanvas* hud = nullptr;
    game::EnginePower* humanEngine = nullptr;
    GameObject* finish = nullptr;

    // What the screen asked of the ads layer.
    std::vector<std::string> rewardedRequests, fullscreenRequests;
    std::function<void(bool)> pendingReward;
    int today = 5;

    static constexpr float kFinishZ = 400;

    void SetUp() override {
        RaceScene::SetUp();
        App::Install(nullptr);
        App::SetScreenSize(1080, 1920);
        FreshProgress();
        rt.AddSystem(input);
        rt.AddSystem(ui);
        for (const char* clip : {"button", "gameover", "BookState"})
            Resources::Register<AudioClip>(std::string("AudioClips/") + clip,
                                           std::make_shared<AudioClip>(clip, std::vector<float>(441, 0.1f)));
        game::RegisterToolkitUiTypes();
        game::RegisterScreenTypes();
        game::RegisterProgressUiTypes();
        game::RegisterRaceUiTypes();
        game::RegisterDialogPictures();
        game::RegisterRiderPictures();
        game::RegisterHudPictures();
        game::RegisterRaceHintPictures();
        {
            LogCapture quiet; // the bold face is a setting the test assets may not carry
            game::RegisterProgressPictures();
        }
        ASSERT_GT(UiTemplates::RegisterAll(), 0);
        RegisterChunkStandIns();
        // Slots 0, 1, 2 hold items 0, 1, 2 by default: three items of cruise speed 20.
        for (int id = 0; id < 3; ++id) {
            game::Equip item = id == 1 ? game::EquipFixedProperty::MotorcycleBody(0) : game::EquipFixedProperty::MotorcycleWheel(id);
            item.ID = id;
            item.SpeedMain = 20;
            game::ReadWriteEquipsData::Equips.push_back(std::make_shared<game::Equip>(item));
        }

        game::UICanvas::TodayDayOfMonth = [this] { return today; };
        game::UICanvas::RequestRewardedVideo = [this](const std::string& name, std::function<void(bool)> done) {
            rewardedRequests.push_back(name);
            pendingReward = std::move(done);
        };
        game::UICanvas::RequestFullscreenVideo = [this](const std::string& name) { fullscreenRequests.push_back(name); };

        humanEngine = MakeHuman(0);
        finish = GameObject::Create("FinishCenter");
        finish->GetTransform().SetPosition({0, 0, kFinishZ});
        game::GameCentral::FinishPointCenter = finish;

        game::BuildRaceScreen();
        hud = FindObjectOfType<game::UICanvas>();
        ASSERT_NE(hud, nullptr);
        Frames(1); // the screen subscribes to the phases when it starts
        game::GameCentral::ChangeGameState(game::GameState::Preparation);
    }
    void TearDown() override {
        game::UICanvas::ResetSeams();
        RaceScene::TearDown();
        game::ReadWriteEquipsData::Equips.clear();
        game::PlayerData::ResetCache();
        Prefs::Install(nullptr);
        App::Install(nullptr);
    }

    static void FreshProgress() {
        Prefs::Install(nullptr);
        game::PlayerData::ResetCache();
    }

    // Riders placed so that the human, at `humanZ`, holds 0-based `place` once a
    // Playing frame has computed the standings.
    void PlaceRiders(int place, float humanZ) {
        HumanNode().SetPosition({0, 0, humanZ});
        for (int i = 1; i < game::GameCentral::PlayerCount; ++i) {
            game::Player* rider = game::GameCentral::GetPlayer(i);
            if (!rider) rider = MakeRider(i, 0);
            const float z = i <= place ? humanZ + 10.0f * i : humanZ - 10.0f * i;
            rider->GetTransform().SetPosition({0, 0, z});
        }
    }

    // Start, one race frame for the standings, then the finish; the results run for `seconds`.
    void FinishRace(int place, float humanZ, float seconds = 4.5f) {
        PlaceRiders(place, humanZ);
        game::GameCentral::StartSpeedGame();
        Frames(1);
        game::GameCentral::Finish(nullptr);
        Run(seconds);
    }

    GameObject* Node(const std::string& path) const {
        Transform* t = hud->GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    }
    bool Shown(const std::string& path) const {
        GameObject* o = Node(path);
        return o && o->ActiveInHierarchy();
    }
    std::string TextOf(const engine::Handle<engine::Text>& label) const {
        engine::Text* t = label.Get();
        return t ? t->text : "<none>";
    }
    // Taps the centre of the named node through the event system.
    void Tap(const std::string& path) {
        GameObject* o = Node(path);
        ASSERT_NE(o, nullptr) << path;
        UiSystem::LayoutAll();
        const Vector2 p = o->GetComponent<RectTransform>()->ScreenBounds().Center();
        input->InjectTouch(0, TouchAction::Down, p);
        Frames(1);
        input->InjectTouch(0, TouchAction::Up, p);
        Frames(1);
    }
};

} // namespace race_test

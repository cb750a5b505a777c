#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquips.h"
#include "game/race/SceneControl.h"
#include "tests/race/RaceTestSupport.h"

using namespace race_test;
using game::GameCentral;
using game::GameDrive;
using game::GameState;

namespace {

class GameCentralPhases : public RaceScene {
protected:
    // The chunk prefabs have to be registered before Initialize, because it fills LandElements
    // from Resources and a prefab it cannot find leaves an empty entry.
    void SetUp() override {
        RaceScene::SetUp();
        RegisterChunkStandIns();
        RegisterPropStandIns();
        MakeHuman();
        track = GameObject::Create("Track")->AddComponent<game::SceneControl>();
        GameCentral::Initialize();
    }
    std::vector<std::string> Music() const {
        std::vector<std::string> out;
        // Sound effects go through the same null backend, so clips are picked by the prefix
        // MusicBG. The result keeps the order of play.
        for (const auto& play : audio->NullBackend()->Plays())
            if (play.clip.rfind("MusicBG", 0) == 0) out.push_back(play.clip);
        return out;
    }
    game::SceneControl* track = nullptr;
};

TEST_F(GameCentralPhases, ListenersSeeTheNewPhaseBeforeTheTrackIsRelaid) {
    std::vector<std::string> journal;
    // The entry records what a listener can see during the call: laid=0 means the track has not
    // been laid yet, phase=0 that CurrentGameState already returns Preparation.
    auto first = GameCentral::ActionGameStateChange.Subscribe([&](GameState s) {
        journal.push_back("first " + std::to_string(static_cast<int>(s)) + " laid=" +
                          std::to_string(track->currentLand ? 1 : 0) + " phase=" +
                          std::to_string(static_cast<int>(GameCentral::CurrentGameState())));
    });
    auto second = GameCentral::ActionGameStateChange.Subscribe(
        [&](GameState s) { journal.push_back("second " + std::to_string(static_cast<int>(s))); });
    // Set by hand so that the check below proves Preparation clears it.
    GameCentral::Terminal = true;

    GameCentral::ChangeGameState(GameState::Preparation);
    EXPECT_FALSE(GameCentral::Terminal);
    EXPECT_TRUE(track->currentLand);
    EXPECT_EQ(journal, (std::vector<std::string>{"first 0 laid=0 phase=0", "second 0"}));
    EXPECT_EQ(Music(), std::vector<std::string>{"MusicBG_Light"});

    GameCentral::StartSpeedGame();
    GameCentral::ChangeGameState(GameState::Finish);
    GameCentral::ChangeGameState(GameState::GameOver);
    // Two listeners times four changes: Preparation, the single change made by StartSpeedGame,
    // Finish and GameOver.
    EXPECT_EQ(journal.size(), 8u) << "every change notifies, unguarded";
    EXPECT_EQ(Music(), (std::vector<std::string>{"MusicBG_Light", "MusicBG_Heavy"}));
    EXPECT_EQ(GameCentral::CurrentGameState(), GameState::GameOver);
}

TEST_F(GameCentralPhases, PreparationAgainNotifiesAgainAndLaysAnotherTrack) {
    int notified = 0;
    auto sub = GameCentral::ActionGameStateChange.Subscribe([&](GameState) { ++notified; });
    GameCentral::ChangeGameState(GameState::Preparation);
    // The raw pointer stays usable after the second lay, because pool chunks are switched off for
    // reuse and not destroyed.
    GameObject* before = track->currentLand.Get();
    GameCentral::ChangeGameState(GameState::Preparation);
    EXPECT_EQ(notified, 2);
    EXPECT_NE(track->currentLand.Get(), before);
    EXPECT_FALSE(before->ActiveSelf());
}

TEST_F(GameCentralPhases, ChunksAreHandedOutCyclicallyAndInitializeRestartsTheCycle) {
    auto indexOf = [](GameObject* chunk) {
        for (int i = 0; i < GameCentral::LandCount; ++i)
            if (GameCentral::LandElements[static_cast<size_t>(i)].Get() == chunk) return i;
        return -1;
    };
    ASSERT_EQ(GameCentral::LandElements.size(), 6u);
    for (const auto& chunk : GameCentral::LandElements) {
        ASSERT_TRUE(chunk);
        EXPECT_FALSE(chunk->ActiveSelf()) << "the pool starts switched off";
    }
    std::vector<int> order;
    // Eight requests to a pool of six wrap around, so chunks 0 and 1 come out twice.
    for (int k = 0; k < 8; ++k) order.push_back(indexOf(GameCentral::GetLandElement()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1}));

    GameCentral::Restart(); // lays three more: 2, 3, 4
    EXPECT_EQ(GameCentral::CurrentLandIndex(), 5) << "a restart continues the cycle";
    GameCentral::Initialize();
    // Reading the index also moves it on, so two reads in a row give 0 and then 1. Do not call it
    // just to look.
    EXPECT_EQ(GameCentral::CurrentLandIndex(), 0);
    EXPECT_EQ(GameCentral::CurrentLandIndex(), 1);
}

TEST_F(GameCentralPhases, AMissingChunkLeavesItsPoolEntryEmptyAndTheTrackStillLays) {
    Resources::Clear();
    for (int i : {0, 2, 3, 4, 5})
        Resources::RegisterPrefab("Land/City" + std::to_string(i), [] { return GameObject::Create("Chunk"); });
    LogCapture log;
    GameCentral::Initialize();
    EXPECT_FALSE(GameCentral::LandElements[1]);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Land/City1"));

    GameCentral::ChangeGameState(GameState::Preparation);
    EXPECT_TRUE(track->currentLand);
    // Laying takes chunks 0, 1 and 2 in turn, so the empty entry 1 lands in the middle place. The
    // frames that follow check that the running track copes with the gap.
    EXPECT_FALSE(track->nextLand);
    EXPECT_TRUE(track->nextNextLand);
    Frames(5);
}

TEST_F(GameCentralPhases, TickRunsFromGameDriveUntilStop) {
    // Rider 1 starts at z 5, ahead of the human, and so leads the standings after one tick.
    MakeRider(1, 5);
    GameCentral::StartSpeedGame();
    Frames(1);
    ASSERT_FALSE(GameCentral::Rank.empty());
    EXPECT_EQ(GameCentral::Rank[0], 1);

    GameCentral::Initialize(); // again, as a reloaded race screen does
    EXPECT_EQ(GameDrive::Instance()->ActionUpdate.Count(), 1u) << "hooked once";
    GameCentral::Stop();
    EXPECT_TRUE(GameDrive::Instance()->ActionUpdate.Empty());
    // At z 50 the human would now lead, so rider 1 still standing first shows that no tick ran
    // after Stop.
    HumanNode().SetPosition({0, 0, 50});
    Frames(1);
    EXPECT_EQ(GameCentral::Rank[0], 1) << "standings no longer updated";
}

TEST_F(GameCentralPhases, CachedLookupsFindTheirObjectAgainOnceItIsGone) {
    EXPECT_EQ(GameCentral::m_SceneControl(), track);
    // Destroy takes effect when a frame runs, so the object still exists at the next check and the
    // lookup has to notice the pending request. The null answer must not be cached either, or
    // Track2 would not be found.
    Destroy(&track->GetGameObject());
    EXPECT_EQ(GameCentral::m_SceneControl(), nullptr) << "being destroyed counts as gone";
    Frames(1);
    auto* again = GameObject::Create("Track2")->AddComponent<game::SceneControl>();
    EXPECT_EQ(GameCentral::m_SceneControl(), again);
    GameCentral::Restart();
    EXPECT_TRUE(again->currentLand);
}

TEST_F(GameCentralPhases, RiderIndexOutsideTheRegistryIsRefused) {
    LogCapture log;
    GameCentral::SetPlayer(GameCentral::GetPlayer(0), 6);
    GameCentral::SetPlayer(GameCentral::GetPlayer(0), -1);
    EXPECT_EQ(GameCentral::GetPlayer(6), nullptr);
    EXPECT_EQ(GameCentral::GetPlayer(-1), nullptr);
    // One error for each refused call: two writes and two reads.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

TEST_F(GameCentralPhases, HumanReadOutsFollowItsNodeAndEngine) {
    auto* engine = dynamic_cast<game::EnginePower*>(GameCentral::GetPlayer(0)->m_Engine.Get());
    ASSERT_NE(engine, nullptr);
    HumanNode().SetPosition({0, 0, 100});
    engine->CurrentSpeed = 12;
    engine->buffSpeed = 3;
    engine->debuffSpeed = -1;
    // Distance is the human's z. A progress of 0.25 at 100 implies a course of 400, hence 1.25 at
    // 500. Speed adds the buff and the debuff, which is itself negative: 12 + 3 - 1 = 14.
    EXPECT_FLOAT_EQ(GameCentral::GetPlayerDistance(), 100);
    EXPECT_FLOAT_EQ(GameCentral::GetPlayerProgress(), 0.25f);
    EXPECT_FLOAT_EQ(GameCentral::GetPlayerSpeed(), 14);
    HumanNode().SetPosition({0, 0, 500});
    EXPECT_FLOAT_EQ(GameCentral::GetPlayerProgress(), 1.25f) << "not clamped";

    Destroy(&HumanNode().GetGameObject());
    Frames(1);
    EXPECT_EQ(GameCentral::GetPlayerTransform(), nullptr);
    EXPECT_FLOAT_EQ(GameCentral::GetPlayerSpeed(), 0);
    EXPECT_FLOAT_EQ(GameCentral::GetPlayerDistance(), 0);
}

TEST_F(GameCentralPhases, ShownSpeedScalesWithTheEquipmentAndStaysWithinItsRange) {
    engine::Prefs::Install(nullptr);
    // The equipment list is static, so it is emptied here and again at the end to keep these items
    // out of other tests.
    game::ReadWriteEquipsData::Equips.clear();
    auto* engine = dynamic_cast<game::EnginePower*>(GameCentral::GetPlayer(0)->m_Engine.Get());
    engine->CurrentSpeed = 20;
    {
        LogCapture quiet; // the empty slots say so
        EXPECT_FLOAT_EQ(GameCentral::GetPlayerUIEquipsSpeed(), 0) << "nothing equipped";
    }

    // Slots 0, 1, 2 hold items 0, 1, 2 by default: cruise 10 + 20 + 30, top the same.
    const float speedMain[] = {10, 20, 30};
    for (int id = 0; id < 3; ++id) {
        game::Equip item = id == 1 ? game::EquipFixedProperty::MotorcycleBody(0) : game::EquipFixedProperty::MotorcycleWheel(id);
        item.ID = id;
        item.SpeedMain = speedMain[id];
        game::ReadWriteEquipsData::Equips.push_back(std::make_shared<game::Equip>(item));
    }
    // The cruise total of 60 is shown at engine speed 20, so one unit counts as 3: 12 shows 36.
    // Speed 50 would give 150 but stops at 120, and -3 stops at 0.
    const struct {
        float speed, shown;
    } cases[] = {{20, 60}, {12, 36}, {0, 0}, {50, 120}, {-3, 0}};
    for (const auto& c : cases) {
        engine->CurrentSpeed = c.speed;
        EXPECT_FLOAT_EQ(GameCentral::GetPlayerUIEquipsSpeed(), c.shown) << "engine speed " << c.speed;
    }
    // The speeds are remembered, not read every frame: wearing the first wheel in
    // front too (cruise 10 + 20 + 10) shows once the equipment screen says so.
    engine->CurrentSpeed = 20;
    game::EquipData::SetEquip(game::EquipData::kFrontWheelSlot, 0);
    game::UIEquips::ActionUpdateEquipsUI.Raise();
    EXPECT_FLOAT_EQ(GameCentral::GetPlayerUIEquipsSpeed(), 40);
    game::ReadWriteEquipsData::Equips.clear();
}

class GameDrivePersistence : public RaceScene {};

TEST_F(GameDrivePersistence, OnePersistentDriverThatSurvivesSceneLoadsAndIsMadeAgainWhenDestroyed) {
    rt.RegisterScene(0, "Menu", [] { GameObject::Create("MenuRoot"); });
    rt.RegisterScene(1, "Race", [] { GameObject::Create("RaceRoot"); });
    rt.LoadScene(1);
    GameDrive* drive = GameDrive::Instance();
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->GetGameObject().Name(), "GameDrive");
    EXPECT_TRUE(drive->GetGameObject().IsPersistent());
    EXPECT_EQ(GameDrive::Instance(), drive);

    int calls = 0;
    // The callback refers to a local variable, so it must not be called after this test ends.
    drive->ActionUpdate.Add([&] { ++calls; });
    rt.LoadScene(0);
    Frames(3);
    EXPECT_EQ(GameDrive::Instance(), drive) << "survives the scene load";
    EXPECT_EQ(calls, 3) << "one call per frame";

    // Ids are compared instead of addresses, since a new object may be given the memory of the
    // destroyed one.
    const auto firstId = drive->GetGameObject().InstanceId();
    Destroy(&drive->GetGameObject());
    Frames(1);
    GameDrive* again = GameDrive::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetGameObject().InstanceId(), firstId);
    EXPECT_TRUE(again->GetGameObject().IsPersistent());
    // Callbacks do not carry over to the new driver; whoever needs ticks has to add itself again.
    // That is why calls is still 3 after the last frames.
    EXPECT_TRUE(again->ActionUpdate.Empty());
    int live = 0;
    // Objects awaiting destruction may still be in the runtime's list, so they are left out of the
    // count.
    for (const auto& o : rt.Objects())
        if (o->Name() == "GameDrive" && !o->DestroyRequested()) ++live;
    EXPECT_EQ(live, 1);
    Frames(2);
    EXPECT_EQ(calls, 3);
}

} // namespace

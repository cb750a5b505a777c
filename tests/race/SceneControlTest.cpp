#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/race/FinishPoint.h"
#include "game/race/LandChunk.h"
#include "game/race/SceneControl.h"
#include "tests/race/RaceTestSupport.h"

using namespace race_test;
using game::GameCentral;
using game::GameState;
using game::SceneControl;

namespace {

class Drum : public RaceScene {
protected:
    // Prefabs are registered before the track exists, and the human and track exist before the
    // game state changes. The chunks are already laid when this returns, without a frame having
    // run, so a test can inspect them at once.
    void SetUp() override {
        RaceScene::SetUp();
        RegisterChunkStandIns();
        RegisterPropStandIns();
        Resources::RegisterPrefab("FinishPoint", [] {
            GameObject* o = GameObject::Create("FinishPoint");
            o->AddComponent<game::FinishPoint>();
            return o;
        });
        human = MakeHuman();
        track = GameObject::Create("Track")->AddComponent<SceneControl>();
        GameCentral::Initialize();
        GameCentral::ChangeGameState(GameState::Preparation);
    }
    // The human riding at a steady speed from z.
    void Ride(float speed, float fromZ = 0) {
        // The order matters: the race start and StartRun come first, then their sequences are
        // stopped, and only then is the speed written. A sequence left running could change the
        // speed, and the distances worked out in the tests would no longer hold.
        HumanNode().SetPosition({0, 0, fromZ});
        GameCentral::StartSpeedGame();
        human->StartRun(speed);
        human->StopAllSequences();
        human->CurrentSpeed = speed;
    }
    static float Angle(const Handle<GameObject>& chunk) { return chunk->GetTransform().LocalEulerAngles().x; }
    static size_t Props(const Handle<GameObject>& chunk) { return chunk->GetComponent<game::BuffCreater>()->buffs.size(); }

    struct Swap {
        float humanZ;
        size_t props;
        // True only while the finish hangs on the front chunk; one swap later the same finish
        // rides on the middle chunk and this reads false.
        bool finish;
    };
    // Rides until `count` swaps have happened, noting each.
    std::vector<Swap> Swaps(int count) {
        std::vector<Swap> out;
        GameObject* current = track->currentLand.Get();
        // The frame cap ends the loop when the human never gets far enough, for example at speed
        // 0. The result is then shorter than `count`, so callers assert the size before indexing.
        for (int frame = 0; frame < 100000 && static_cast<int>(out.size()) < count; ++frame) {
            Frames(1);
            if (track->currentLand.Get() == current) continue;
            current = track->currentLand.Get();
            GameObject* finish = track->finishObject.Get();
            out.push_back({GameCentral::GetPlayerDistance(), Props(track->nextNextLand),
                           finish && finish->GetTransform().Parent() == &track->nextNextLand->GetTransform()});
        }
        return out;
    }

    // Both are borrowed: the scene objects own them and the base TearDown destroys them.
    game::EnginePower* human = nullptr;
    SceneControl* track = nullptr;
};

TEST_F(Drum, LaidTrackStartsAtZeroWithPropsOnlyOnTheFrontChunk) {
    const Handle<GameObject>* chunks[] = {&track->currentLand, &track->nextLand, &track->nextNextLand};
    const float angles[] = {0, 22.5f, 45};
    const size_t props[] = {0, 0, 4};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(*chunks[i]);
        EXPECT_TRUE((*chunks[i])->ActiveSelf());
        EXPECT_EQ(Angle(*chunks[i]), angles[i]);
        EXPECT_EQ(Props(*chunks[i]), props[i]);
        const Vector3 pivot = (*chunks[i])->GetTransform().Position();
        // The pivot lies one radius below y = 0, the height at which the human rides.
        EXPECT_NEAR(pivot.y, -SceneControl::LANDRADIUS, 1e-3f);
    }
}

TEST_F(Drum, AtSpeed20TheDrumTurnsNineDegreesASecondAndSwapsEvery50Units) {
    Ride(20);
    Run(1);
    // One second at 20 units is 20 / 50 * 22.5 = 9 degrees, taken off each starting angle: 0 to
    // -9, 22.5 to 13.5, 45 to 36.
    EXPECT_NEAR(Angle(track->currentLand), -9, 0.01f);
    EXPECT_NEAR(Angle(track->nextLand), 13.5f, 0.01f);
    EXPECT_NEAR(Angle(track->nextNextLand), 36, 0.01f);
    EXPECT_NEAR(track->nextLand->GetTransform().Position().z, 20, 0.4f) << "pivots follow the human";

    const std::vector<Swap> swaps = Swaps(5);
    ASSERT_EQ(swaps.size(), 5u);
    // Seen a frame or two after the crossing (the check reads the last frame's angle).
    EXPECT_NEAR(swaps[0].humanZ, 50, 20 * 3 * kDt);
    for (size_t k = 0; k < swaps.size(); ++k) {
        // Swaps are noticed only at frame ends, so a gap may differ from 50 by one frame of
        // travel, 20 / 60 = 0.33 units.
        if (k > 0) EXPECT_NEAR(swaps[k].humanZ - swaps[k - 1].humanZ, 50, 20 * kDt + 1e-3f) << "swap " << k;
        EXPECT_EQ(swaps[k].props, 4u) << "each new front chunk gets its props";
    }
    // Just after a swap: current near 0, the others 22.5 and 45 above it.
    EXPECT_GT(Angle(track->currentLand), -0.5f);
    EXPECT_LE(Angle(track->currentLand), 0.0f);
    EXPECT_FLOAT_EQ(Angle(track->nextNextLand) - Angle(track->currentLand), 45);
}

TEST_F(Drum, StandingStillNeitherTurnsNorSwaps) {
    Ride(0);
    GameObject* current = track->currentLand.Get();
    // Five seconds at speed 20 would cover 100 units, enough for two swaps.
    Run(5);
    EXPECT_EQ(track->currentLand.Get(), current);
    EXPECT_EQ(Angle(track->currentLand), 0);
    EXPECT_EQ(Angle(track->nextNextLand), 45);
}

TEST_F(Drum, FinishComesOnTheThirdSwapOfTheFinalStretchAndLaterChunksAreBare) {
    // Swaps at z = 49.5, 99.5, ..., 299.5: the final stretch begins just after the sixth.
    Ride(20, -0.5f);
    const std::vector<Swap> swaps = Swaps(10);
    ASSERT_EQ(swaps.size(), 10u);
    // Swaps seven and eight already count towards the final stretch but still bring props; the
    // ninth carries the finish and the tenth nothing.
    const struct {
        size_t props;
        bool finish;
    } expected[] = {{4, false}, {4, false}, {4, false}, {4, false}, {4, false},
                    {4, false}, {4, false}, {4, false}, {0, true},  {0, false}};
    for (size_t k = 0; k < swaps.size(); ++k) {
        SCOPED_TRACE(swaps[k].humanZ);
        EXPECT_EQ(swaps[k].props, expected[k].props) << "swap " << k + 1;
        EXPECT_EQ(swaps[k].finish, expected[k].finish) << "swap " << k + 1;
    }
    EXPECT_TRUE(GameCentral::Terminal);
    // Swaps seven to ten, the bare one included.
    EXPECT_EQ(track->creatFinish, 4);
    const Transform& finish = track->finishObject->GetTransform();
    EXPECT_EQ(finish.LocalPosition(), Vector3{});
    EXPECT_EQ(finish.LocalEulerAngles(), Vector3{});
    EXPECT_EQ(finish.LocalScale(), Vector3::One());
}

TEST_F(Drum, ANewTrackInTheFinalStretchRemovesTheFinishHidesTheHelpAndUsesThreeOtherChunks) {
    GameObject* help = GameObject::Create("Help");
    track->Help = help;
    Ride(20, -0.5f);
    (void)Swaps(9);
    help->SetActive(true); // shown again by the scene during the race
    ASSERT_TRUE(track->finishObject);
    GameObject* finish = track->finishObject.Get();
    // Six chunk prefabs are registered and three are in use, so a new track can be laid entirely
    // from the other three.
    const std::set<GameObject*> before{track->currentLand.Get(), track->nextLand.Get(), track->nextNextLand.Get()};
    Handle<GameObject> oldFront = track->nextNextLand;

    GameCentral::Restart();
    EXPECT_FALSE(GameCentral::Terminal);
    EXPECT_EQ(track->creatFinish, 0);
    EXPECT_FALSE(track->finishObject);
    // No frame has run since the restart, so the raw pointer can still be read while the removal
    // is pending.
    EXPECT_TRUE(finish->DestroyRequested());
    EXPECT_EQ(Props(track->nextNextLand), 4u) << "props are back on the front chunk";
    for (GameObject* chunk : {track->currentLand.Get(), track->nextLand.Get(), track->nextNextLand.Get()})
        EXPECT_EQ(before.count(chunk), 0u);
    EXPECT_FALSE(oldFront->ActiveSelf());
    EXPECT_EQ(Props(oldFront), 0u) << "a chunk switched off takes its props along";
    EXPECT_EQ(Angle(track->currentLand), 0);
    EXPECT_FALSE(help->ActiveSelf()) << "hidden on every new track, not only the first";
    EXPECT_FALSE(help->DestroyRequested()) << "hidden, not removed";
}

TEST_F(Drum, TrailingChunkSitsOneChunkBehindItsFocusAndGoesWithIt) {
    Handle<GameObject> trailer = GameObject::Create("Trailer");
    auto* chunk = trailer->AddComponent<game::LandChunk>();
    GameObject* focus = GameObject::Create("Focus");
    focus->GetTransform().SetLocalEulerAngles({10, 0, 0});
    HumanNode().SetPosition({0, 0, 42});
    Frames(1);
    EXPECT_EQ(trailer->GetTransform().Position(), Vector3{}) << "idle until started";
    chunk->StartRotate(focus);
    Frames(1);
    // One chunk behind a focus at 10 degrees is 10 - 22.5 = -12.5.
    EXPECT_FLOAT_EQ(trailer->GetTransform().LocalEulerAngles().x, 10 - 22.5f);
    EXPECT_NEAR(trailer->GetTransform().Position().z, 42, 1e-4f);
    Destroy(focus);
    Frames(2);
    EXPECT_FALSE(trailer) << "gone with its focus";
}

} // namespace

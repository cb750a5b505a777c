/*
 * Checks that the race ends once, when a rider tagged Player first meets the finish trigger,
 * whichever of the two is moving. The fixture hangs the finish on a chunk of the drum, and riders
 * are kinematic boxes placed at the drum's top. TurnDrum rotates the chunk toward them one frame
 * at a time, while the last test holds the chunk still and drives the rider instead. A
 * subscription to the game state counts the changes to GameOver, and the tests judge the outcome
 * by that count.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/land/LandContent.h"
#include "game/race/FinishPoint.h"
#include "game/race/SceneControl.h"
#include "tests/race/RaceTestSupport.h"

using namespace race_test;
using game::GameCentral;
using game::GameState;

namespace {

class FinishLine : public RaceScene {
protected:
    void SetUp() override {
        RaceScene::SetUp();
        auto physics = std::make_shared<PhysicsWorld>();
        physics->SetGravity({0, 0, 0});
        rt.AddSystem(physics);
        game::RegisterLandContent();
        // The finish on a chunk 4 degrees ahead of the human, as the track builder attaches it.
        chunk = GameObject::Create("Chunk");
        // The drum's centre lies one radius below the origin, so its top is at y 0, where the
        // riders stand. The 4 degree tilt then puts the line ahead of them, on +z.
        chunk->GetTransform().SetPosition({0, -game::SceneControl::LANDRADIUS, 0});
        chunk->GetTransform().SetLocalEulerAngles({4, 0, 0});
        finish = Resources::Instantiate("FinishPoint", &chunk->GetTransform(), false);
        GameCentral::StartSpeedGame();
        subscription = GameCentral::ActionGameStateChange.Subscribe([this](GameState s) {
            if (s == GameState::GameOver) ++gameOvers;
        });
    }
    GameObject* Rider(const std::string& name, Vector3 at, const std::string& tag = "Player") {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        o->GetTransform().SetPosition(at);
        // Half of the 1.4 height is 0.7, so a rider placed at y 0.7 has its underside level with
        // the drum's top.
        o->AddComponent<BoxCollider>()->SetSize({0.8f, 1.4f, 2.0f});
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return o;
    }
    // Turns the chunk back at the drum's pace for a human at speed 20.
    void TurnDrum(float seconds) {
        // At 9 degrees a second the 4 degree lead is used up after about 0.44 s: 0.3 s leaves the
        // line ahead, a further second carries it past.
        for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) {
            Transform& t = chunk->GetTransform();
            t.SetLocalEulerAngles({t.LocalEulerAngles().x - 9 * kDt, 0, 0});
            Frames(1);
        }
    }
    GameObject* chunk = nullptr;
    GameObject* finish = nullptr;
    int gameOvers = 0;
    Subscription subscription;
};

TEST_F(FinishLine, PublishesItsLineAtTheDrumTopOfItsChunk) {
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(GameCentral::FinishPointCenter);
    EXPECT_EQ(GameCentral::FinishPointCenter.Get(), finish->GetComponent<game::FinishPoint>()->FinishPointCenter.Get());
    const Vector3 line = GameCentral::FinishPointCenter->GetTransform().Position();
    EXPECT_NEAR(line.y, game::SceneControl::LANDRADIUS * std::cos(4 * kDeg2Rad) - game::SceneControl::LANDRADIUS, 1e-3f);
    EXPECT_NEAR(line.z, game::SceneControl::LANDRADIUS * std::sin(4 * kDeg2Rad), 1e-3f);
    EXPECT_TRUE(finish->GetComponent<BoxCollider>()->IsTrigger());
}

TEST_F(FinishLine, TheFirstRiderUnderTheSweepingLineEndsTheRaceOnce) {
    Rider("Ghost", {0, 0.7f, 0}, "Untagged");
    Rider("AI1", {-2, 0.7f, 0});
    Rider("AI2", {2, 0.7f, 0}); // level with AI1: both enter in the same step
    TurnDrum(0.3f);
    EXPECT_EQ(gameOvers, 0) << "the line is still ahead";
    TurnDrum(1.0f);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(GameCentral::CurrentGameState(), GameState::GameOver);
    // The trigger switches itself off after the first finish, which is why AI3 below changes
    // nothing even with the phase set back to Playing.
    EXPECT_FALSE(finish->GetComponent<BoxCollider>()->Enabled());

    // Later riders through the same finish change nothing.
    GameCentral::ChangeGameState(GameState::Playing);
    Rider("AI3", {0, 0.7f, -20}); // the line sweeps past it within the second
    TurnDrum(1.0f);
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(FinishLine, AnUntaggedBodyDoesNotFinish) {
    Rider("Ghost", {0, 0.7f, 0}, "Untagged");
    TurnDrum(1.5f);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_TRUE(finish->GetComponent<BoxCollider>()->Enabled());
}

TEST_F(FinishLine, ARiderDrivingThroughTheLineFinishes) {
    chunk->GetTransform().SetLocalEulerAngles({0, 0, 0});
    GameObject* human = Rider("Human", {0, 0.7f, -6});
    auto* body = human->GetComponent<Rigidbody>();
    for (int k = 1; k <= 60 && gameOvers == 0; ++k) {
        // The untilted chunk has its line at z 0. Steps of 0.4 are much shorter than the 2 unit
        // box, so it cannot jump the line.
        body->MovePosition({0, 0.7f, -6 + 0.4f * static_cast<float>(k)});
        Frames(1);
    }
    EXPECT_EQ(gameOvers, 1);
}

} // namespace

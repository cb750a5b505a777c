// The rider base: sideways steps within the road, the lean and its settling,
// the straightening at the start, the fall at the finish, the phase handler and
// the forwarding of the human's body contacts.
#include <cmath>

#include "tests/riders/RiderTestSupport.h"

namespace rider_test {
namespace {

using game::Player;

TEST_F(RiderTest, SidewaysStepsStopAtTheRoadEdgeUnlessTheyHeadForTheCentre) {
    struct Case {
        float x, move, expectedX;
        bool leans;
    };
    const Case cases[] = {
        {3.5f, 1, 4, true},           // away from the centre: shortened to the edge
        {3.5f, -1, 2.5f, true},       // towards the centre: the full step
        {0, 5, 4, true},              // from the centre line
        {-4, 0.005f, -3.995f, false}, // too small to lean
        {-3.5f, -1, -4, true},
        {4, 0.5f, 4, false}, // at the edge: nothing left to move
        {2, -7, -5, true},   // towards the centre is never shortened, even past it
    };
    BuildRiders();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " move " << c.move);
        NodeOf(human).SetPosition({c.x, 0, 0});
        human->SetRoll(Player::UprightRoll);
        human->SetHorizontalMove(c.move);
        EXPECT_NEAR(NodeOf(human).Position().x, c.expectedX, 1e-5f);
        EXPECT_EQ(human->Roll() != Player::UprightRoll, c.leans);
    }
}

TEST_F(RiderTest, LeanBuildsWithEachStepWithinItsLimitAndSettlesUprightAfterAPause) {
    BuildRiders();
    StartRace();
    Run(0.5f); // the start's straightening is over
    human->SetRoll(Player::UprightRoll);
    auto& animator = *human->m_Animator.Get();

    human->LeanMesh(3);
    EXPECT_FLOAT_EQ(human->Roll(), 205); // 180 + 30, held at the 25 degree limit
    EXPECT_FLOAT_EQ(animator.GetFloat("angle"), 3);
    EXPECT_FALSE(animator.GetBool("idle"));
    human->LeanMesh(-1);
    EXPECT_FLOAT_EQ(human->Roll(), 195);

    Run(0.15f); // the hold is over: steering input cleared, rolling back at 60 degrees a second
    EXPECT_FLOAT_EQ(animator.GetFloat("angle"), 0);
    EXPECT_TRUE(animator.GetBool("idle"));
    EXPECT_LT(human->Roll(), 195);
    EXPECT_GT(human->Roll(), 182);
    Run(0.25f);
    EXPECT_FLOAT_EQ(human->Roll(), 180);
    EXPECT_FALSE(animator.GetBool("idle"));
    EXPECT_EQ(animator.CurrentState(), "idle");
}

TEST_F(RiderTest, StartStraightensFromTheGridTiltWithoutSnapping) {
    BuildRiders();
    EXPECT_FLOAT_EQ(human->Roll(), Player::GridRoll);
    StartRace();
    EXPECT_EQ(human->m_Animator.Get()->CurrentState(), "prepare");
    Frames(2); // 60 degrees a second: one a frame
    EXPECT_NEAR(human->Roll(), 186, 1e-3f);
    Run(0.3f);
    // It stops within 2 degrees of upright and sets no final value.
    EXPECT_LE(human->Roll(), 182);
    EXPECT_GT(human->Roll(), 181);
    EXPECT_FALSE(human->IsSequenceRunning("PreparationToPlaying"));
}

TEST_F(RiderTest, FallWaitsHalfASecondThenTiltsForOneSecondToTheGridTilt) {
    BuildRiders();
    StartRace();
    Run(0.5f);
    for (game::Player* rider : {static_cast<game::Player*>(human), static_cast<game::Player*>(ai[3])})
        rider->SetRoll(180);
    GameCentral::ChangeGameState(GameState::GameOver);
    EXPECT_EQ(human->m_Animator.Get()->CurrentState(), "gameover");
    Run(0.45f);
    EXPECT_FLOAT_EQ(human->Roll(), 180);
    Run(0.55f); // half way through the tilt
    EXPECT_NEAR(human->Roll(), 185, 0.6f);
    Run(0.55f);
    EXPECT_FLOAT_EQ(human->Roll(), 190);
    EXPECT_FLOAT_EQ(ai[3]->Roll(), 190);
}

TEST_F(RiderTest, PhaseHandlerRunsAndStopsTheEnginesOfEveryRider) {
    BuildRiders();
    for (int i = 0; i < GameCentral::PlayerCount; ++i) ASSERT_NE(GameCentral::GetPlayer(i), nullptr) << i;
    EXPECT_FALSE(HumanEngine().isRunning);
    StartRace();
    for (int i = 0; i < GameCentral::PlayerCount; ++i) {
        game::Player* rider = GameCentral::GetPlayer(i);
        EXPECT_TRUE(rider->m_Engine.Get()->isRunning) << i;
        EXPECT_FLOAT_EQ(rider->m_Engine.Get()->PowerEngineSpeed, 20) << i;
    }
    Run(0.6f);
    EXPECT_FLOAT_EQ(human->GetCurrentSpeed(), 20);
    GameCentral::ChangeGameState(GameState::Finish); // entered by nothing: riders do nothing
    EXPECT_FALSE(human->IsSequenceRunning("IGameOver"));
    GameCentral::ChangeGameState(GameState::GameOver);
    EXPECT_TRUE(human->IsSequenceRunning("IGameOver"));
    Run(2.5f);
    for (int i = 0; i < GameCentral::PlayerCount; ++i)
        EXPECT_FALSE(GameCentral::GetPlayer(i)->m_Engine.Get()->isRunning) << i;
    EXPECT_FLOAT_EQ(human->GetCurrentSpeed(), 0);
}

// Records what reaches a rider through contact forwarding.
class ContactSpy : public game::Player {
public:
    int calls = 0;
    Player* from = nullptr;
    void CollisionStay(Player* human) override {
        ++calls;
        from = human;
    }
};

TEST_F(RiderTest, OnlyTheHumanForwardsBodyContactsAndOnlyToRiders) {
    BuildRiders();
    GameObject* spyObject = GameObject::Create("Spy");
    spyObject->SetTag("Player");
    auto* spy = spyObject->AddComponent<ContactSpy>();
    spy->PlayerIndex = 4;
    GameObject* wall = GameObject::Create("Wall");

    struct Case {
        const char* name;
        game::Player* receiver;
        GameObject* other;
        std::string tag;
        int expectedCalls;
    };
    const Case cases[] = {
        {"human touches a rider", human, spyObject, "Player", 1},
        {"human touches the ground", human, wall, "Untagged", 0},
        {"a computer rider touches a rider", ai[2], spyObject, "Player", 0},
        {"the human touches itself", human, &human->GetGameObject(), "Player", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy->calls = 0;
        Contact contact;
        contact.other = c.other;
        contact.otherTag = c.tag;
        c.receiver->OnCollisionStay(contact);
        EXPECT_EQ(spy->calls, c.expectedCalls);
        if (c.expectedCalls) {
            EXPECT_EQ(spy->from, human);
        }
    }
}

} // namespace
} // namespace rider_test

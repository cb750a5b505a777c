// The human rider: the grid it opens, its touch control, and what props do to it
// and, through it, to the others (with the feedback only the human gets).
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/riders/Character.h"
#include "tests/riders/RiderTestSupport.h"

namespace rider_test {
namespace {

// Starts each test mid-race with all six riders built and the human at speed 20 with no finger
// down. The finish of the opening acceleration and straightening is waited out here, so speed and
// roll changes seen later come from the test's own input.
class HumanRider : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        BuildRiders();
        StartRace();
        Run(0.6f); // at full power, upright
    }
    // Only finger 0 is used. The default y of 300 lies above the 100-pixel-high controls that two
    // tests put at the bottom of the screen, so a touch reaches the road unless a test passes a
    // lower y.
    void Touch(TouchAction action, float x, float y = 300) { input->InjectTouch(0, action, {x, y}); }
};

// Uses the plain fixture because the riders must be built inside the test, after the counter has
// subscribed; HumanRider would already have opened the grid.
TEST_F(RiderTest, TheHumanOpensTheGridOnceEveryRiderHasRegistered) {
    int preparations = 0;
    // The comparison adds 1 for a change to Preparation and 0 for any other state, so unrelated
    // changes don't disturb the count.
    auto watch =
        GameCentral::ActionGameStateChange.Subscribe([&](GameState s) { preparations += s == GameState::Preparation; });
    {
        // All six riders are built in one batch, and the scope ends before the first check:
        // building them opens nothing by itself, the frame that follows does.
        Runtime::AwakeBatch batch;
        human = game::BuildHumanRider();
        for (int i = 1; i <= 5; ++i) ai[static_cast<size_t>(i)] = game::BuildComputerRider(i);
    }
    EXPECT_EQ(preparations, 0);
    Frames(1);
    EXPECT_EQ(preparations, 1);
    for (int i = 0; i < GameCentral::PlayerCount; ++i) EXPECT_EQ(GameCentral::GetPlayer(i)->PlayerIndex, i);
    EXPECT_EQ(NodeOf(human).LocalPosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(human->Roll(), game::Player::GridRoll);
    EXPECT_EQ(human->m_Animator.Get()->CurrentState(), "init");
    ASSERT_NE(human->mCharacter.Get(), nullptr);
    EXPECT_NE(human->mCharacter.Get()->Helmet.Get(), nullptr);
    // Further frames must not open the grid again.
    Frames(5);
    EXPECT_EQ(preparations, 1);
}

// Full power is 20, so easing to 60 percent gives 12. Each touch gets a frame to be picked up
// before the timed run.
TEST_F(HumanRider, AHeldFingerKeepsFullPowerAndALiftedOneEasesTo60Percent) {
    Touch(TouchAction::Down, 270);
    Frames(3);
    EXPECT_FLOAT_EQ(HumanEngine().CurrentSpeed, 20);
    Touch(TouchAction::Up, 270);
    Frames(1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(HumanEngine().CurrentSpeed, 12);
    Touch(TouchAction::Down, 270);
    Frames(1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(HumanEngine().CurrentSpeed, 20);
}

// Each move counts from the finger's previous place, not from where it landed: 270 to 320 is +50
// pixels, or +0.5; 320 to 220 is -100, or -1, which leaves x at -0.5. Measured from the landing
// point, the second move would end at 0.
TEST_F(HumanRider, DraggingMovesTheRiderOneUnitPerHundredPixelsAndLeans) {
    Touch(TouchAction::Down, 270);
    Frames(1);
    // Gives the lean a known start: half a unit at ten degrees a unit turns 180 into 185.
    human->SetRoll(180);
    Touch(TouchAction::Move, 320);
    Frames(1);
    EXPECT_NEAR(NodeOf(human).Position().x, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(human->Roll(), 185);
    Touch(TouchAction::Move, 220);
    Frames(1);
    EXPECT_NEAR(NodeOf(human).Position().x, -0.5f, 1e-5f);
    Touch(TouchAction::Cancel, 220);
    Frames(2);
    EXPECT_FLOAT_EQ(HumanEngine().CurrentSpeed, 20); // a cancelled touch changes nothing
}

TEST_F(HumanRider, TouchesAreIgnoredOnTheGridDuringABubbleAndOverTheScreensControls) {
    rt.AddSystem(std::make_shared<UiSystem>());
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* screen = GameObject::Create("Screen");
    screen->AddComponent<Canvas>();
    screen->AddComponent<GraphicRaycaster>();
    RectTransform* button = RectTransform::Create("StartButton", &screen->GetTransform());
    // With anchors and pivot at the corner, the control covers x 0 to 540 and y 0 to 100, so a
    // finger at y 50 is on it and one at 300 is not.
    button->SetAnchors({0, 0}, {0, 0});
    button->SetPivot({0, 0});
    button->SetSizeDelta({540, 100});
    button->SetAnchoredPosition({0, 0});
    button->GetGameObject().AddComponent<UiImage>();

    struct Case {
        const char* name;
        std::function<void()> arrange;
        float fingerY;
    };
    const Case cases[] = {
        {"over a control", [] {}, 50},
        {"on the grid", [] { GameCentral::Restart(); }, 300},
        {"held in a bubble", [this] { human->StayPut(true); }, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Back to the centre line, keeping z, so that any steering shows as a non-zero x. The
        // 100-pixel drag below would otherwise move the rider one unit.
        NodeOf(human).SetPosition({0, 0, NodeOf(human).Position().z});
        Touch(TouchAction::Down, 270, c.fingerY);
        Frames(1);
        Touch(TouchAction::Move, 370, c.fingerY);
        Frames(1);
        EXPECT_FLOAT_EQ(NodeOf(human).Position().x, 0);
        Touch(TouchAction::Up, 370, c.fingerY);
        Frames(1);
        Run(1.5f);
        // The grid case leaves the race restarted, so it has to be started again before the next
        // case can count on full speed.
        if (GameCentral::CurrentGameState() != GameState::Playing) StartRace();
        Run(0.6f);
    }
}

// The landing point alone settles it: a finger that lands on the control never steers, even once
// it has slid off, and one that lands on the road goes on steering over the control.
TEST_F(HumanRider, WhereAFingerLandsDecidesTheWholeTouch) {
    rt.AddSystem(std::make_shared<UiSystem>());
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* screen = GameObject::Create("Screen");
    screen->AddComponent<Canvas>();
    screen->AddComponent<GraphicRaycaster>();
    RectTransform* button = RectTransform::Create("PauseButton", &screen->GetTransform());
    button->SetAnchors({0, 0}, {0, 0});
    button->SetPivot({0, 0});
    button->SetSizeDelta({540, 100});
    button->SetAnchoredPosition({0, 0});
    button->GetGameObject().AddComponent<UiImage>();

    struct Case {
        const char* name;
        float downY, moveY;
        bool steers;
    };
    const Case cases[] = {
        {"lands on the control, slides onto the road", 50, 300, false},
        {"lands on the road, slides over the control", 300, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeOf(human).SetPosition({0, 0, NodeOf(human).Position().z});
        Touch(TouchAction::Down, 270, c.downY);
        Frames(1);
        Touch(TouchAction::Move, 370, c.moveY);
        Frames(1);
        EXPECT_EQ(NodeOf(human).Position().x != 0, c.steers) << NodeOf(human).Position().x;
        Touch(TouchAction::Up, 370, c.moveY);
        Frames(1);
        Run(0.6f);
    }
}

// Speed parts are shares of the full 20: 16 is 0.8, 6 is 0.3 and the flat 12 of invincibility is
// 0.6. The slow-down is read after 0.08 s because a penalty falls at 50 a second, which gives -4
// by then.
TEST_F(HumanRider, PropsItTakesChangeItsOwnSpeedWithTheirFeedback) {
    struct Case {
        BuffType type;
        bool invincible;
        float after;        // seconds after the pick-up
        float buff, debuff; // expected speed parts then
        const char* clip;   // played once, or none
        size_t pulses;
    };
    const Case cases[] = {
        {BuffType::Fly, false, 0.2f, 16, 0, "speedup", 0},  // 0.8 x 20, shown as a speed-up
        {BuffType::SpeedUp, false, 0.2f, 6, 0, nullptr, 0}, // a weak boost: no alert
        {BuffType::SpeedDown, false, 0.08f, 0, -4, "colliderenter", 1},
        {BuffType::SpeedDown, true, 0.1f, 12, 0, nullptr, 0}, // invincible: nothing at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << game::BuffTypeName(c.type) << (c.invincible ? " invincible" : ""));
        // Restarting the engine keeps one case's boost or penalty out of the next.
        HumanEngine().Preparation();
        HumanEngine().StartRun(20);
        Run(0.6f);
        if (c.invincible) human->Invincible(true);
        // Counted after invincibility is switched on, so only feedback from the prop itself is
        // measured.
        const size_t plays = c.clip ? Plays(c.clip) : 0, pulses = Pulses();
        human->AddBuff(c.type);
        Run(c.after);
        // Near the peak, give or take one frame's step of the rise.
        EXPECT_NEAR(HumanEngine().buffSpeed, c.buff, 1.5f);
        EXPECT_NEAR(HumanEngine().debuffSpeed, c.debuff, 1.0f);
        if (c.clip) {
            EXPECT_EQ(Plays(c.clip), plays + 1);
        }
        EXPECT_EQ(Pulses(), pulses + c.pulses);
        human->Invincible(false);
    }
}

// The victim is the first rider in the standings other than the human. With the human 5 ahead,
// rider 2 at z - 4 is second and is trapped; with the human 5 behind, rider 4 at z + 6 leads and
// is trapped.
TEST_F(HumanRider, ABubbleTrapsTheLeaderOrTheSecondWhenTheHumanLeads) {
    struct Case {
        float humanAhead; // the human's z minus every other rider's
        int leaderAhead;  // which computer rider leads the others
        int victim;
    };
    const Case cases[] = {{5, 2, 2}, {-5, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "human ahead by " << c.humanAhead);
        const float z = NodeOf(human).Position().z;
        for (int i = 1; i <= 5; ++i)
            NodeOf(ai[static_cast<size_t>(i)])
                .SetPosition({static_cast<float>(i - 3), 0, z - c.humanAhead + (i == c.leaderAhead ? 1.0f : 0.0f)});
        // The riders were just moved by hand, so the standings are brought up to date before the
        // prop picks its victim.
        Standings();
        human->AddBuff(BuffType::Bubble);
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(EngineOf(ai[static_cast<size_t>(i)]).stayput, i == c.victim) << i;
        Run(3.1f);
        for (int i = 1; i <= 5; ++i) EXPECT_FALSE(EngineOf(ai[static_cast<size_t>(i)]).stayput) << i;
    }
}

// After 0.25 s the penalty is about -12.5, hence the bound of -10. The human, who used the prop,
// is not slowed and hears its clip once, not once per victim.
TEST_F(HumanRider, RetardSlowsEveryOtherRiderButTheInvincibleOnes) {
    ai[3]->Invincible(true);
    const size_t plays = Plays("addpropbuff");
    human->AddBuff(BuffType::Retard);
    Run(0.25f); // penalties fall at 50 a second: -16 is reached after 0.32 s
    for (int i = 1; i <= 5; ++i) {
        if (i == 3) {
            EXPECT_FLOAT_EQ(EngineOf(ai[3]).debuffSpeed, 0);
        } else {
            EXPECT_LT(EngineOf(ai[static_cast<size_t>(i)]).debuffSpeed, -10) << i;
        }
        EXPECT_EQ(EffectsOn(ai[static_cast<size_t>(i)], "RetardEffect"), i == 3 ? 0 : 1) << i;
    }
    EXPECT_FLOAT_EQ(HumanEngine().debuffSpeed, 0);
    EXPECT_EQ(Plays("addpropbuff"), plays + 1);
}

// Tries both routes: another rider's prop that slows everyone else, and a debuff applied directly.
TEST_F(HumanRider, InvincibilityIsAFlatBoostForThreeSecondsThatDebuffsCannotTouch) {
    human->AddBuff(BuffType::Invincible);
    EXPECT_TRUE(human->invincible);
    EXPECT_FLOAT_EQ(HumanEngine().buffSpeed, 12);
    EXPECT_EQ(EffectsOn(human, "InvincibleEffect"), 1);
    ai[2]->AddBuff(BuffType::Retard);
    human->AddDebuff(BuffType::Bubble);
    // Long enough for a penalty to show, had one been accepted.
    Run(0.5f);
    EXPECT_FLOAT_EQ(HumanEngine().debuffSpeed, 0);
    EXPECT_FALSE(human->stayput);
    // Brings the total to 3.1 s, just past the three seconds.
    Run(2.6f);
    EXPECT_FALSE(human->invincible);
    EXPECT_FLOAT_EQ(HumanEngine().buffSpeed, 0);
    EXPECT_EQ(EffectsOn(human, "InvincibleEffect"), 0);
}

// The finger stays down throughout, so the standstill is the bubble's doing and the rider pulls
// away again without a new touch.
TEST_F(HumanRider, ABubbleHoldsTheHumanStillForOneSecondAfloat) {
    Touch(TouchAction::Down, 270);
    Frames(1);
    const size_t plays = Plays("adddebuffbubble");
    human->AddDebuff(BuffType::Bubble);
    EXPECT_TRUE(human->stayput);
    EXPECT_EQ(EffectsOn(human, "BubbleEffect"), 1);
    EXPECT_EQ(Plays("adddebuffbubble"), plays + 1);
    Run(0.5f);
    EXPECT_NEAR(human->MototbikeMesh.Get()->GetTransform().LocalPosition().y, 1.5f, 1e-4f);
    // Taken half a second in, with the bike fully raised; z must then hold until 0.8 s. The next
    // run passes the one-second mark, and the last lets the bike sink back to 0.
    const float z = NodeOf(human).Position().z;
    Run(0.3f);
    EXPECT_NEAR(NodeOf(human).Position().z, z, 1e-4f); // still, with full throttle held
    Run(0.3f);
    EXPECT_FALSE(human->stayput);
    EXPECT_EQ(EffectsOn(human, "BubbleEffect"), 0);
    Run(0.5f);
    EXPECT_NEAR(human->MototbikeMesh.Get()->GetTransform().LocalPosition().y, 0, 1e-4f);
    EXPECT_GT(NodeOf(human).Position().z, z + 5);
}

// Forty percent of 20 is 8, reached after 0.16 s at 50 a second, so 0.2 s reads the full penalty.
// This is half of the -16 that the human's own prop puts on the others.
TEST_F(HumanRider, BeingSlowedShowsTheEffectAndCostsFortyPercent) {
    human->AddDebuff(BuffType::Retard);
    EXPECT_EQ(EffectsOn(human, "RetardEffect"), 1);
    EXPECT_EQ(Plays("adddebuffretard"), 1u);
    Run(0.2f);
    EXPECT_NEAR(HumanEngine().debuffSpeed, -8, 0.5f);
    Run(2.0f); // the effect times itself out
    EXPECT_EQ(EffectsOn(human, "RetardEffect"), 0);
}

} // namespace
} // namespace rider_test

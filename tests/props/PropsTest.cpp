// Props: the spawner on each chunk, what taking each prop does to the prop, the
// obstacle's knock and its clearing, the obstacle's model, and the alert panel.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/content/props/PropContent.h"
#include "game/props/BuffCreater.h"
#include "game/props/Buffer.h"
#include "game/props/BufferSpeedDown.h"
#include "game/props/UIAlertPropAnimator.h"
#include "game/race/GameCentral.h"
#include "game/riders/EngineBasic.h"
#include "game/riders/Player.h"
#include "game/scenes/RaceScene.h"

namespace {

using namespace engine;
using game::Buffer;
using game::BuffType;

// Every frame in these tests advances by this fixed step, so results depend on frame counts and
// not on the wall clock.
constexpr float kDt = 1.0f / 60;

// A rider that only notes what it is given, at a speed of its choosing.
class FixedEngine : public game::EngineBasic {
public:
    float speed = 0;
    float GetCurrentSpeed() override { return speed; }
};
class TakerRider : public game::Player {
public:
    // Kept in the order given, duplicates included, so comparing the whole vector with a
    // one-element list also catches a prop that is handed over twice.
    std::vector<BuffType> taken;
    void AddBuff(BuffType type) override { taken.push_back(type); }
};

// Each test gets its own Runtime, but GameCentral and the Resources registry are reached through
// static calls and so are not renewed with the fixture. GameCentral is therefore reset on both
// sides of a test, while prefabs are registered only if they are not there yet. Most tests call
// OnTriggerEnter directly with a made-up contact, so they need no moving riders.
class Props : public ::testing::Test {
protected:
    Runtime rt;

    void SetUp() override {
        game::GameCentral::Reset();
        rt.AddSystem(std::make_shared<PhysicsWorld>());
        rt.AddSystem(std::make_shared<AudioSystem>(AudioSettings{.forceNull = true}));
        // The registry may still hold the prefabs from an earlier test in the same process; one
        // known name stands for the whole set.
        if (!Resources::HasPrefab("BufferFly")) game::RegisterRaceContent();
        game::HeadlessRace::RegisterSilentClips();
    }
    void TearDown() override {
        // Objects go first, so whatever they do on destruction still happens before GameCentral is
        // reset.
        rt.DestroyAll();
        game::GameCentral::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kDt);
    }
    // Rounds to the nearest frame: 0.15 s gives 9 frames, 0.12 s gives 7. Without the added half,
    // a quotient that lands just under a whole number would be cut to one frame fewer.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }

    // Builds a rider with just a tag, an engine and an index. It has no collider, so it takes part
    // in a contact only when a test passes it to Touching.
    TakerRider* MakeRider(int index, float speed) {
        GameObject* o = GameObject::Create("Rider" + std::to_string(index));
        o->SetTag("Player");
        auto* engine = o->AddComponent<FixedEngine>();
        engine->speed = speed;
        auto* rider = o->AddComponent<TakerRider>();
        rider->PlayerIndex = index;
        rider->m_Engine = engine;
        return rider;
    }
    // Makes the contact by hand. The tag comes from the argument and not from the object, which
    // lets a test pose a tagged rider as something else.
    static Contact Touching(Component* rider, const std::string& tag = "Player") {
        Contact c;
        c.other = &rider->GetGameObject();
        c.otherTag = tag;
        return c;
    }
    // A prop on its own (not on a chunk), armed.
    GameObject* Prop(BuffType type) {
        GameObject* prop = Resources::Instantiate(game::BuffResourceName(type));
        // Nine frames, which takes it past the tenth of a second during which its trigger stays
        // off.
        Run(0.15f);
        return prop;
    }
    static Buffer* BufferOf(GameObject* prop) { return prop->GetComponentInChildren<Buffer>(true); }
};

TEST_F(Props, EachNewChunkGetsOnePickUpAndThreeObstaclesAtWholeDegreeTilts) {
    // A fixed seed makes the 60 rounds repeatable, so the demand below that five different
    // pick-ups turn up cannot pass on one run and fail on the next.
    Random::Seed(5);
    GameObject* chunk = GameObject::Create("Chunk");
    auto* spawner = chunk->AddComponent<game::BuffCreater>();
    std::set<std::string> pickUps;
    for (int round = 0; round < 60; ++round) {
        spawner->CreatBuff();
        ASSERT_EQ(spawner->buffs.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            GameObject* prop = spawner->buffs[i].Get();
            ASSERT_NE(prop, nullptr);
            EXPECT_EQ(prop->GetTransform().Parent(), &chunk->GetTransform());
            const float tilt = prop->GetTransform().LocalEulerAngles().x;
            // Exact comparison on purpose: a tilt with any fraction of a degree differs from its
            // rounded value.
            EXPECT_EQ(tilt, std::round(tilt));
            EXPECT_LE(std::fabs(tilt), 10.0f);
            // Slot 0 is the pick-up and slots 1 to 3 are the obstacles; the order in the list is
            // part of what is checked.
            if (i == 0) {
                pickUps.insert(prop->Name());
            } else {
                EXPECT_EQ(prop->Name(), "BufferSpeedDown");
            }
        }
        // Switching the chunk off must empty the list, and switching it on must not refill it.
        // Otherwise the next CreatBuff would leave more than the four entries asserted at the top
        // of the loop.
        chunk->SetActive(false); // takes the props with it
        Frames(1);
        chunk->SetActive(true);
        EXPECT_TRUE(spawner->buffs.empty());
    }
    // Set equality works both ways: each of the five has to appear, and an obstacle in slot 0
    // would fail as well.
    EXPECT_EQ(pickUps, (std::set<std::string>{"BufferFly", "BufferSpeedUp", "BufferBubble", "BufferRetard",
                                              "BufferInvincible"}));
    // No frame runs between these calls, so both the clearing and the refilling have to show in
    // the list at once.
    spawner->IsCreatBuff(false);
    EXPECT_TRUE(spawner->buffs.empty());
    spawner->IsCreatBuff(true);
    EXPECT_EQ(spawner->buffs.size(), 4u);
}

TEST_F(Props, SwitchingAChunkOffRemovesItsPropsAlsoTheTakenAndTheFlyingOnes) {
    GameObject* chunk = GameObject::Create("Chunk");
    auto* spawner = chunk->AddComponent<game::BuffCreater>();
    // Each call adds one prop of the given type to the end of the list, so index 0 is the bubble
    // and index 1 the obstacle below.
    spawner->SetBuffType(BuffType::Bubble);
    spawner->SetBuffType(BuffType::SpeedDown);
    Run(0.15f);
    TakerRider* rider = MakeRider(2, 20);
    BufferOf(spawner->buffs[0].Get())->OnTriggerEnter(Touching(rider)); // taken: gone already
    Buffer* obstacle = BufferOf(spawner->buffs[1].Get());
    obstacle->OnTriggerEnter(Touching(rider)); // knocked: in the air
    // A handle turns false once its object is destroyed, so it can be tested after the removal,
    // where a raw pointer could not.
    Handle<GameObject> flying = &obstacle->GetGameObject();
    Run(0.2f);
    // Shows the obstacle is still alive after its knock, so its removal below is down to the chunk
    // and not to some clearing of its own.
    EXPECT_TRUE(flying);
    chunk->SetActive(false);
    Frames(1);
    EXPECT_FALSE(flying);
    EXPECT_TRUE(spawner->buffs.empty());
}

TEST_F(Props, PropsArmAfterATenthOfASecondAndTheFloatingOnesTakeARandomLane) {
    Random::Seed(9);
    struct Case {
        BuffType type;
        // True where the prop is expected to shift itself sideways, false where it must stay at x
        // = 0.
        bool ownLane;
    };
    const Case cases[] = {{BuffType::Fly, true},    {BuffType::SpeedUp, false},   {BuffType::Bubble, true},
                          {BuffType::Retard, true}, {BuffType::Invincible, true}, {BuffType::SpeedDown, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(game::BuffTypeName(c.type));
        GameObject* prop = Resources::Instantiate(game::BuffResourceName(c.type));
        // One frame is about 0.017 s, well short of the tenth. The 7 frames run below bring the
        // total to 8, about 0.133 s, which is past it.
        Frames(1);
        Buffer* buffer = BufferOf(prop);
        ASSERT_NE(buffer, nullptr);
        auto* trigger = buffer->GetComponent<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_FALSE(trigger->Enabled());
        Run(0.12f);
        EXPECT_TRUE(trigger->Enabled());
        EXPECT_TRUE(trigger->IsTrigger());
        const float x = prop->GetTransform().LocalPosition().x;
        if (c.ownLane) {
            EXPECT_LE(std::fabs(x), 3.0f);
            // An exact zero would mean the sideways shift was not applied. The fixed seed keeps a
            // chance draw of zero from coming and going between runs.
            EXPECT_NE(x, 0.0f);
        } else {
            EXPECT_EQ(x, 0.0f);
        }
    }
}

TEST_F(Props, TakingAPropGivesItToTheRiderAndUsesUpOnlyTheOnesThatActOnOthersOrTheShield) {
    struct Case {
        BuffType type;
        // Whether the prop is destroyed by being taken. The obstacle counts as not consumed, since
        // being hit only knocks it away.
        bool consumed;
    };
    const Case cases[] = {{BuffType::Fly, false},   {BuffType::SpeedUp, false},   {BuffType::Bubble, true},
                          {BuffType::Retard, true}, {BuffType::Invincible, true}, {BuffType::SpeedDown, false}};
    TakerRider* first = MakeRider(1, 20);
    TakerRider* second = MakeRider(3, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(game::BuffTypeName(c.type));
        first->taken.clear();
        second->taken.clear();
        // Held by handle because half of these props are gone by the time they are checked.
        Handle<GameObject> prop = Prop(c.type);
        Buffer* buffer = BufferOf(prop.Get());
        buffer->OnTriggerEnter(Touching(first, "Untagged")); // not a rider: nothing
        EXPECT_TRUE(first->taken.empty());
        buffer->OnTriggerEnter(Touching(first));
        EXPECT_EQ(first->taken, std::vector<BuffType>{c.type});
        // Destruction is given a frame to take effect before the handle is read.
        Frames(1);
        EXPECT_EQ(!prop, c.consumed);
        if (c.type == BuffType::Fly || c.type == BuffType::SpeedUp) {
            // The raw buffer pointer may be used again only because these two types outlive being
            // taken; for a consumed type it would dangle here.
            buffer->OnTriggerEnter(Touching(second)); // a ramp or pad serves every rider
            EXPECT_EQ(second->taken, std::vector<BuffType>{c.type});
        }
        if (GameObject* left = prop.Get()) Destroy(left);
        Frames(1);
    }
}

TEST_F(Props, AnObstacleHitByTheHumanIsThrownForwardAsWellAsUpAndAside) {
    struct Case {
        int rider;
        float speed;
        float forward; // the forward part of the force
    };
    // Both riders go at 20, so the index alone makes the difference: rider 0 throws the obstacle
    // forward with 40, rider 4 with nothing.
    const Case cases[] = {{0, 20, 40}, {4, 20, 0}};
    Random::Seed(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rider " << c.rider);
        GameObject* obstacle = Resources::Instantiate("Obstacle/Crate");
        obstacle->GetTransform().SetPosition({0, 30, 0}); // clear of everything
        Run(0.15f);
        TakerRider* rider = MakeRider(c.rider, c.speed);
        auto* body = obstacle->GetComponent<Rigidbody>();
        auto* box = obstacle->GetComponent<BoxCollider>();
        EXPECT_FALSE(body->Enabled()); // waiting on the road: no body to simulate
        obstacle->GetComponent<Buffer>()->OnTriggerEnter(Touching(rider));
        // The hit turns the trigger into a solid box and puts the body under gravity, so from here
        // on physics moves the obstacle.
        EXPECT_FALSE(box->IsTrigger());
        EXPECT_TRUE(body->UseGravity());
        Frames(1);
        // One step of the force: velocity = force x 0.02 / mass.
        const Vector3 v = body->Velocity() * (body->Mass() / 0.02f);
        EXPECT_NEAR(v.z, c.forward, 0.5f);
        // Gravity acts in the same step. It takes 9.81 x 0.02 off the velocity, which becomes 9.81
        // x mass once scaled back to a force, so the lower bound gives that much away. The upper
        // bound needs no such allowance, and the 0.5 is slack for rounding.
        EXPECT_GE(v.y, 20 - 9.81f * body->Mass() - 0.5f);
        EXPECT_LE(v.y, 29 + 0.5f);
        EXPECT_LE(std::fabs(v.x), 5.5f);
        Destroy(obstacle);
        Destroy(&rider->GetGameObject());
        Frames(1);
    }
}

TEST_F(Props, TheCatchVolumeClearsKnockedObstaclesAndNothingElse) {
    GameObject* catcher = GameObject::Create("Respawn");
    catcher->SetTag("Respawn");
    catcher->GetTransform().SetPosition({0, -20, 0});
    auto* volume = catcher->AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    // Centred on y = -20 and 10 high, the volume spans -25 to -15.
    volume->SetSize({40, 10, 40});

    Handle<GameObject> obstacle = Resources::Instantiate("Obstacle/Cone");
    obstacle->GetTransform().SetPosition({0, 2, 0});
    Handle<GameObject> waiting = Resources::Instantiate("Obstacle/Barrel"); // not hit: stays
    // Placed inside the volume from the start, so it survives only if the volume spares obstacles
    // that have not been hit.
    waiting->GetTransform().SetPosition({3, -20, 0});
    Run(0.15f);
    obstacle->GetComponent<Buffer>()->OnTriggerEnter(Touching(MakeRider(0, 0)));
    // Free fall from y = 2 to the volume's top at -15 takes about 1.9 s, which leaves time for the
    // small upward kick of the knock.
    Run(3); // falls into the volume
    EXPECT_FALSE(obstacle);
    EXPECT_TRUE(waiting);
}

TEST_F(Props, AnObstacleModelTakesARandomLaneUnlessItIsTheCentreLineOne) {
    for (const char* name : {"Test/Side", "Test/Centre"})
        Resources::RegisterPrefab(name, [name] { return GameObject::Create(name); });
    Random::Seed(4);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        GameObject* root = GameObject::Create("Obstacle");
        GameObject* lane = GameObject::Create("Lane", &root->GetTransform());
        {
            // Holds back Awake until the scope closes, so the fields set here are in place when
            // the component picks its model.
            Runtime::AwakeBatch batch;
            auto* picker = root->AddComponent<game::BufferSpeedDown>();
            picker->m_Transform = lane;
            picker->BuffNames = {"Test/Side", "Test/Centre"};
            // An index into BuffNames: entry 1, Test/Centre, is the one that must stay on the
            // centre line.
            picker->StayCenter = 1;
        }
        GameObject* model = root->GetComponent<game::BufferSpeedDown>()->Model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetTransform().Parent(), &lane->GetTransform());
        const Vector3 p = model->GetTransform().LocalPosition();
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(p.z, 0);
        if (model->Name() == "Test/Centre") {
            EXPECT_EQ(p.x, 0);
        } else {
            EXPECT_LE(std::fabs(p.x), 3.0f);
        }
        seen.insert(model->Name());
        Destroy(root);
    }
    // Both names have to come up in the 40 picks, or one of the two branches above would have gone
    // unchecked.
    EXPECT_EQ(seen.size(), 2u);

    LogCapture log;
    // An empty list and a name with no prefab behind it each have to end in a null model and a
    // warning, not a crash.
    for (std::vector<std::string> names : {std::vector<std::string>{}, std::vector<std::string>{"Test/Missing"}}) {
        GameObject* root = GameObject::Create("Broken");
        {
            Runtime::AwakeBatch batch;
            root->AddComponent<game::BufferSpeedDown>()->BuffNames = names;
        }
        EXPECT_EQ(root->GetComponent<game::BufferSpeedDown>()->Model(), nullptr);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no obstacle models"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Test/Missing"));
}

TEST_F(Props, AnAlertPanelRisesForOneSecondFadingInItsSecondHalfThenGoes) {
    RectTransform* panel = RectTransform::Create("UIAlertPropRetard");
    // Position and size start at values the animator is expected to replace, so the zeros checked
    // below must come from it.
    panel->SetAnchoredPosition({120, -40});
    panel->SetSizeDelta({300, 200});
    auto* image = RectTransform::Create("Icon", &panel->GetTransform())->GetGameObject().AddComponent<RawImage>();
    Handle<GameObject> object = &panel->GetGameObject();
    {
        Runtime::AwakeBatch batch;
        panel->GetGameObject().AddComponent<game::UIAlertPropAnimator>()->rawImages = {image};
    }
    Frames(1);
    EXPECT_EQ(panel->SizeDelta(), Vector2(0, 0));
    Run(0.25f);
    EXPECT_NEAR(panel->AnchoredPosition().x, 0, 1e-3f);
    // The rise is 700 units a second. The tolerance of 20 covers the extra frame run above, which
    // is worth about 12 units.
    EXPECT_NEAR(panel->AnchoredPosition().y, 700 * 0.25f, 20);
    EXPECT_GE(image->color.a, 1); // fully opaque in the first half
    Run(0.5f);
    // The fade runs from 1 at half a second to 0 at one second, so at 0.75 s the alpha is about
    // 0.5.
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    EXPECT_NEAR(panel->AnchoredPosition().y, 700 * 0.75f, 20);
    // Brings the total to about 1.07 s, just past the panel's one-second life.
    Run(0.3f);
    EXPECT_FALSE(object);
}

} // namespace

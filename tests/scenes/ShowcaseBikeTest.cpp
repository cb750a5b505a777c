// The menu's showcase bike: the equipped motorbike, rebuilt when the equipment
// screen closes, and body 0 rather than a bare turntable when the body is missing.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/content/riders/CharacterContent.h"
#include "game/equipment/UIEquips.h"
#include "game/riders/Character.h"
#include "game/scenes/ShowcaseBike.h"
#include "tests/riders/MotorbikeTestSupport.h"

namespace {

using namespace engine;
using bike_test::BodyName;
using bike_test::BuiltBike;
using bike_test::WheelName;

class Showcase : public ::testing::Test {
protected:
    Runtime rt;
    GameObject* node = nullptr;

    void SetUp() override {
        // Ids 0..2 are the default slots; 7 a second body, 8 a body outside the models; 9 is never owned.
        bike_test::UseInventory({{0, false, 3}, {1, true, 1}, {2, false, 5}, {7, true, 2}, {8, true, 99}});
        node = GameObject::Create("ShowcaseBike");
        node->AddComponent<game::ShowcaseBike>();
    }
    void TearDown() override {
        rt.DestroyAll();
        bike_test::ForgetInventory();
    }
    BuiltBike Bike() const { return bike_test::BikeUnder(node->GetTransform()); }
};

TEST_F(Showcase, ShowsTheEquippedBikeAndRebuildsItWhenTheEquipmentScreenCloses) {
    rt.Frame(1.0f / 60);
    EXPECT_EQ(Bike(), (BuiltBike{BodyName(1), WheelName(5), WheelName(3), 1}));

    struct Case {
        const char* name;
        int back, body, front;
        BuiltBike expected;
        bool logged; // the fall-back to body 0 says so
    };
    const Case cases[] = {
        {"another body", 0, 7, 2, {BodyName(2), WheelName(5), WheelName(3), 1}, false},
        {"a body slot whose item has gone", 0, 9, 2, {BodyName(0), WheelName(5), WheelName(3), 1}, true},
        {"a body with no model", 2, 8, 0, {BodyName(0), WheelName(3), WheelName(5), 1}, true},
        {"a wheel slot whose item has gone", 9, 1, 2, {BodyName(1), WheelName(5), "", 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bike_test::EquipSlots(c.back, c.body, c.front);
        LogCapture log;
        game::UIEquips::ActionUpdateEquipsModels.Raise();
        rt.Frame(1.0f / 60);
        EXPECT_EQ(Bike(), c.expected);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "showing body 0"), c.logged);
    }
}

// The player's rider sits on the bike as in the race, at the bike's own origin,
// held still (no animator ticking on the menu), and is not doubled by a rebuild.
TEST_F(Showcase, SeatsThePlayersRiderOnTheBikeOnceAndHoldsItStill) {
    game::RegisterCharacterContent();
    rt.Frame(1.0f / 60);
    auto riders = [this] {
        std::vector<GameObject*> out;
        for (Transform* child : node->GetTransform().Children())
            if (child->GetGameObject().GetComponent<game::Character>() && !child->GetGameObject().DestroyRequested())
                out.push_back(&child->GetGameObject());
        return out;
    };
    ASSERT_EQ(riders().size(), 1u);
    GameObject* rider = riders()[0];
    EXPECT_EQ(rider->Name(), "Character_0");
    EXPECT_EQ(rider->GetTransform().LocalPosition(), Vector3::Zero());
    for (Animator* animator : rider->GetComponentsInChildren<Animator>(true)) EXPECT_FALSE(animator->Enabled());

    bike_test::EquipSlots(0, 7, 2);
    game::UIEquips::ActionUpdateEquipsModels.Raise();
    rt.Frame(1.0f / 60);
    ASSERT_EQ(riders().size(), 1u);
    EXPECT_EQ(riders()[0], rider);
    EXPECT_EQ(Bike().body, BodyName(2));
}

TEST_F(Showcase, LeavesTheEventWithItsNode) {
    rt.Frame(1.0f / 60);
    EXPECT_EQ(game::UIEquips::ActionUpdateEquipsModels.Count(), 1u);
    Destroy(node);
    rt.Frame(1.0f / 60);
    EXPECT_EQ(game::UIEquips::ActionUpdateEquipsModels.Count(), 0u);
}

} // namespace

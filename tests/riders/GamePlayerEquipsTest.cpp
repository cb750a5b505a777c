// The human rider's motorbike follows the equipped items: built at the start,
// rebuilt whenever the equipment screen closes, and never in an empty slot's place.
#include "game/equipment/UIEquips.h"
#include "tests/riders/MotorbikeTestSupport.h"
#include "tests/riders/RiderTestSupport.h"

namespace rider_test {
namespace {

using bike_test::BodyName;
using bike_test::BuiltBike;
using bike_test::WheelName;
using game::UIEquips;

class HumanBike : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        // Ids 0..2 are the default slots; 7 and 8 a second body and wheel; 9 is never owned.
        bike_test::UseInventory({{0, false, 3}, {1, true, 0}, {2, false, 5}, {7, true, 2}, {8, false, 11}});
        BuildRiders();
    }
    void TearDown() override {
        RiderTest::TearDown();
        bike_test::ForgetInventory();
    }
    BuiltBike Bike() const { return bike_test::BikeUnder(human->TransformMotorbikePoint.Get()->GetTransform()); }
};

TEST_F(HumanBike, ClosingTheEquipmentScreenRebuildsTheBikeFromTheEquippedItems) {
    EXPECT_EQ(Bike(), (BuiltBike{BodyName(0), WheelName(5), WheelName(3), 1}));

    struct Case {
        const char* name;
        int back, body, front;
        BuiltBike expected;
    };
    const Case cases[] = {
        {"another body", 0, 7, 2, {BodyName(2), WheelName(5), WheelName(3), 1}},
        {"the wheels swapped and a new front", 2, 7, 8, {BodyName(2), WheelName(11), WheelName(5), 1}},
        {"a wheel slot whose item has gone", 9, 1, 8, {BodyName(0), WheelName(11), "", 1}},
        {"a body slot whose item has gone", 0, 9, 2, {"", "", "", 0}},
        {"back to a full bike", 0, 1, 2, {BodyName(0), WheelName(5), WheelName(3), 1}},
    };
    StartRace(); // any phase: here mid-race
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bike_test::EquipSlots(c.back, c.body, c.front);
        Frames(1);
        EXPECT_NE(Bike(), c.expected) << "rebuilt before the screen closed";
        UIEquips::ActionUpdateEquipsModels.Raise();
        EXPECT_EQ(Bike(), c.expected);
        Frames(1);
        EXPECT_EQ(Bike(), c.expected);
        EXPECT_EQ(human->BodyModel.Get() != nullptr, !c.expected.body.empty());
    }
}

TEST_F(HumanBike, ADestroyedRiderLeavesTheEvent) {
    EXPECT_EQ(UIEquips::ActionUpdateEquipsModels.Count(), 1u);
    Destroy(&human->GetGameObject());
    Frames(1);
    EXPECT_EQ(UIEquips::ActionUpdateEquipsModels.Count(), 0u);
    UIEquips::ActionUpdateEquipsModels.Raise();
    Frames(1);
}

} // namespace
} // namespace rider_test

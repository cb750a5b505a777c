// The human rider's desktop keys beside touch: Space or Up held is the held
// finger, letting go eases off like a lifted one, Left/Right steer.
#include <gtest/gtest.h>

#include "tests/riders/RiderTestSupport.h"

namespace rider_test {
namespace {

class HumanKeys : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        BuildRiders();
        StartRace();
        Run(0.6f);
    }
};

TEST_F(HumanKeys, AHeldThrottleKeyIsFullPowerAndLettingGoEasesTo60Percent) {
    for (Key key : {Key::Space, Key::Up}) {
        input->InjectKey(key, true);
        Run(1.5f);
        EXPECT_NEAR(HumanEngine().CurrentSpeed, 20, 0.05f) << static_cast<int>(key);
        input->InjectKey(key, false);
        Run(1.5f);
        EXPECT_NEAR(HumanEngine().CurrentSpeed, 12, 0.05f) << static_cast<int>(key);
    }
}

TEST_F(HumanKeys, LeftAndRightSteerAtTheKeyRateAndStopAtTheRoadsEdge) {
    const float x0 = NodeOf(human).Position().x;
    input->InjectKey(Key::Right, true);
    Run(0.25f);
    input->InjectKey(Key::Right, false);
    Frames(1);
    const float right = NodeOf(human).Position().x - x0;
    EXPECT_NEAR(right, game::GamePlayer::KeySteerSpeed * 0.25f, 0.15f);
    input->InjectKey(Key::Left, true);
    Run(5);
    EXPECT_NEAR(NodeOf(human).Position().x, -game::Player::RoadHalfWidth, 1e-3f);
    input->InjectKey(Key::Left, false);
}

} // namespace
} // namespace rider_test

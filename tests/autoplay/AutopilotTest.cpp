// The autopilot's lane choice and its race report.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/autoplay/LaneChooser.h"
#include "game/autoplay/RaceReport.h"
#include "game/equipment/Equip.h"
#include "game/equipment/EquipFixedProperty.h"

namespace {

using game::BuffType;
using game::LaneChooser;
using game::PropSighting;

// Calls the chooser on single road situations, with no scene. A case gives a range of acceptable
// lanes, since several may be right; where the rider should stay put, lo equals hi.
TEST(LaneChooser, SteersForPickUpsItCanReachAndAroundObstacles) {
    struct Case {
        const char* name;
        float humanX;
        std::vector<PropSighting> props;
        float lo, hi; // the chosen lane lies in [lo, hi]
    };
    // A sighting lists type, x, distance ahead and half width. The ramp at x 2 with half width 1.4
    // begins at 0.6, so a lane between 0.4 and 1.0 catches its edge without steering to its
    // middle.
    const Case cases[] = {
        {"an empty road: stay", 1, {}, 1, 1},
        {"an obstacle ahead: out of its way", 0, {{BuffType::SpeedDown, 0, 12, 0.45f}}, -4, 4},
        {"a ramp to the right: just onto it", 0, {{BuffType::Fly, 2, 20, 1.4f}}, 0.4f, 1.0f},
        {"a star behind an obstacle: the obstacle wins",
         0,
         {{BuffType::SpeedDown, 2, 8, 0.45f}, {BuffType::Invincible, 2, 9, 0.9f}},
         -4,
         1.1f},
        {"a pick-up too far across to reach in time", -3, {{BuffType::SpeedUp, 3, 2, 1.5f}}, -3, -3},
        {"a pick-up too far ahead to matter yet", 0, {{BuffType::Fly, 3, 45, 1.4f}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the lane already held. Passing the rider's own x makes "stay" come
        // out as humanX.
        const float lane = LaneChooser::Choose(c.humanX, 20, c.props, c.humanX);
        // The small slack absorbs float rounding, which matters where the range is a single value.
        EXPECT_GE(lane, c.lo - 1e-4f);
        EXPECT_LE(lane, c.hi + 1e-4f);
        for (const PropSighting& p : c.props) {
            if (p.type == BuffType::SpeedDown) {
                // The range -4 to 4 alone would accept a collision. The gap must exceed both half
                // widths together, so the rider's side clears the obstacle too.
                EXPECT_GT(std::fabs(lane - p.x), p.halfWidth + LaneChooser::RiderHalfWidth) << "into the obstacle";
            }
        }
    }
}

TEST(LaneChooser, KeepsItsLaneUnlessAnotherIsClearlyBetter) {
    // Two equal ramps mirrored around a rider at 0 are equally good, so the held lane, the one
    // argument that differs between the calls, must decide.
    const std::vector<PropSighting> twoRamps{{BuffType::Fly, -2, 20, 1.4f}, {BuffType::Fly, 2, 20, 1.4f}};
    EXPECT_FLOAT_EQ(LaneChooser::Choose(0, 20, twoRamps, 2), 2);
    EXPECT_FLOAT_EQ(LaneChooser::Choose(0, 20, twoRamps, -2), -2);
}

TEST(RaceReport, ReportsEachRaceOnOneLineAndSumsThemUp) {
    game::RaceRecord first;
    first.winner = 0;
    first.humanPosition = 1;
    first.time = 27.304f;
    // The last value checks that a tiny negative prints as "-0.0" at one decimal.
    first.z = {547.44f, 521.4f, 517.5f, 498.0f, 513.5f, -0.04f};
    // The first five counts print under pick-up names; the sixth prints separately as hits.
    first.pickups = {1, 2, 0, 3, 1, 4};
    // An empty tag prints as "-".
    first.equips = {"W3/L2", "B0R/L12", ""};
    first.gold = 1234;
    EXPECT_EQ(game::FormatRaceLine(1, first),
              "race 1: winner=0 human_position=1 time=27.30 z=[547.4,521.4,517.5,498.0,513.5,-0.0] "
              "pickups={Fly:1,SpeedUp:2,Bubble:0,Retard:3,Invincible:1} hits=4 "
              "equips=[back:W3/L2,body:B0R/L12,front:-] gold=1234");
    // With this copy the mean position is (1 + 4) / 2 = 2.50, the mean time 54.004 / 2 = 27.00,
    // and pick-ups are 7 + 7 = 14, leaving out the 4 + 4 hits.
    game::RaceRecord second = first;
    second.winner = 3;
    second.humanPosition = 4;
    second.time = 26.7f;
    EXPECT_EQ(game::FormatSummary({first, second}),
              "summary: races=2 human_wins=1 mean_position=2.50 mean_time=27.00 pickups=14 hits=8");
    // With no races the means must print as 0.00, not as the result of dividing by zero.
    EXPECT_EQ(game::FormatSummary({}),
              "summary: races=0 human_wins=0 mean_position=0.00 mean_time=0.00 pickups=0 hits=0");
}

TEST(RaceReport, TagsEachEquippedItemByKindNumberQualityAndShownLevel) {
    struct Case {
        game::EquipType type;
        int identify, level;
        const char* quality;
        const char* tag;
    };
    // The quality adds its first letter, except Common, which adds none. The level is shown one
    // higher than stored: 11 gives "L12".
    const Case cases[] = {
        {game::EquipType::MotorcycleWheel, 3, 1, "Common", "W3/L2"},
        {game::EquipType::MotorcycleBody, 0, 11, "Rare", "B0R/L12"},
        {game::EquipType::MotorcycleWheel, 17, 0, "Legend", "W17L/L1"},
        {game::EquipType::MotorcycleBody, 2, 59, "Epic", "B2E/L60"},
    };
    for (const Case& c : cases) {
        // Bodies and wheels come from separate factories; the level and quality are then
        // overwritten so that the case controls the whole tag.
        game::Equip item = c.type == game::EquipType::MotorcycleBody ? game::EquipFixedProperty::MotorcycleBody(c.identify)
                                                                    : game::EquipFixedProperty::MotorcycleWheel(c.identify);
        item.Level = c.level;
        item.m_EquipLevelType = c.quality;
        EXPECT_EQ(game::EquipTag(&item), c.tag);
    }
    EXPECT_EQ(game::EquipTag(nullptr), "-");
}

} // namespace

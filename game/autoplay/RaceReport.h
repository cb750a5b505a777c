// What the autopilot reports about each race it plays, and the report's text:
// one line per race and a closing summary.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/props/BuffType.h"

namespace game {

struct RaceRecord {
    int winner = -1;                           // rider index first through the finish
    int humanPosition = 0;                     // the human's 1-based place in the frozen standings
    float time = 0;                            // seconds from the start to the finish
    std::array<float, 6> z{};                  // every rider's z at the finish
    std::array<int, kBuffTypeCount> pickups{}; // the human's props by kind (SpeedDown: obstacles hit)
};

// "race N: winner=I human_position=P time=S z=[...] pickups={Fly:n,...} hits=n"
std::string FormatRaceLine(int number, const RaceRecord& record);
// "summary: races=K human_wins=W mean_position=P mean_time=S pickups=n hits=n"
std::string FormatSummary(const std::vector<RaceRecord>& records);

} // namespace game

// What the autopilot reports about each race it plays, and the report's text:
// one line per race and a closing summary.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/props/BuffType.h"

namespace game {
struct Equip;
}

namespace game {

struct RaceRecord {
    int winner = -1;                           // rider index first through the finish
    int humanPosition = 0;                     // the human's 1-based place in the frozen standings
    float time = 0;                            // seconds from the start to the finish
    std::array<float, 6> z{};                  // every rider's z at the finish
    std::array<int, kBuffTypeCount> pickups{}; // the human's props by kind (SpeedDown: obstacles hit)
    std::array<std::string, 3> equips{};       // EquipTag of each slot at the finish: back wheel, body, front wheel
    int gold = 0;                              // gold in hand at the finish, before that race's payout
};

// An equipped item in short: kind letter (B body, W wheel) and Identify, the
// quality's initial unless Common, then the level as shown (Level + 1):
// "W3/L2", "B0R/L12"; "-" for an empty slot.
std::string EquipTag(const Equip* item);

// "race N: winner=I human_position=P time=S z=[...] pickups={Fly:n,...} hits=n
//  equips=[back:W3/L2,body:B0/L5,front:W1/L1] gold=G"
std::string FormatRaceLine(int number, const RaceRecord& record);
// "summary: races=K human_wins=W mean_position=P mean_time=S pickups=n hits=n"
std::string FormatSummary(const std::vector<RaceRecord>& records);

} // namespace game

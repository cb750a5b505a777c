/*
 * Turns race results into single lines of key=value text. EquipTag shortens one equipped item to a
 * tag, which a RaceRecord holds per slot; FormatRaceLine prints one record, and FormatSummary adds
 * up a list of them. The functions only build strings, so printing them is left to the caller.
 */
#include "game/autoplay/RaceReport.h"

#include <cstdio>

#include "game/equipment/Equip.h"
#include "game/equipment/EquipType.h"

namespace game {

namespace {

std::string Fixed(float v, int decimals) {
    // snprintf cuts longer text to 31 characters and still ends it with a zero.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
    return buffer;
}

constexpr const char* kEquipSlotNames[] = {"back", "body", "front"};

} // namespace

std::string EquipTag(const Equip* item) {
    if (!item) return "-";
    // An empty optional equals neither kind, so an unparsed type ends up as "?".
    const std::optional<EquipType> type = ParseEquipType(item->m_EquipType);
    std::string tag = type == EquipType::MotorcycleBody ? "B" : type == EquipType::MotorcycleWheel ? "W" : "?";
    tag += std::to_string(item->Identify);
    // The empty test must come first, since front() needs at least one character.
    if (!item->m_EquipLevelType.empty() && item->m_EquipLevelType != "Common") tag += item->m_EquipLevelType.front();
    return tag + "/L" + std::to_string(item->Level + 1);
}

std::string FormatRaceLine(int number, const RaceRecord& record) {
    std::string line = "race " + std::to_string(number) + ": winner=" + std::to_string(record.winner) +
                       " human_position=" + std::to_string(record.humanPosition) + " time=" + Fixed(record.time, 2) +
                       " z=[";
    for (size_t i = 0; i < record.z.size(); ++i) {
        if (i) line += ',';
        line += Fixed(record.z[i], 1);
    }
    line += "] pickups={";
    // Counts on SpeedDown being the highest-numbered kind: everything below it is a pick-up, and
    // SpeedDown itself is printed as hits.
    for (int k = 0; k < static_cast<int>(BuffType::SpeedDown); ++k) {
        if (k) line += ',';
        line += BuffTypeName(static_cast<BuffType>(k));
        line += ':';
        line += std::to_string(record.pickups[static_cast<size_t>(k)]);
    }
    line += "} hits=" + std::to_string(record.pickups[static_cast<size_t>(BuffType::SpeedDown)]);
    line += " equips=[";
    for (size_t slot = 0; slot < record.equips.size(); ++slot) {
        if (slot) line += ',';
        // Needs a name for each entry of record.equips, in the same order.
        line += kEquipSlotNames[slot];
        line += ':';
        line += record.equips[slot].empty() ? "-" : record.equips[slot];
    }
    line += "] gold=" + std::to_string(record.gold);
    return line;
}

std::string FormatSummary(const std::vector<RaceRecord>& records) {
    int wins = 0, pickups = 0, hits = 0;
    float positions = 0, time = 0;
    for (const RaceRecord& r : records) {
        // Rider 0 counts as the human; the default winner of -1 adds no win.
        wins += r.winner == 0;
        positions += static_cast<float>(r.humanPosition);
        time += r.time;
        for (int k = 0; k < static_cast<int>(BuffType::SpeedDown); ++k) pickups += r.pickups[static_cast<size_t>(k)];
        hits += r.pickups[static_cast<size_t>(BuffType::SpeedDown)];
    }
    // With no records the sums are 0, so dividing by 1 prints means of 0.00 instead of
    // not-a-number.
    const float n = records.empty() ? 1.0f : static_cast<float>(records.size());
    return "summary: races=" + std::to_string(records.size()) + " human_wins=" + std::to_string(wins) +
           " mean_position=" + Fixed(positions / n, 2) + " mean_time=" + Fixed(time / n, 2) +
           " pickups=" + std::to_string(pickups) + " hits=" + std::to_string(hits);
}

} // namespace game

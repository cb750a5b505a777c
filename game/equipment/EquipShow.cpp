/*
 * Works out what to show for a stored item, including one whose fields make no sense. Pictures,
 * titles and limits each have a fallback, so a damaged record can still be displayed and is not
 * altered. Problems are found separately and logged once per item and text, using a set that both
 * report functions share until it is reset.
 */
#include "game/equipment/EquipShow.h"

#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquips.h"

namespace game {

namespace {

// The getters on Equip log an error at each call. These parse the same texts silently and leave
// the logging to the reports below.
std::optional<EquipType> QuietType(const Equip& e) { return ParseEquipType(e.m_EquipType); }
std::optional<EquipLevelType> QuietQuality(const Equip& e) { return ParseEquipLevelType(e.m_EquipLevelType); }

// The range depends on the kind: number 3 is a valid wheel but not a body.
bool InCatalogue(const Equip& e) {
    const std::optional<EquipType> type = QuietType(e);
    if (!type) return false;
    const int count = *type == EquipType::MotorcycleBody ? EquipFixedProperty::MotorcycleBodyCount
                                                         : EquipFixedProperty::MotorcycleWheelCount;
    return e.Identify >= 0 && e.Identify < count;
}

// Keyed by id and message together, so an item is logged again when its problem changes, but not
// when the same one recurs.
std::set<std::pair<int, std::string>>& Reported() {
    static std::set<std::pair<int, std::string>> reported;
    return reported;
}

} // namespace

std::string EquipBackgroundPath(const Equip& equip) {
    const EquipLevelType quality = QuietQuality(equip).value_or(EquipLevelType::Common);
    return "Equips/EquipsBackground_" + std::string(EquipLevelTypeName(quality));
}

std::string EquipIconPathShown(const Equip& equip) {
    const std::optional<EquipType> type = QuietType(equip);
    // An unknown kind falls back to the body placeholder.
    const bool body = !type || *type == EquipType::MotorcycleBody;
    if (!InCatalogue(equip)) return body ? "Equips/MotorcycleBody_-1" : "Equips/MotorcycleWheel_-1";
    return EquipFixedProperty::GetEquipIconPath(&equip);
}

std::string EquipQualityDisplayName(const Equip& equip) {
    const auto& names = UIEquips::EquipLevelTypeName;
    auto it = names.find(equip.m_EquipLevelType);
    return it == names.end() ? std::string() : it->second;
}

std::string EquipTitle(const Equip& equip) {
    // The stored Name is a fallback for items outside the catalogue; the others show the
    // catalogue's current name.
    std::string name = InCatalogue(equip) ? EquipFixedProperty::GetEquipName(&equip) : equip.Name;
    const std::string quality = EquipQualityDisplayName(equip);
    return quality.empty() ? name : name + "(" + quality + ")";
}

// The quality's enum value is itself the limit, 29 for Common. An unknown quality has none, which
// also rules out upgrading.
std::optional<int> EquipLevelLimit(const Equip& equip) {
    const std::optional<EquipLevelType> quality = QuietQuality(equip);
    if (!quality) return std::nullopt;
    return static_cast<int>(*quality);
}

bool EquipCanUpgrade(const Equip& equip) {
    const std::optional<int> limit = EquipLevelLimit(equip);
    // A Common item can go from level 28 to 29 and then stops; a negative level is refused.
    return limit && equip.Level >= 0 && equip.Level < *limit;
}

std::shared_ptr<engine::Texture> LoadEquipIcon(const Equip& equip) {
    return engine::Resources::Load<engine::Texture>(EquipIconPathShown(equip));
}

std::shared_ptr<engine::Texture> LoadEquipBackground(const Equip& equip) {
    return engine::Resources::Load<engine::Texture>(EquipBackgroundPath(equip));
}

std::shared_ptr<engine::Texture> LoadEmptySlotPicture(bool body) {
    return engine::Resources::Load<engine::Texture>(body ? "Equips/MotorcycleBody_-1" : "Equips/MotorcycleWheel_-1");
}

// Returns the first problem found. The order matters: the catalogue range needs a known kind, and
// the level range a known quality.
std::optional<std::string> EquipProblem(const Equip& equip) {
    if (!QuietType(equip)) return "unknown kind \"" + equip.m_EquipType + "\"";
    if (!InCatalogue(equip)) return "catalogue number " + std::to_string(equip.Identify) + " is not in the catalogue";
    const std::optional<int> limit = EquipLevelLimit(equip);
    if (!limit) return "unknown quality \"" + equip.m_EquipLevelType + "\"";
    // A level equal to the limit is valid here, although it can no longer be upgraded.
    if (equip.Level < 0 || equip.Level > *limit)
        return "level " + std::to_string(equip.Level) + " is outside 0.." + std::to_string(*limit);
    return std::nullopt;
}

void ReportEquipProblems() {
    for (const auto& record : ReadWriteEquipsData::Equips) {
        // Deleted slots carry a negative ID and are skipped, since their other fields no longer
        // describe an owned item.
        if (!record || record->ID < 0) continue;
        const std::optional<std::string> problem = EquipProblem(*record);
        // The insertion fails for a pair already in the set, which is what silences repeats. The
        // test for a problem comes first, so an empty optional is not dereferenced.
        if (!problem || !Reported().emplace(record->ID, *problem).second) continue;
        engine::Log::Warning("Equipment: item ", record->ID, " in ", ReadWriteEquipsData::FilePath, ": ", *problem,
                             "; shown as far as it can be, and kept as stored");
    }
}

void ReportMissingEquipped(int slot, int id) {
    // The slot number is part of the key, so one id missing from two slots is logged for each.
    if (!Reported().emplace(id, "missing from slot " + std::to_string(slot)).second) return;
    engine::Log::Warning("Equipment: slot ", slot, " holds item ", id, ", which is not in ", ReadWriteEquipsData::FilePath,
                         "; the slot shows empty");
}

// After this, problems that still exist are logged again by the next report.
void ResetEquipProblemReports() { Reported().clear(); }

} // namespace game

// What the equipment screens show of an item: its title, picture paths and
// textures, its level limit, and a check for records the screens cannot fully
// show (an unknown kind, catalogue number or quality, a level past its limit).
// Every helper here reads the record quietly: a bad record is logged once per
// run by ReportEquipProblems, not on every redraw.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Texture.h"
#include "game/equipment/Equip.h"

namespace game {

// "Equips/EquipsBackground_" + quality name; Common's for an unknown quality.
std::string EquipBackgroundPath(const Equip& equip);
// The catalogue icon path; the kind's empty-slot picture ("Equips/MotorcycleBody_-1")
// for a number outside the catalogue, and the body's for an unknown kind.
std::string EquipIconPathShown(const Equip& equip);
// Catalogue name + "(" + quality display name + ")"; the stored Name stands in
// for an unknown catalogue number, and an unknown quality shows without brackets.
std::string EquipTitle(const Equip& equip);
// The quality's display name ("普通" ...); empty for an unknown quality.
std::string EquipQualityDisplayName(const Equip& equip);
// The highest level index of the item's quality; nothing for an unknown quality.
std::optional<int> EquipLevelLimit(const Equip& equip);
// True when the level is below its quality's limit (an unknown quality never upgrades).
bool EquipCanUpgrade(const Equip& equip);

// The textures of the item's icon and background (nothing when missing: the loader logs).
std::shared_ptr<engine::Texture> LoadEquipIcon(const Equip& equip);
std::shared_ptr<engine::Texture> LoadEquipBackground(const Equip& equip);
std::shared_ptr<engine::Texture> LoadEmptySlotPicture(bool body);

// What is wrong with the record, or nothing for a sound one.
std::optional<std::string> EquipProblem(const Equip& equip);
// Logs one warning for each bad live record not reported before in this run
// (keyed by id and problem), so a screen may call it on every refresh.
void ReportEquipProblems();
// Logs once per run that slot 0..2 stores an id that matches no live item.
void ReportMissingEquipped(int slot, int id);
// Forgets what was reported (tests).
void ResetEquipProblemReports();

} // namespace game

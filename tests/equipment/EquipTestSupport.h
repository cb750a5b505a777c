// Shared set-up for the equipment suites: a fresh data folder and preference
// store per test, an empty inventory, and helpers that write and read the
// inventory file directly.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "game/equipment/Equip.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "tests/platform/PlatformTestSupport.h"

namespace equip_test {

using game::Equip;
using game::EquipFixedProperty;
using game::EquipLevelType;
using game::ReadWriteEquipsData;

// Builds a catalogue item and then overrides its id, quality and level, so the remaining fields
// keep their catalogue values. Levels count from 0.
inline Equip Item(int id, game::EquipType type = game::EquipType::MotorcycleWheel, int identify = 0,
                  EquipLevelType quality = EquipLevelType::Common, int level = 0) {
    Equip e = type == game::EquipType::MotorcycleBody ? EquipFixedProperty::MotorcycleBody(identify)
                                                      : EquipFixedProperty::MotorcycleWheel(identify);
    e.ID = id;
    e.m_EquipLevelType = std::string(game::EquipLevelTypeName(quality));
    e.Level = level;
    return e;
}

// The inventory list and its file path are static and outlive a test. They are cleared before and
// after, so that no test sees another's items or writes to a folder that is gone.
class InventoryTest : public ::testing::Test {
protected:
    platform_test::TempDir dir;

    void SetUp() override {
        auto app = std::make_unique<engine::FakeAppServices>();
        app->dataPath = dir.Path();
        engine::App::Install(std::move(app));
        engine::Prefs::Install(nullptr);
        ReadWriteEquipsData::Equips.clear();
        ReadWriteEquipsData::FilePath.clear();
    }
    void TearDown() override {
        ReadWriteEquipsData::Equips.clear();
        ReadWriteEquipsData::FilePath.clear();
        engine::Prefs::Install(nullptr);
        engine::App::Install(nullptr);
    }

    std::string Path() const { return (dir / "equipData.json").string(); }

    // A failed assertion here leaves this helper but not the calling test, which runs on with the
    // failure recorded.
    void WriteText(const std::string& text) const { ASSERT_TRUE(engine::Files::WriteAtomic(Path(), text)); }
    // Writes the file without loading it; a test calls Initialize afterwards to bring the items
    // into memory.
    void WriteItems(const std::vector<Equip>& items) const {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const Equip& e : items) array.push_back(e.ToJson());
        WriteText(engine::DumpJson(nlohmann::ordered_json{{"gameData", array}}));
    }
    // Items with ids 0..count-1, wheels and bodies alternating, then loaded.
    void LoadItems(int count) {
        std::vector<Equip> items;
        // LoadItems(4) gives wheel 0, body 1, wheel 2 and body 0, with ids 0 to 3.
        for (int i = 0; i < count; ++i)
            items.push_back(Item(i, i % 2 ? game::EquipType::MotorcycleBody : game::EquipType::MotorcycleWheel, i % 3));
        WriteItems(items);
        ReadWriteEquipsData::Initialize();
    }

    // The marker text stands in for a file that cannot be read, so comparisons fail visibly
    // instead of matching an empty string.
    std::string FileText() const { return engine::Files::ReadAll(Path()).value_or("<missing>"); }
    // Ids in file order, read straight from the file.
    std::vector<int> FileIDs() const {
        // An entry that is no object or has no ID yields -999, keeping its place in the order. A
        // file that does not parse yields an empty list.
        std::vector<int> ids;
        auto tree = engine::ParseOrderedJson(FileText());
        if (tree && tree->contains("gameData"))
            for (const auto& item : (*tree)["gameData"]) ids.push_back(item.is_object() ? item.value("ID", -999) : -999);
        return ids;
    }
    // Reads the list in memory, so comparing it with FileIDs shows whether memory and file agree.
    // Entries must not be null.
    static std::vector<int> ListIDs() {
        std::vector<int> ids;
        for (const auto& e : ReadWriteEquipsData::Equips) ids.push_back(e->ID);
        return ids;
    }
};

} // namespace equip_test

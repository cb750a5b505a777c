// What the screens show of sound and damaged inventory records.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/equipment/EquipShow.h"
#include "tests/equipment/EquipTestSupport.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;
using equip_test::Item;

namespace {

// Problem reports are remembered between calls, so the reset keeps a report made in an earlier
// test from silencing the same one here.
class EquipShowing : public equip_test::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        ResetEquipProblemReports();
    }
};

// Takes the record by value, so the caller's item stays as it was. Kind and quality are set as raw
// text, which lets a test store names that no enum value has, such as "Mythic".
Equip With(Equip e, const char* kind, int identify, const char* quality, int level) {
    e.m_EquipType = kind;
    e.Identify = identify;
    e.m_EquipLevelType = quality;
    e.Level = level;
    return e;
}

TEST_F(EquipShowing, RecordsShowWhatTheyCanAndNameTheirFault) {
    struct Case {
        Equip item;
        const char* icon;
        const char* background;
        const char* title;
        bool canUpgrade;
        const char* problem; // a fragment of the problem text, or null for a sound record
    };
    // Supplies the fields that With leaves alone. Its catalogue number is 6, and rows with an
    // unusable number or kind still expect the title of wheel 6.
    const Equip wheel = Item(5, EquipType::MotorcycleWheel, 6);
    // A number outside the catalogue selects the -1 picture but does not bar upgrading. An unknown
    // quality falls back to the Common background, drops the bracketed suffix and bars upgrading.
    // Level 59 is sound for Epic yet leaves no room to upgrade, while 45 is past the 0..29 of
    // Common and counts as a fault.
    const Case cases[] = {
        {With(wheel, "MotorcycleWheel", 6, "Rare", 3), "Equips/MotorcycleWheel_6", "Equips/EquipsBackground_Rare",
         "追风(稀有)", true, nullptr},
        {With(wheel, "MotorcycleBody", 2, "Epic", 59), "Equips/MotorcycleBody_2", "Equips/EquipsBackground_Epic",
         "辉耀银河(史诗)", false, nullptr},
        {With(wheel, "MotorcycleWheel", 18, "Common", 0), "Equips/MotorcycleWheel_-1",
         "Equips/EquipsBackground_Common", "追风(普通)", true, "catalogue number 18"},
        {With(wheel, "MotorcycleBody", -3, "Legend", 1), "Equips/MotorcycleBody_-1",
         "Equips/EquipsBackground_Legend", "追风(传说)", true, "catalogue number -3"},
        {With(wheel, "MotorcycleWheel", 1, "Mythic", 0), "Equips/MotorcycleWheel_1",
         "Equips/EquipsBackground_Common", "碎岩", false, "unknown quality \"Mythic\""},
        {With(wheel, "MotorcycleWheel", 1, "Common", 45), "Equips/MotorcycleWheel_1",
         "Equips/EquipsBackground_Common", "碎岩(普通)", false, "level 45 is outside 0..29"},
        {With(wheel, "Helmet", 1, "Rare", 0), "Equips/MotorcycleBody_-1", "Equips/EquipsBackground_Rare",
         "追风(稀有)", true, "unknown kind \"Helmet\""},
    };
    for (const Case& c : cases) {
        LogCapture quiet; // nothing here may log on its own
        EXPECT_EQ(EquipIconPathShown(c.item), c.icon) << c.title;
        EXPECT_EQ(EquipBackgroundPath(c.item), c.background) << c.title;
        EXPECT_EQ(EquipTitle(c.item), c.title);
        EXPECT_EQ(EquipCanUpgrade(c.item), c.canUpgrade) << c.title;
        const std::optional<std::string> problem = EquipProblem(c.item);
        if (c.problem) {
            ASSERT_TRUE(problem.has_value()) << c.title;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        } else {
            // The message is evaluated only on failure, when the optional holds a text, so the
            // dereference is valid.
            EXPECT_FALSE(problem.has_value()) << *problem;
        }
        EXPECT_TRUE(quiet.Lines().empty()) << c.title;
    }
}

TEST_F(EquipShowing, EachBadLiveRecordIsReportedOncePerRun) {
    // Item 0 is sound, item 1 has a bad number and item 2 a bad quality. The last record has both
    // faults, but its id of -1 marks it as a placeholder.
    WriteItems({Item(0), With(Item(1), "MotorcycleWheel", 30, "Common", 0), With(Item(2), "MotorcycleBody", 0, "Gold", 0),
                With(Item(-1), "MotorcycleWheel", 99, "Gold", 0)});
    ReadWriteEquipsData::Initialize();
    LogCapture log;
    ReportEquipProblems();
    ReportEquipProblems();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "one line for each of items 1 and 2; none for the placeholder";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "item 1 "));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "item 2 "));

    // A record damaged differently after a change is a new problem.
    ReadWriteEquipsData::Equips[2]->m_EquipLevelType = "Common";
    // Common ends at level 29, so 31 gives item 2 a different fault under the same id. Item 1 is
    // unchanged and stays silent, which takes the count from 2 to 3.
    ReadWriteEquipsData::Equips[2]->Level = 31;
    ReportEquipProblems();
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

} // namespace

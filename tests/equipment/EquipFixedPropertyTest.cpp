/*
 * Checks the item catalogue and the figures derived from it against a table and hand-worked
 * numbers. The factories build an Equip from a kind and a number; names and icon paths are looked
 * up again from those two, while speeds, agility and resistance are computed from the record's
 * quality, level and own values. Further tests cover traits that depend on three items together,
 * and the ordering, copying and quality parsing of a single Equip. Bad input is expected to give
 * empty or zero results, not a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/equipment/EquipFixedProperty.h"
#include "tests/equipment/EquipTestSupport.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;
using equip_test::Item;

namespace {

// Expected values are written out apart from the code under test, so a change to a catalogue entry
// there must be repeated here before the tests pass.
struct CatalogueRow {
    EquipType type;
    int identify;
    const char* name;
    float speedMain, speedMax, agility, resistance;
    bool invincible, excited;
};

// The catalogue as the game documents it.
const CatalogueRow kCatalogue[] = {
    {EquipType::MotorcycleBody, 0, "天火猎鹰", 10, 4, 0.01f, 0.01f, false, false},
    {EquipType::MotorcycleBody, 1, "爆裂星云", 11, 5, 0.01f, 0.01f, false, false},
    {EquipType::MotorcycleBody, 2, "辉耀银河", 10, 4, 0, 0, false, false},
    {EquipType::MotorcycleWheel, 0, "星芒", 5, 3, 0.01f, 0.01f, false, false},
    {EquipType::MotorcycleWheel, 1, "碎岩", 5, 3, 0.01f, 0.01f, false, false},
    {EquipType::MotorcycleWheel, 2, "赤炎", 5, 4, 0.01f, 0.01f, false, false},
    {EquipType::MotorcycleWheel, 3, "心火", 6, 3, 0.01f, 0.01f, false, false},
    {EquipType::MotorcycleWheel, 4, "瞳", 6, 4, 0.01f, 0.01f, false, false},
    {EquipType::MotorcycleWheel, 5, "爆星", 6, 5, 0.01f, 0.01f, false, false},
    {EquipType::MotorcycleWheel, 6, "追风", 7, 4, 0.01f, 0.01f, false, false},
    {EquipType::MotorcycleWheel, 7, "蜘蛛侠", 7, 5, 0.01f, 0.01f, false, false},
    {EquipType::MotorcycleWheel, 8, "影之刃", 7, 6, 0.01f, 0.01f, true, false},
    {EquipType::MotorcycleWheel, 9, "战斧", 8, 5, 0.01f, 0.01f, true, false},
    {EquipType::MotorcycleWheel, 10, "雷霆", 8, 6, 0.01f, 0.01f, true, false},
    {EquipType::MotorcycleWheel, 11, "飞彩色", 8, 7, 0.01f, 0.01f, true, false},
    {EquipType::MotorcycleWheel, 12, "天眼", 9, 6, 0.01f, 0.01f, false, true},
    {EquipType::MotorcycleWheel, 13, "使者", 9, 7, 0.01f, 0.01f, false, true},
    {EquipType::MotorcycleWheel, 14, "流光", 9, 8, 0.01f, 0.01f, false, true},
    {EquipType::MotorcycleWheel, 15, "贵族", 10, 8, 0.01f, 0.01f, false, true},
    {EquipType::MotorcycleWheel, 16, "刀锋", 5, 3, 0, 0, false, false},
    {EquipType::MotorcycleWheel, 17, "旋风", 5, 3, 0, 0, false, false},
};

// Anything but a body is treated as a wheel, which is enough for the two kinds used here.
Equip Make(EquipType type, int identify) {
    return type == EquipType::MotorcycleBody ? EquipFixedProperty::MotorcycleBody(identify)
                                             : EquipFixedProperty::MotorcycleWheel(identify);
}

} // namespace

TEST(EquipFixedProperty, FactoriesMakeEveryCatalogueItemFreshWithItsOwnRow) {
    for (const CatalogueRow& row : kCatalogue) {
        const std::string kind(EquipTypeName(row.type));
        SCOPED_TRACE(kind + " " + std::to_string(row.identify));
        const Equip e = Make(row.type, row.identify);
        EXPECT_EQ(e.ID, 0);
        EXPECT_EQ(e.m_EquipType, kind);
        EXPECT_EQ(e.Name, row.name);
        EXPECT_EQ(e.Identify, row.identify);
        // For wheel 6 the sprite is Equips/MotorcycleWheel_6 and the prefab
        // Equips/prefabMotorcycleWheel_6, with no separator after "prefab".
        EXPECT_EQ(e.sprite_Path, "Equips/" + kind + "_" + std::to_string(row.identify));
        EXPECT_EQ(e.prefeb_Path, "Equips/prefab" + kind + "_" + std::to_string(row.identify));
        EXPECT_EQ(e.Level, 0);
        EXPECT_EQ(e.m_EquipLevelType, "Common");
        EXPECT_EQ(e.SpeedMain, row.speedMain);
        EXPECT_EQ(e.SpeedMax, row.speedMax);
        EXPECT_EQ(e.Agility, row.agility);
        EXPECT_EQ(e.Resistance, row.resistance);
        EXPECT_EQ(e.Invincible, row.invincible);
        EXPECT_EQ(e.Excited, row.excited);
        EXPECT_EQ(EquipFixedProperty::GetEquipName(&e), row.name);
        EXPECT_EQ(EquipFixedProperty::GetEquipIconPath(&e), e.sprite_Path);
    }
    // 3 bodies and 18 wheels make 21 rows. An item added to the catalogue without a row here fails
    // on this line; the loop alone would not notice it.
    EXPECT_EQ(std::size(kCatalogue), size_t(EquipFixedProperty::MotorcycleBodyCount + EquipFixedProperty::MotorcycleWheelCount));
}

TEST(EquipFixedProperty, NumbersOutsideTheCatalogueGetTheBaseRecordAndNoName) {
    struct Case {
        EquipType type;
        int identify;
        // The numbers lie just past the last entry or below zero. The base speeds are 10 and 4 for
        // a body, 5 and 3 for a wheel.
        float speedMain, speedMax;
    } cases[] = {{EquipType::MotorcycleBody, 3, 10, 4}, {EquipType::MotorcycleBody, -1, 10, 4},
                 {EquipType::MotorcycleWheel, 18, 5, 3}, {EquipType::MotorcycleWheel, -7, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identify);
        // Created per case, so that each number has to cause its own warning.
        LogCapture log;
        const Equip e = Make(c.type, c.identify);
        EXPECT_EQ(e.Name, "");
        EXPECT_EQ(e.SpeedMain, c.speedMain);
        EXPECT_EQ(e.SpeedMax, c.speedMax);
        EXPECT_EQ(e.Agility, 0);
        EXPECT_FALSE(e.Invincible || e.Excited);
        EXPECT_EQ(EquipFixedProperty::GetEquipName(&e), "");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "catalogue"));
    }
}

TEST(EquipFixedProperty, NameAndIconComeFromKindAndNumberNotFromStoredFields) {
    Equip e = EquipFixedProperty::MotorcycleWheel(6);
    e.Name = "renamed";
    e.sprite_Path = "elsewhere";
    EXPECT_EQ(EquipFixedProperty::GetEquipName(&e), "追风");
    EXPECT_EQ(EquipFixedProperty::GetEquipIconPath(&e), "Equips/MotorcycleWheel_6");

    LogCapture log;
    e.m_EquipType = "motorcyclewheel"; // names are case-sensitive
    // Once the kind cannot be parsed, the number alone does not lead to a name or path, and the
    // stored "renamed" and "elsewhere" are not used as a fallback.
    EXPECT_EQ(EquipFixedProperty::GetEquipName(&e), "");
    EXPECT_EQ(EquipFixedProperty::GetEquipIconPath(&e), "");
    EXPECT_EQ(e.GetEquipType(), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "motorcyclewheel"));
    EXPECT_EQ(EquipFixedProperty::GetEquipName(nullptr), "");
}

TEST(EquipFixedProperty, DerivedStatisticsFollowQualityAndLevel) {
    struct Case {
        const char* what;
        Equip item;
        float cruise, top, agility;
    };
    // At level 20 the level bonus of 4 would lift -2 to 2, yet the expected speed is 0: a
    // SpeedMain of zero or less rules out any speed before the bonus counts.
    Equip negative = Item(0, EquipType::MotorcycleWheel, 3, EquipLevelType::Epic, 20);
    negative.SpeedMain = -2;
    Equip zero = Item(0, EquipType::MotorcycleBody, 2, EquipLevelType::Legend, 5);
    zero.SpeedMain = 0;
    Equip unknownQuality = Item(0, EquipType::MotorcycleBody, 1, EquipLevelType::Common, 4);
    unknownQuality.m_EquipLevelType = "Mythic";
    // The expected numbers follow three formulas, each multiplied by 1 for Common, 1.1 for Rare,
    // 1.2 for Legend or 1.3 for Epic: cruise is SpeedMain + 0.2 x Level, top is SpeedMain + 0.15 x
    // Level, and agility and resistance are both Identify + Level. For Legend wheel 7 at level 3
    // that is 7 + 0.6 = 7.6, 7 + 0.45 = 7.45 and 7 + 3 = 10, each times 1.2. The stored SpeedMax,
    // Agility and Resistance do not enter into them.
    const Case cases[] = {
        {"common body 0, level 0", Item(0, EquipType::MotorcycleBody, 0), 10, 10, 0},
        {"rare body 0, level 10", Item(0, EquipType::MotorcycleBody, 0, EquipLevelType::Rare, 10), 1.1f * 12, 1.1f * 11.5f, 1.1f * 10},
        {"legend wheel 7, level 3", Item(0, EquipType::MotorcycleWheel, 7, EquipLevelType::Legend, 3), 1.2f * 7.6f, 1.2f * 7.45f, 1.2f * 10},
        {"epic wheel 15, top level", Item(0, EquipType::MotorcycleWheel, 15, EquipLevelType::Epic, 59), 1.3f * 21.8f, 1.3f * 18.85f, 1.3f * 74},
        {"speed 0 shows no speed at any level", zero, 0, 0, 1.2f * 7},
        {"negative speed shows no speed", negative, 0, 0, 1.3f * 23},
        {"unknown quality counts as Common", unknownQuality, 11.8f, 11.6f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(EquipFixedProperty::GetCruiseSpeed(&c.item), c.cruise);
        EXPECT_FLOAT_EQ(EquipFixedProperty::GetMaxSpeed(&c.item), c.top);
        EXPECT_FLOAT_EQ(EquipFixedProperty::GetAgility(&c.item), c.agility);
        EXPECT_FLOAT_EQ(EquipFixedProperty::GetResistance(&c.item), c.agility);
    }
    // The shown figure: 3.6 x speed in single precision, truncated (13.2 -> 47).
    EXPECT_EQ(static_cast<int>(EquipFixedProperty::GetCruiseSpeed(&cases[1].item) * 3.6f), 47);
    // A missing item counts as 0, whether it comes as a null pointer or as an empty shared_ptr.
    EXPECT_EQ(EquipFixedProperty::GetCruiseSpeed(nullptr), 0);
    EXPECT_EQ(EquipFixedProperty::GetMaxSpeed(std::shared_ptr<Equip>()), 0);
    EXPECT_EQ(EquipFixedProperty::GetAgility(nullptr), 0);
}

TEST(EquipFixedProperty, TraitsNeedAllThreeItemsAndOneCarrier) {
    const Equip plain = EquipFixedProperty::MotorcycleWheel(0);
    const Equip shield = EquipFixedProperty::MotorcycleWheel(8); // invincible
    const Equip rage = EquipFixedProperty::MotorcycleWheel(12);  // berserk
    const Equip body = EquipFixedProperty::MotorcycleBody(0);
    struct Case {
        // Pointers, so that null can stand for an empty slot. In the last two rows a carrier is
        // present but one item is missing, and neither trait applies.
        const Equip *a, *b, *c;
        bool invincible, excited;
    } cases[] = {
        {&plain, &body, &plain, false, false}, {&shield, &body, &plain, true, false},
        {&plain, &body, &rage, false, true},   {&shield, &body, &rage, true, true},
        {&shield, &body, nullptr, false, false}, {nullptr, &body, &rage, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EquipFixedProperty::GetInvincible(c.a, c.b, c.c), c.invincible);
        EXPECT_EQ(EquipFixedProperty::GetExcited(c.a, c.b, c.c), c.excited);
    }
}

TEST(Equip, CompareToPutsBestQualityThenHighestLevelFirst) {
    using Q = EquipLevelType;
    // 0 means equal rank, not the same item: id, kind and number differ here but play no part.
    EXPECT_EQ(Item(0, EquipType::MotorcycleWheel, 0, Q::Rare, 5).CompareTo(Item(1, EquipType::MotorcycleBody, 2, Q::Rare, 5)), 0);
    EXPECT_EQ(Item(0, EquipType::MotorcycleWheel, 0, Q::Rare, 0).CompareTo(Item(1, EquipType::MotorcycleWheel, 0, Q::Common, 29)), -1);
    EXPECT_EQ(Item(0, EquipType::MotorcycleWheel, 0, Q::Legend, 3).CompareTo(Item(1, EquipType::MotorcycleWheel, 0, Q::Legend, 29)), 1);

    std::vector<Equip> items{Item(1, EquipType::MotorcycleWheel, 0, Q::Legend, 3), Item(2, EquipType::MotorcycleWheel, 0, Q::Epic, 0),
                             Item(3, EquipType::MotorcycleWheel, 0, Q::Legend, 29), Item(4, EquipType::MotorcycleWheel, 0, Q::Common, 0)};
    // Testing for less than 0 gives std::sort the strict order it needs: two items of equal rank
    // compare false both ways.
    std::sort(items.begin(), items.end(), [](const Equip& a, const Equip& b) { return a.CompareTo(b) < 0; });
    std::vector<int> order;
    for (const Equip& e : items) order.push_back(e.ID);
    // Epic ranks above Legend, so item 2 leads even at level 0; the two Legend items go by level,
    // 29 before 3; Common comes last.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 4}));
}

TEST(Equip, ProjectCopiesEveryFieldAndStaysDetached) {
    Equip e = Item(42, EquipType::MotorcycleWheel, 11, EquipLevelType::Legend, 17);
    Equip copy = e.Project();
    EXPECT_EQ(copy, e);
    // One plain number and one string are changed, to show that neither is shared with the source.
    copy.Level = 1;
    copy.Name += "!";
    EXPECT_EQ(e.Level, 17);
    EXPECT_EQ(e.Name, "飞彩色");
}

TEST(Equip, GetEquipLevelTypeParsesTheExactNameOnly) {
    Equip e;
    for (EquipLevelType q : kEquipLevelTypes) {
        e.m_EquipLevelType = std::string(EquipLevelTypeName(q));
        EXPECT_EQ(e.GetEquipLevelType(), q);
    }
    LogCapture log;
    // Empty, wrong case, a trailing space and digits: none is trimmed, folded or converted, and
    // each logs one error.
    for (const char* bad : {"", "rare", "Rare ", "39"}) {
        e.m_EquipLevelType = bad;
        EXPECT_EQ(e.GetEquipLevelType(), std::nullopt) << bad;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

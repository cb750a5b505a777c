/*
 * Exercises the saved inventory by loading, changing and reloading a JSON file in a temporary
 * folder, then comparing the file's text, the ids in it and the list in memory. A typical test
 * writes a file, calls Initialize to load it, makes one change and expects file and list to agree.
 * A deleted record stays in place under a negative id until an addition takes it over, and many
 * expected id lists below rest on that. The list, its path and the box counters in Prefs are
 * shared static state, so a test sets what it needs before it acts. Failed writes are provoked in
 * forked children.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/equipment/EquipData.h"
#include "tests/equipment/EquipTestSupport.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;
using equip_test::Item;

namespace {

// Names the suite and adds nothing: dir, the folder that holds the inventory file, and the helpers
// the tests call without a prefix come from the base fixture.
class Inventory : public equip_test::InventoryTest {};

// Lists bare names, without descending into subfolders. The order of a directory iterator is
// unspecified, so callers compare either the count or a folder with a single entry.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

TEST_F(Inventory, FirstStartWritesTheDefaultDataAndEquipsItsFirstThreeItems) {
    // The fixture has to start without a file, or the checks below would describe a reload instead
    // of a first start.
    ASSERT_FALSE(std::filesystem::exists(Path()));
    ReadWriteEquipsData::Initialize();

    EXPECT_EQ(ReadWriteEquipsData::FilePath, engine::App::PersistentDataPath().string() + "/equipData.json");
    EXPECT_EQ(FileText(), engine::Resources::LoadText("EquipDefaultData").value_or("<no asset>"));
    ASSERT_GE(ReadWriteEquipsData::Equips.size(), 3u);

    // Slots refer to items by id, not by position: 0 is the back wheel, 1 the body and 2 the front
    // wheel.
    EXPECT_EQ(EquipData::EquipBackWheelID(), 0);
    EXPECT_EQ(EquipData::EquipBodyID(), 1);
    EXPECT_EQ(EquipData::EquipFrontWheelID(), 2);
    const auto back = EquipData::EquipBackWheel(), body = EquipData::EquipBody(), front = EquipData::EquipFrontWheel();
    ASSERT_TRUE(back && body && front);
    EXPECT_EQ(back->GetEquipType(), EquipType::MotorcycleWheel);
    EXPECT_EQ(body->GetEquipType(), EquipType::MotorcycleBody);
    EXPECT_EQ(front->GetEquipType(), EquipType::MotorcycleWheel);
    EXPECT_TRUE(EquipData::IsInUse(1));

    // Every default item is a clean catalogue item with a unique id.
    std::set<int> ids;
    for (const auto& e : ReadWriteEquipsData::Equips) {
        SCOPED_TRACE(e->ID);
        // Rebuilds the item from its type and Identify alone, then compares whole records, so a
        // default entry with a raised level or a field that differs from the catalogue fails. The
        // id is copied over first because the catalogue does not supply it.
        Equip fresh = e->GetEquipType() == EquipType::MotorcycleBody ? EquipFixedProperty::MotorcycleBody(e->Identify)
                                                                      : EquipFixedProperty::MotorcycleWheel(e->Identify);
        fresh.ID = e->ID;
        EXPECT_EQ(*e, fresh);
        // insert reports false in second when the id was already there, which exposes a duplicate.
        EXPECT_TRUE(ids.insert(e->ID).second);
    }
}

TEST_F(Inventory, ARestartReadsBackWhatTheLastRunWrote) {
    ReadWriteEquipsData::Initialize();
    Equip bought = Item(0, EquipType::MotorcycleWheel, 14, EquipLevelType::Legend, 12);
    // The inventory picks the id and returns it; the caller's object keeps its own, which is why
    // bought.ID is set by hand before the final comparison.
    const int id = ReadWriteEquipsData::AddeEquipDataWhithUpdat(bought);
    // Deleting after the addition leaves a placeholder in the file, so the reload has to bring
    // back a negative id as well as real items.
    ReadWriteEquipsData::DeleteEquipDataWhithUpdat(2);
    EquipData::SetEquip(2, id);
    const std::vector<int> before = ListIDs();

    // Emptying the static list and path imitates a new process: what Initialize restores can then
    // come from the file alone. The worn slots are not touched, so they have to survive on their
    // own.
    ReadWriteEquipsData::Equips.clear();
    ReadWriteEquipsData::FilePath.clear();
    ReadWriteEquipsData::Initialize();

    EXPECT_EQ(ListIDs(), before);
    const auto front = EquipData::EquipFrontWheel();
    ASSERT_TRUE(front);
    bought.ID = id;
    EXPECT_EQ(*front, bought);
}

TEST_F(Inventory, DeletingLeavesAPlaceholderThatTheNextAdditionTakesOver) {
    LoadItems(10);
    ReadWriteEquipsData::DeleteEquipDataWhithUpdat(7);
    // The record keeps its position and its id becomes negative, so the items behind it do not
    // move.
    EXPECT_EQ(ListIDs(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, -1, 8, 9}));
    EXPECT_EQ(FileIDs(), ListIDs());
    // The copy leaves placeholders out: ten records, nine items.
    EXPECT_EQ(ReadWriteEquipsData::GetEquipsDataCopy().size(), 9u);
    // A placeholder still carries an item type, so code that walks Equips has to look at the id to
    // tell it from a real item.
    EXPECT_EQ(ReadWriteEquipsData::Equips[7]->m_EquipType, "MotorcycleBody");
    EXPECT_EQ(ReadWriteEquipsData::GetEquipsFreezeID(), -1);

    // The new id is one above the highest, 9 + 1 = 10, and the record lands in the placeholder's
    // position. The deleted id 7 is not handed out again here, so a stale reference to it would
    // not find the new item.
    EXPECT_EQ(ReadWriteEquipsData::AddeEquipDataWhithUpdat(Item(0)), 10);
    EXPECT_EQ(FileIDs(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10, 8, 9}));
    // With no placeholder left the result is the largest int, which means "append at the end".
    EXPECT_EQ(ReadWriteEquipsData::GetEquipsFreezeID(), std::numeric_limits<int>::max());

    // Successive deletions get distinct negative ids: 3 becomes -1 and 5 becomes -2.
    ReadWriteEquipsData::DeleteEquipDataWhithUpdat(3);
    ReadWriteEquipsData::DeleteEquipDataWhithUpdat(5);
    EXPECT_EQ(FileIDs(), (std::vector<int>{0, 1, 2, -1, 4, -2, 6, 10, 8, 9}));
    // The most recent placeholder, -2, is filled first, then -1; once both are gone, item 13 is
    // appended.
    EXPECT_EQ(ReadWriteEquipsData::AddeEquipDataWhithUpdat(Item(0)), 11);
    EXPECT_EQ(FileIDs(), (std::vector<int>{0, 1, 2, -1, 4, 11, 6, 10, 8, 9}));
    EXPECT_EQ(ReadWriteEquipsData::AddeEquipDataWhithUpdat(Item(0)), 12);
    EXPECT_EQ(ReadWriteEquipsData::AddeEquipDataWhithUpdat(Item(0)), 13);
    EXPECT_EQ(FileIDs(), (std::vector<int>{0, 1, 2, 12, 4, 11, 6, 10, 8, 9, 13}));
}

// Rows give the ids in the file, then the expected highest, lowest and freeze id, and the id the
// next addition receives. An empty list returns the extreme ints as its bounds, yet numbering
// still starts at 0. In the second row the freeze id is -1 although the lowest is -3, so the two
// are not interchangeable. With -2 and -1 the highest is -1, and the next id is -1 + 1 = 0.
TEST_F(Inventory, IdBoundsOfTheList) {
    struct Case {
        std::vector<int> ids;
        int max, min, freeze, next;
    } cases[] = {
        {{}, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0},
        {{4, -1, 9, -3}, 9, -3, -1, 10},
        {{-2, -1}, -1, -2, -2, 0},
        // Only a damaged file gets here: the next id cannot overflow, it takes a free one.
        {{0, std::numeric_limits<int>::max(), 1}, std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::max(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        std::vector<Equip> items;
        for (int id : c.ids) items.push_back(Item(id));
        WriteItems(items);
        // Initialize replaces the list left by the previous row, so each row starts from its own
        // file.
        ReadWriteEquipsData::Initialize();
        EXPECT_EQ(ReadWriteEquipsData::GetEquipsMaxID(), c.max);
        EXPECT_EQ(ReadWriteEquipsData::GetEquipsMinID(), c.min);
        EXPECT_EQ(ReadWriteEquipsData::GetEquipsFreezeID(), c.freeze);
        LogCapture quiet;
        // Runs last because the addition changes the list that the three bounds are read from.
        EXPECT_EQ(ReadWriteEquipsData::AddeEquipDataWhithUpdat(Item(0)), c.next);
    }
}

TEST_F(Inventory, UpdatesGoToTheRecordWithTheSameIdAndOldRecordsStayDetached) {
    LoadItems(4);
    // Held across the update on purpose, to show what happens to a pointer obtained earlier.
    const auto held = ReadWriteEquipsData::GetEquipDataByID(2);
    ASSERT_TRUE(held);
    Equip upgraded = *ReadWriteEquipsData::GetEquipDataCopyByID(2);
    upgraded.Level = 9;
    // The target is found by the ID inside the passed record, so a copy must keep its ID while
    // other fields are edited. The list is reloaded afterwards, so callers have to look the item
    // up again to see the new level.
    ReadWriteEquipsData::UpdateEquipDataWhithUpdat(upgraded);

    EXPECT_EQ(ReadWriteEquipsData::GetEquipDataByID(2)->Level, 9);
    EXPECT_EQ(held->Level, 0); // the list was reloaded; what was held is a detached copy
    EXPECT_EQ(FileIDs(), (std::vector<int>{0, 1, 2, 3}));

    // A copy is the caller's own.
    ReadWriteEquipsData::GetEquipDataCopyByID(1)->Level = 5;
    EXPECT_EQ(ReadWriteEquipsData::GetEquipDataByID(1)->Level, 0);
}

TEST_F(Inventory, MissingOrDuplicatedIdsAreWarnedAboutAndWriteNothing) {
    // Id 1 appears twice. A lookup requires exactly one match, so a duplicate is refused just like
    // an absent id, instead of one of the two being picked.
    WriteItems({Item(0), Item(1), Item(1), Item(2)});
    ReadWriteEquipsData::Initialize();
    const std::string before = FileText();
    struct Case {
        int id;
        const char* failure;
    } cases[] = {{7, "no matching element"}, {1, "more than one matching element"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        LogCapture log;
        EXPECT_EQ(ReadWriteEquipsData::GetEquipDataByID(c.id), nullptr);
        EXPECT_EQ(ReadWriteEquipsData::GetEquipDataCopyByID(c.id), nullptr);
        // Neither the update nor the deletion may touch the file, since there is no single record
        // they could mean.
        ReadWriteEquipsData::UpdateEquipDataWhithUpdat(Item(c.id, EquipType::MotorcycleBody, 2));
        ReadWriteEquipsData::DeleteEquipDataWhithUpdat(c.id);
        EXPECT_EQ(FileText(), before);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Elements of Equips dont find ID:" + std::to_string(c.id) + "\n"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.failure));
    }
}

// Expected order is Epic, Legend, Rare, Common, and level decides within a quality: the Epic wheel
// at level 0 comes before the Legend wheel at level 29, which comes before the Legend body at
// level 3.
TEST_F(Inventory, SortingRewritesTheFileInScoreOrderAndKeepsEveryId) {
    using Q = EquipLevelType;
    WriteItems({Item(0, EquipType::MotorcycleWheel, 0, Q::Common, 4), Item(1, EquipType::MotorcycleBody, 0, Q::Legend, 3),
                Item(-1, EquipType::MotorcycleBody, 0), Item(2, EquipType::MotorcycleWheel, 5, Q::Epic, 0),
                Item(3, EquipType::MotorcycleWheel, 9, Q::Legend, 29), Item(4, EquipType::MotorcycleBody, 2, Q::Rare, 0)});
    ReadWriteEquipsData::Initialize();
    // Worn ids are set before the sort so that the lookups afterwards prove that slots follow the
    // id and not the position: item 2 moves from fourth place to first and is still the back
    // wheel.
    EquipData::SetEquip(0, 2);
    EquipData::SetEquip(1, 1);
    EquipData::SetEquip(2, 0);

    ReadWriteEquipsData::SortEquips();

    // The placeholder sorts as a Common item at level 0.
    EXPECT_EQ(FileIDs(), (std::vector<int>{2, 3, 1, 4, 0, -1}));
    EXPECT_EQ(ListIDs(), FileIDs());
    EXPECT_EQ(EquipData::EquipBackWheel()->Identify, 5);
    EXPECT_EQ(EquipData::EquipBody()->Level, 3);
    EXPECT_EQ(EquipData::EquipFrontWheel()->Level, 4);
    // A leftover temporary file would mean a torn write.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"equipData.json"});
}

// The kind of box decides how often the counter moves and how its new value maps to a quality.
// Kind 0 counts three times and keeps the best result, kinds 2, 3 and 4 count once, and the
// remaining kinds listed here give Common without counting. Kinds 2 to 4 advance the counter whose
// key ends in 0, not one of their own.
TEST_F(Inventory, BoxQualityFollowsTheSharedCounter) {
    using Q = EquipLevelType;
    struct Case {
        // The counter's value before the draw. It is raised first and judged afterwards: kind 4
        // with 2 stored is decided by 3.
        int kind, stored;
        Q quality;
        int after; // the counter once the box is drawn
    } cases[] = {
        {0, 4, Q::Rare, 7},      // counts 5, 6, 7
        {0, 17, Q::Legend, 20},  // the second count, 19, is divisible by 19
        {0, 74, Q::Legend, 77},  // 75 gives Rare, then 76 gives Legend, which wins
        {0, 68, Q::Legend, 71},  // third count 71
        {0, 0, Q::Common, 3},
        {1, 10, Q::Common, 10},  // counter untouched
        {2, 0, Q::Rare, 1},      // 1 mod 3 = 1
        {2, 1, Q::Common, 2},
        {3, 3, Q::Legend, 4},
        {3, 4, Q::Rare, 5},
        {4, 2, Q::Epic, 3},
        {4, 3, Q::Legend, 4},
        {5, 8, Q::Common, 8},
        {-1, 8, Q::Common, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", counter " + std::to_string(c.stored));
        // Set for each row, because the previous draw may have moved the counter.
        engine::Prefs::SetInt("AdvertisingBoxClickCount0", c.stored);
        LogCapture quiet; // the chime clip is not loaded here
        const Equip item = ReadWriteEquipsData::AddeRangeEquipWhithUpdat(c.kind);
        EXPECT_EQ(item.GetEquipLevelType(), c.quality);
        EXPECT_EQ(item.Level, 0);
        EXPECT_EQ(engine::Prefs::GetInt("AdvertisingBoxClickCount0"), c.after);
    }
    // Consecutive kind-4 boxes: Epic, then Legend.
    engine::Prefs::SetInt("AdvertisingBoxClickCount0", 2);
    LogCapture quiet;
    EXPECT_EQ(ReadWriteEquipsData::AddeRangeEquipWhithUpdat(4).m_EquipLevelType, "Epic");
    EXPECT_EQ(ReadWriteEquipsData::AddeRangeEquipWhithUpdat(4).m_EquipLevelType, "Legend");
}

// The call raises the counter for its kind and returns the new value, so the first result is 1.
// The kind's number is the end of the Prefs key.
TEST_F(Inventory, BoxCountersAreKeptPerKind) {
    EXPECT_EQ(ReadWriteEquipsData::EuipPointClickCount(0), 1);
    EXPECT_EQ(ReadWriteEquipsData::EuipPointClickCount(0), 2);
    EXPECT_EQ(ReadWriteEquipsData::EuipPointClickCount(3), 1);
    EXPECT_EQ(engine::Prefs::GetInt("AdvertisingBoxClickCount0"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("AdvertisingBoxClickCount3"), 1);
    engine::Prefs::SetInt("AdvertisingBoxClickCount0", std::numeric_limits<int>::max());
    // At the largest int the count starts over at 1, since adding one would overflow.
    EXPECT_EQ(ReadWriteEquipsData::EuipPointClickCount(0), 1);
}

TEST_F(Inventory, BoxesDrawEveryBodyAndWheelRepeatablyAndAddNothing) {
    LoadItems(3);
    LogCapture quiet;
    // Seeding inside the lambda makes both runs draw the same sequence. Kind 1 suits this because
    // it leaves the box counter alone, so the second run starts from the same state as the first.
    auto draw = [] {
        std::vector<std::pair<std::string, int>> drawn;
        engine::Random::Seed(2024);
        for (int i = 0; i < 400; ++i) {
            const Equip e = ReadWriteEquipsData::AddeRangeEquipWhithUpdat(1);
            drawn.emplace_back(e.m_EquipType, e.Identify);
        }
        return drawn;
    };
    const auto first = draw();
    EXPECT_EQ(draw(), first);

    std::set<int> bodies, wheels;
    for (const auto& [type, identify] : first) {
        const Equip fresh = type == "MotorcycleBody" ? EquipFixedProperty::MotorcycleBody(identify)
                                                     : EquipFixedProperty::MotorcycleWheel(identify);
        // An Identify outside the catalogue would show up here as an item without a name.
        ASSERT_FALSE(fresh.Name.empty()) << type << " " << identify;
        (type == "MotorcycleBody" ? bodies : wheels).insert(identify);
    }
    // The fixed seed makes this coverage repeatable: 400 draws have to reach all 3 bodies and all
    // 18 wheels. Changing the seed, the count or the order of random calls may need another look
    // at these numbers.
    EXPECT_EQ(bodies.size(), 3u);
    EXPECT_EQ(wheels.size(), 18u);
    // A draw returns the item without storing it; adding it to the inventory is a separate step
    // for the caller.
    EXPECT_EQ(ListIDs(), (std::vector<int>{0, 1, 2}));
}

// The player's file is evidence, not scrap: it is kept byte for byte beside the
// inventory, and the game starts again from the default one so there is a bike to race.
TEST_F(Inventory, ADamagedFileIsKeptAsACopyAndTheDefaultInventoryTakesOver) {
    // The texts fail at different depths: some do not parse at all, others are valid JSON of the
    // wrong shape. An empty file counts as damaged, unlike an absent one, which is an ordinary
    // first start.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"not JSON", "gameData: none"},
        {"cut off", R"({"gameData":[{"ID":0,"m_EquipType":"Motorcyc)"},
        {"broken UTF-8", "{\"gameData\":[{\"ID\":0,\"Name\":\"\xff\xfe\"}]}"},
        {"an array at the top", "[]"},
        {"no gameData key", R"({"items":[{"ID":0}]})"},
        {"gameData not an array", R"({"gameData":{"ID":0}})"},
    };
    const std::string defaults = engine::Resources::LoadText("EquipDefaultData").value_or("<no asset>");
    const std::string copy = Path() + ReadWriteEquipsData::kDamagedSuffix + "1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the copy of the previous row frees number 1, so each row checks its own text
        // under the same name.
        std::filesystem::remove(copy);
        WriteText(c.text);
        // Id 57 belongs to no default item. Recovery therefore has to reset the worn slots too, or
        // the lookup of the body below would return null.
        EquipData::SetEquip(EquipData::kBodySlot, 57); // an item of the lost inventory
        LogCapture log;
        ReadWriteEquipsData::Initialize();

        EXPECT_EQ(engine::Files::ReadAll(copy), c.text);
        EXPECT_EQ(FileText(), defaults);
        EXPECT_GE(ReadWriteEquipsData::Equips.size(), 3u);
        const auto body = EquipData::EquipBody();
        ASSERT_NE(body, nullptr) << "no bike to race";
        EXPECT_EQ(body->GetEquipType(), EquipType::MotorcycleBody);
        // A single error line has to carry both facts, that the file was damaged and where the
        // copy went.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "said once";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "was damaged"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, copy));

        // The recovered file is a sound one: the next launch has nothing to say.
        LogCapture next;
        ReadWriteEquipsData::Initialize();
        EXPECT_EQ(next.Count(LogLevel::Error), 0u);
        // The second launch must not make another copy of a file that is now sound.
        EXPECT_EQ(FolderEntries(dir.Path()).size(), 2u) << "one copy, one inventory";
    }
}

TEST_F(Inventory, DamagedCopiesAreNumberedAndBoundedAndNotRepeated) {
    const int bound = ReadWriteEquipsData::kMaxDamagedCopies;
    auto copy = [&](int n) { return Path() + ReadWriteEquipsData::kDamagedSuffix + std::to_string(n); };
    // Two more damages than there are numbers. If the bound were 5, copies 1 to 4 would keep
    // damages 1 to 4, while copy 5 would be written by damage 5 and then replaced by 6 and 7.
    for (int i = 1; i <= bound + 2; ++i) {
        WriteText("damage " + std::to_string(i));
        ReadWriteEquipsData::Initialize();
    }
    // The oldest stay (the first damage is the one that held the player's items); the newest takes the last number.
    for (int n = 1; n < bound; ++n) EXPECT_EQ(engine::Files::ReadAll(copy(n)), "damage " + std::to_string(n));
    EXPECT_EQ(engine::Files::ReadAll(copy(bound)), "damage " + std::to_string(bound + 2));
    EXPECT_FALSE(std::filesystem::exists(copy(bound + 1)));

    // The same damage again is already kept.
    WriteText("damage 2");
    ReadWriteEquipsData::Initialize();
    // The bound's worth of copies plus the inventory itself. The check needs a bound above 2, so
    // that copy 2 still holds the text "damage 2" and can be recognised.
    EXPECT_EQ(FolderEntries(dir.Path()).size(), static_cast<size_t>(bound) + 1);
}

// The speedometer looks its items up every frame: a missing one is said once,
// until the inventory changes, not three times a frame.
TEST_F(Inventory, ARepeatedFailedLookUpIsLoggedOnce) {
    ReadWriteEquipsData::Initialize();
    // No item has id 57, so each lookup of the body fails.
    EquipData::SetEquip(EquipData::kBodySlot, 57);
    LogCapture log;
    for (int frame = 0; frame < 100; ++frame) EXPECT_EQ(EquipData::EquipBody(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    // Any change to the inventory could have supplied the item, so the addition clears the memory
    // of the failed lookup and the next failure is reported again.
    ReadWriteEquipsData::AddeEquipDataWhithUpdat(Item(0));
    EXPECT_EQ(EquipData::EquipBody(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "a changed inventory may say it again";
}

TEST_F(Inventory, AnUnreadableFileIsAnExceptionAndCannotLoad) {
    // The path exists but cannot be read as a file. That is handled apart from damaged content:
    // the list stays empty, the default inventory does not take over, and what is at the path is
    // left as it was.
    std::filesystem::create_directories(Path()); // a folder where the file should be
    LogCapture log;
    ReadWriteEquipsData::Initialize();
    EXPECT_TRUE(ReadWriteEquipsData::Equips.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception loading " + Path() + " data! "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot load " + Path() + " data!"));
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

TEST_F(Inventory, ANonItemElementKeepsItsPlaceAsAReusableSlot) {
    WriteText(R"({"gameData":[{"ID":0,"m_EquipType":"MotorcycleWheel","Identify":3},"junk",{"ID":1,"m_EquipType":"MotorcycleBody"}]})");
    LogCapture log;
    ReadWriteEquipsData::Initialize();
    // The unreadable element becomes a placeholder with id -1 instead of being dropped, so the
    // item behind it keeps its position.
    EXPECT_EQ(ListIDs(), (std::vector<int>{0, -1, 1}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "gameData[1]"));

    // The highest id is 1, so the addition gets 2 and lands in the middle, where the placeholder
    // was.
    EXPECT_EQ(ReadWriteEquipsData::AddeEquipDataWhithUpdat(Item(0, EquipType::MotorcycleWheel, 9)), 2);
    EXPECT_EQ(FileIDs(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(ReadWriteEquipsData::GetEquipDataByID(0)->Identify, 3);
}

TEST_F(Inventory, NoFileAndNoDefaultDataLeavesTheInventoryEmpty) {
    platform_test::TempDir emptyAssets;
    // The asset root is shared by the whole process. It is put back right after Initialize, before
    // the checks, so later tests find the real assets.
    const auto root = engine::Resources::AssetRoot();
    engine::Resources::SetAssetRoot(emptyAssets.Path());
    LogCapture log;
    ReadWriteEquipsData::Initialize();
    engine::Resources::SetAssetRoot(root);

    // Without default data no file is created, so a later start with the assets in place is again
    // a first start.
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_TRUE(ReadWriteEquipsData::Equips.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "EquipDefaultData"));
}

// A write cut off half way (a full disk, here a file size limit) must leave the
// old inventory in place. Run in a child: the limit is process-wide.
TEST_F(Inventory, AWriteThatCannotLandKeepsTheOldFile) {
    LoadItems(5);
    const std::string before = FileText();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code and leaves with _exit, which skips destructors and
    // exit handlers; the fixture's cleanup and gtest's own reporting therefore run in the parent
    // alone.
    if (child == 0) {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error, and that is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        // The old file has exactly this size, so the version with one more item is cut off near
        // its end.
        const rlim_t limit = before.size(); // the grown file no longer fits
        rlimit cap{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        LogCapture quiet;
        const int id = ReadWriteEquipsData::AddeEquipDataWhithUpdat(Item(0, EquipType::MotorcycleBody, 1));
        // The list in memory must roll back as well, or it would show an item that the file does
        // not have.
        const bool listKept = ListIDs() == std::vector<int>{0, 1, 2, 3, 4};
        ::_exit(id == -1 && listKept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit, so a crashed child is reported as
    // such here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off write was reported as an addition";
    EXPECT_EQ(FileText(), before);
    // A partly written temporary file must not stay behind either.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"equipData.json"});
}

// The expected text is not written by hand: the three separate calls produce it first, then the
// same start file is merged in one call and the two results are compared byte for byte.
TEST_F(Inventory, AMergeWritesWhatTheUpdateAndTwoDeletionsWouldInOneWrite) {
    struct Case {
        const char* name;
        // An earlier deletion means that a negative id is already taken, so the merge has to
        // continue the numbering instead of starting at -1.
        int firstDeleted; // an earlier deletion, or -1 for none
    };
    for (const Case c : {Case{"no placeholder yet", -1}, Case{"after an earlier deletion", 4}}) {
        LoadItems(8);
        if (c.firstDeleted >= 0) ReadWriteEquipsData::DeleteEquipDataWhithUpdat(c.firstDeleted);
        const std::string start = FileText();
        Equip promoted = *ReadWriteEquipsData::GetEquipDataCopyByID(1);
        promoted.m_EquipLevelType = "Rare";
        promoted.Level = 12;

        ASSERT_TRUE(ReadWriteEquipsData::UpdateEquipDataWhithUpdat(promoted)) << c.name;
        ASSERT_TRUE(ReadWriteEquipsData::DeleteEquipDataWhithUpdat(3)) << c.name;
        // The order of the deletions matters: 3 is given its negative id before 5, and the merge
        // has to number its two partners in the order of its arguments.
        ASSERT_TRUE(ReadWriteEquipsData::DeleteEquipDataWhithUpdat(5)) << c.name;
        const std::string stepByStep = FileText();

        // Puts the file back to its state before the three calls; Initialize then reloads the list
        // from it, so the merge does not start from already changed records.
        WriteText(start);
        ReadWriteEquipsData::Initialize();
        ASSERT_TRUE(ReadWriteEquipsData::MergeEquipsWhithUpdat(promoted, 3, 5)) << c.name;
        EXPECT_EQ(FileText(), stepByStep) << c.name;
        EXPECT_EQ(FileIDs(), ListIDs()) << c.name;
    }
}

TEST_F(Inventory, AMergeThatCannotLandOrNamesTheWrongItemsChangesNothing) {
    LoadItems(6);
    const std::string before = FileText();
    Equip promoted = *ReadWriteEquipsData::GetEquipDataCopyByID(0);
    promoted.m_EquipLevelType = "Rare";
    struct Case {
        const char* name;
        int survivor, a, b;
    };
    // The three ids have to be different and all present. Without the first two checks a player
    // could pay for a promotion with one partner, or with the item being promoted.
    const Case cases[] = {
        {"an item twice", 0, 2, 2}, {"the survivor as its own partner", 0, 0, 2},
        {"a missing partner", 0, 2, 40}, {"a missing survivor", 40, 2, 4},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The survivor is named by the ID in the promoted record, not by a separate argument.
        promoted.ID = c.survivor;
        EXPECT_FALSE(ReadWriteEquipsData::MergeEquipsWhithUpdat(promoted, c.a, c.b)) << c.name;
        EXPECT_EQ(FileText(), before) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "merge")) << c.name;
    }

    // Back to a valid merge of 0, 2 and 4, so that the size limit is the one thing that can make
    // it fail.
    promoted.ID = 0;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // A merge adds no record, so the new file could fit within the old size; half of it makes
        // sure that the write is cut off.
        const rlim_t limit = before.size() / 2; // no rewrite of the file fits
        rlimit cap{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        LogCapture quiet;
        const bool merged = ReadWriteEquipsData::MergeEquipsWhithUpdat(promoted, 2, 4);
        // After the failed write the list still has all six ids, with neither partner turned into
        // a placeholder.
        const bool listKept = ListIDs() == std::vector<int>{0, 1, 2, 3, 4, 5};
        ::_exit(!merged && listKept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a merge that did not land was reported as done";
    EXPECT_EQ(FileText(), before);
}

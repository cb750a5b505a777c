/*
 * Checks how an Equip is turned into JSON and back, and how records and arrays of them are kept in
 * files. ToJson writes a fixed set of keys in a fixed order, while FromJson accepts much looser
 * input and falls back to defaults with a warning. The file tests go through ReadWriteUserData,
 * which either replaces a whole record or single elements of the gameData array, and must leave
 * the file alone when it refuses a write.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "game/equipment/ReadWriteUserData.h"
#include "tests/equipment/EquipTestSupport.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;
using Json = nlohmann::ordered_json;

namespace {

// Text that fails to parse becomes a JSON null.
Json Parse(const std::string& text) { return engine::ParseOrderedJson(text).value_or(Json()); }

} // namespace

TEST(EquipJson, WritesTheFourteenKeysInFieldOrderAndReadsThemBack) {
    Equip e = equip_test::Item(7, EquipType::MotorcycleWheel, 12, EquipLevelType::Epic, 33);
    const Json j = e.ToJson();
    std::vector<std::string> keys;
    // ordered_json keeps insertion order, which gives this check its meaning; the plain nlohmann
    // type sorts its keys.
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ID", "m_EquipType", "Name", "Identify", "sprite_Path", "prefeb_Path",
                                              "Level", "m_EquipLevelType", "SpeedMain", "SpeedMax", "Agility",
                                              "Resistance", "Invincible", "Excited"}));
    EXPECT_TRUE(j["ID"].is_number_integer());
    EXPECT_TRUE(j["Excited"].is_boolean());
    // Floats go out in their short form, not as the nearest double.
    EXPECT_NE(engine::DumpJson(j).find("\"Agility\":0.01,"), std::string::npos);
    EXPECT_EQ(Equip::FromJson(Parse(engine::DumpJson(j)), "test"), e);
}

TEST(EquipJson, ReadsLooselyAsTheFileFormatAllows) {
    struct Case {
        const char* what;
        const char* text;
        int id, level;
        const char* name;
        float speed;
        bool warned;
    } cases[] = {
        {"unknown keys are ignored", R"({"ID":3,"Colour":"red","Level":2,"Name":"x"})", 3, 2, "x", 0, false},
        {"missing keys keep defaults", R"({"Level":4})", 0, 4, "", 0, false},
        {"escaped and raw UTF-8 both read", R"({"ID":1,"Name":"\u661f\u8292"})", 1, 0, "星芒", 0, false},
        {"a whole float is an integer", R"({"ID":5.0,"SpeedMain":6})", 5, 0, "", 6, false},
        {"a fraction is no id", R"({"ID":5.5,"Level":1})", 0, 1, "", 0, true},
        {"a text is no level", R"({"ID":2,"Level":"9"})", 2, 0, "", 0, true},
        {"an id beyond 32 bits", R"({"ID":4294967296,"Level":1})", 0, 1, "", 0, true},
        {"a number is no name", R"({"ID":2,"Name":12})", 2, 0, "", 0, true},
        {"a speed too big for a float", R"({"ID":2,"SpeedMain":1e300})", 2, 0, "", 0, true},
        {"a bool must be a bool", R"({"ID":2,"Invincible":1})", 2, 0, "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // A value of the wrong type or range costs only its own field: that keeps its default, the
        // rest is still read, and the warning carries the label passed in here. So 5.0 is accepted
        // as id 5, while 5.5 and 4294967296 (2^32) leave ID at 0.
        const Equip e = Equip::FromJson(Parse(c.text), "item");
        EXPECT_EQ(e.ID, c.id);
        EXPECT_EQ(e.Level, c.level);
        EXPECT_EQ(e.Name, c.name);
        EXPECT_EQ(e.SpeedMain, c.speed);
        EXPECT_FALSE(e.Invincible);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "item"), c.warned);
    }
}

TEST(EquipJson, SomethingThatIsNotAnItemReadsAsAnEmptySlot) {
    for (const char* text : {"42", "null", "[1,2]", "\"wheel\""}) {
        SCOPED_TRACE(text);
        LogCapture log;
        const Equip e = Equip::FromJson(Parse(text), "gameData[3]");
        // A negative ID marks the empty slot. An object that merely lacks the key reads as ID 0
        // instead, which is a usable id.
        EXPECT_LT(e.ID, 0);
        EXPECT_EQ(e.m_EquipType, "MotorcycleBody");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "gameData[3]"));
    }
}

class UserDataFile : public equip_test::InventoryTest {};

TEST_F(UserDataFile, OneRecordFilesRoundTripAndBadOnesGiveNothing) {
    using Store = ReadWriteUserData<Equip>;
    const Equip e = equip_test::Item(9, EquipType::MotorcycleBody, 1, EquipLevelType::Rare, 3);
    // ASSERT, because reading back says nothing if the write itself failed.
    ASSERT_TRUE(Store::UpdateUserData(e, Path()));
    EXPECT_EQ(Store::GetUserData(Path()), e);

    LogCapture log;
    EXPECT_EQ(Store::GetUserData((dir / "absent.json").string()), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception loading " + (dir / "absent.json").string() + " data! "));
    WriteText("{oops");
    EXPECT_EQ(Store::GetUserData(Path()), std::nullopt);
}

TEST_F(UserDataFile, ElementWritesOutsideTheArrayWriteNothing) {
    using Store = ReadWriteUserData<Equip>;
    WriteItems({equip_test::Item(0), equip_test::Item(1)});
    const std::string before = FileText();
    LogCapture log;
    // The array holds two elements, so 2 is the first index past its end.
    for (int index : {-1, 2, 100}) EXPECT_FALSE(Store::UpdateGameData(equip_test::Item(5), index, Path())) << index;
    // A list longer than the array is refused as a whole, including the two elements that would
    // have fitted.
    EXPECT_FALSE(Store::UpdateGameData(std::vector<Equip>(3, equip_test::Item(5)), Path()));
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing written"));

    // In range, every other element stays byte for byte, unknown keys included.
    WriteText(R"({"gameData":[{"ID":0,"Extra":true},{"ID":1}],"version":2})");
    ASSERT_TRUE(Store::UpdateGameData(equip_test::Item(8), 1, Path()));
    const Json tree = Parse(FileText());
    EXPECT_EQ(tree["gameData"][0], Parse(R"({"ID":0,"Extra":true})"));
    EXPECT_EQ(tree["gameData"][1]["ID"], 8);
    // Keys that stand beside the array must survive the rewrite too.
    EXPECT_EQ(tree["version"], 2);
}

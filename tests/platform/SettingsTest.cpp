/*
 * Checks how a folder of JSON files becomes named groups of settings, and what callers get when a
 * file, key or type is not what they asked for. The tests write files into a temporary folder,
 * load it through ScopedSettings and then read through the static Settings getters. The loaded
 * settings are shared state, so the files must be written before the load, and a log capture must
 * begin before it to see its messages. The last test reads the game's own settings folder instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace engine;
using platform_test::ScopedSettings;
using platform_test::TempDir;
using platform_test::WriteFile;

namespace {

class SettingsFolder : public ::testing::Test {
protected:
    // A new folder for each test, so no test loads files another one wrote.
    TempDir dir;
};

TEST_F(SettingsFolder, EveryJsonFileLoadsUnderItsName) {
    WriteFile(dir / "engine.json", R"({"fontFaceIndex": 2})");
    WriteFile(dir / "ads.json", R"({"appKey": "k"})");
    WriteFile(dir / "notes.txt", R"({"ignored": true})");
    ScopedSettings settings(dir.Path());

    // The names come back sorted, though engine was written first. notes.txt holds valid JSON and
    // is still left out, so the extension decides.
    EXPECT_EQ(Settings::Names(), (std::vector<std::string>{"ads", "engine"}));
    EXPECT_EQ(Settings::GetInt("engine", "fontFaceIndex", 0), 2);
    EXPECT_EQ(Settings::GetString("ads", "appKey", ""), "k");
}

// Bad files are named in the log and left out; their contents never reach the log.
TEST_F(SettingsFolder, BadFileIsLoggedByNameAndTreatedAsAbsent) {
    // The first two are broken JSON, the next two are valid JSON without an object at the top, and
    // the last has no content. All must be treated alike.
    const struct {
        const char* file;
        const char* text;
    } badFiles[] = {
        {"trailing.json", R"({"appKey": "hunter2",})"},
        {"cut.json", R"({"appKey": "hunter2")"},
        {"array.json", R"(["hunter2"])"},
        {"string.json", R"("hunter2")"},
        {"empty.json", ""},
    };
    for (const auto& bad : badFiles) WriteFile(dir / bad.file, bad.text);
    // Shows that bad neighbours do not stop a good file from loading. It holds the same text, so
    // the log check at the end covers loaded files too.
    WriteFile(dir / "good.json", R"({"appKey": "hunter2"})");

    // Must come before ScopedSettings, because loading happens in its constructor and the errors
    // would otherwise go uncaptured.
    LogCapture log;
    ScopedSettings settings(dir.Path());

    EXPECT_EQ(Settings::Names(), std::vector<std::string>{"good"});
    for (const auto& bad : badFiles) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, bad.file)) << bad.file;
        // The settings name is the file name without its extension, so "cut.json" is asked for as
        // "cut".
        EXPECT_EQ(Settings::GetString(std::filesystem::path(bad.file).stem().string(), "appKey", "none"), "none");
    }
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("hunter2"), std::string::npos) << line.text;
}

TEST_F(SettingsFolder, MissingFolderLogsAndLeavesEveryGetterOnItsFallback) {
    LogCapture log;
    ScopedSettings settings(dir / "absent");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "absent"));
    EXPECT_TRUE(Settings::Names().empty());
    // Get returns null for an unknown name, so callers must check it before use, while the typed
    // getters fall back by themselves.
    EXPECT_EQ(Settings::Get("engine"), nullptr);
    EXPECT_EQ(Settings::GetInt("engine", "fontFaceIndex", 7), 7);
}

TEST_F(SettingsFolder, TypedGetterOfAnotherTypeGivesTheFallback) {
    // 3000000000 is above the largest 32-bit int, 2147483647, so GetInt must give the fallback and
    // not a wrapped number, while GetDouble still reads 3e9.
    WriteFile(dir / "t.json", R"({"text": "s", "int": 3, "big": 3000000000, "negative": -4, "real": 2.5,
                                  "flag": true, "none": null, "list": [1]})");
    ScopedSettings settings(dir.Path());

    // The one conversion allowed is from integer to double. 2.5 is not cut to 2, true does not
    // count as 1, and null behaves like an absent key.
    const struct {
        const char* key;
        int asInt;
        double asDouble;
        const char* asString;
        bool asBool;
    } cases[] = {
        // fallbacks: int -1, double -1.5, string "fb", bool false
        {"text", -1, -1.5, "s", false},
        {"int", 3, 3.0, "fb", false},
        {"big", -1, 3e9, "fb", false},
        {"negative", -4, -4.0, "fb", false},
        {"real", -1, 2.5, "fb", false},
        {"flag", -1, -1.5, "fb", true},
        {"none", -1, -1.5, "fb", false},
        {"list", -1, -1.5, "fb", false},
        {"absent", -1, -1.5, "fb", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Settings::GetInt("t", c.key, -1), c.asInt);
        EXPECT_EQ(Settings::GetDouble("t", c.key, -1.5), c.asDouble);
        EXPECT_EQ(Settings::GetString("t", c.key, "fb"), c.asString);
        EXPECT_EQ(Settings::GetBool("t", c.key, false), c.asBool);
    }
    EXPECT_EQ(Settings::GetInt("nofile", "int", -1), -1);
}

TEST_F(SettingsFolder, ReloadReplacesEverythingButHeldFilesStayReadable) {
    WriteFile(dir / "old.json", R"({"value": 1})");
    ScopedSettings settings(dir.Path());
    // Shares ownership of the parsed file, which is what keeps it readable after the reload below
    // has dropped it from Settings.
    std::shared_ptr<const nlohmann::json> held = Settings::Get("old");
    ASSERT_NE(held, nullptr);

    std::filesystem::remove(dir / "old.json");
    WriteFile(dir / "new.json", R"({"value": 2})");
    // Replaces the whole set and does not merge: old.json is gone from the folder, so its name
    // must go too.
    Settings::Load(dir.Path());

    EXPECT_FALSE(Settings::Has("old"));
    EXPECT_EQ(Settings::GetInt("new", "value", 0), 2);
    EXPECT_EQ(held->at("value"), 1);
}

// Guards the shipped files against edits that drop or rename a key. The numeric fallbacks differ
// from the expected values, so a missing key fails the test.
TEST(GameSettings, EngineFileHoldsWhatThePlatformReads) {
    ScopedSettings settings(Settings::DefaultFolder());
    EXPECT_EQ(Settings::GetString("engine", "reachability", ""), "auto");
    EXPECT_EQ(Settings::GetDouble("engine", "httpTimeoutSeconds", 0.0), 10.0);
    EXPECT_TRUE(std::filesystem::exists(Settings::GetString("engine", "fontPath", "")));
    EXPECT_EQ(Settings::GetInt("engine", "fontFaceIndex", -1), 2);
    EXPECT_EQ(Settings::GetString("app", "identifier", ""), "com.plume.motodrum");
}

} // namespace

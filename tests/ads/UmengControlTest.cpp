/*
 * Checks what the analytics plug-in receives when the first scene loads: the key from
 * analytics.json, the channel and the log flag, or no start at all when the key is malformed. A
 * test points the settings at a temporary directory, and RunStartHook then installs fresh fakes,
 * loads a scene and hands back the recorder to inspect. The fakes sit in slots shared by the whole
 * process, so the fixture empties them after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/RecordingAnalytics.h"
#include "game/ads/UmengControl.h"
#include "tests/platform/PlatformTestSupport.h"

using engine::RecordingAnalytics;
using game::UmengControl;
using platform_test::ScopedSettings;
using platform_test::TempDir;
using platform_test::WriteFile;

namespace {

// Runs the start hook the way the game does: once the first scene has loaded.
RecordingAnalytics& RunStartHook(bool developmentBuild) {
    // The flag has to be set before the move below, which gives the fake away and leaves app null.
    auto app = std::make_unique<engine::FakeAppServices>();
    app->developmentBuild = developmentBuild;
    engine::App::Install(std::move(app));
    engine::Analytics::Install(std::make_unique<RecordingAnalytics>());
    engine::Runtime runtime;
    runtime.RegisterScene(0, "Empty", [] {});
    // Registered before LoadScene, so that the hook is already in place when the first scene
    // loads.
    UmengControl::RegisterStartHook(runtime);
    runtime.LoadScene(0);
    // The recorder belongs to Analytics and outlives the local runtime, but don't keep the
    // reference past the next Install. The cast throws if some other service is installed.
    return dynamic_cast<RecordingAnalytics&>(engine::Analytics::Service());
}

class UmengStart : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Analytics::Install(nullptr);
        engine::App::Install(nullptr);
    }
};

TEST_F(UmengStart, StartsWithTheKeyAndChannelAndLogsOnlyInDevelopmentBuilds) {
    for (bool development : {true, false}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        TempDir dir;
        WriteFile(dir / "analytics.json", R"({"appKey": "0123456789abcdef01234567"})");
        // Declared after dir, so it is destroyed first, while the directory still exists.
        ScopedSettings settings(dir.Path());
        RecordingAnalytics& plugIn = RunStartHook(development);
        // Still 1 in the second round, because RunStartHook installs a new recorder each time.
        EXPECT_EQ(plugIn.StartCount(), 1);
        EXPECT_EQ(plugIn.AppKey(), "0123456789abcdef01234567");
        EXPECT_EQ(plugIn.Channel(), "huawei");
        EXPECT_EQ(plugIn.LogEnabled(), development);
    }
}

TEST_F(UmengStart, ShippedSettingsHoldAWellFormedKey) {
    // No ScopedSettings here: the key has to come from the settings the test run finds by itself.
    RecordingAnalytics& plugIn = RunStartHook(false);
    EXPECT_EQ(plugIn.StartCount(), 1);
    EXPECT_EQ(plugIn.AppKey().size(), 24u);
}

TEST_F(UmengStart, MalformedKeyLeavesThePlugInUnstartedAndIsLoggedWithoutTheKey) {
    // A good key is 24 lower-case hex digits. The short and long rows have 23 and 25, the "not
    // hex" row has a single g among 24 characters, and the number has 24 digits, so its type alone
    // is wrong.
    const struct {
        const char* name;
        const char* file; // null: no analytics.json
        const char* secret; // must not show up in the log
    } cases[] = {
        {"no settings file", nullptr, nullptr},
        {"no key", R"({"uploadUrl": ""})", nullptr},
        {"upper case", R"({"appKey": "0123456789ABCDEF01234567"})", "0123456789ABCDEF01234567"},
        {"too short", R"({"appKey": "0123456789abcdef0123456"})", "0123456789abcdef0123456"},
        {"too long", R"({"appKey": "0123456789abcdef012345678"})", "0123456789abcdef012345678"},
        {"not hex", R"({"appKey": "0123456789abcdefg1234567"})", "0123456789abcdefg1234567"},
        {"not text", R"({"appKey": 123456789012345678901234})", "123456789012345678901234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.file) WriteFile(dir / "analytics.json", c.file);
        ScopedSettings settings(dir.Path());
        engine::LogCapture log;
        RecordingAnalytics& plugIn = RunStartHook(true);
        EXPECT_EQ(plugIn.StartCount(), 0);
        // The log flag is passed on even though the key was refused.
        EXPECT_EQ(plugIn.LogEnabled(), true);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "appKey"));
        if (c.secret) {
            EXPECT_FALSE(log.Contains(c.secret));
        }

        // Events still reach the plug-in, which keeps them until it is started.
        UmengControl::Event("SplashAd");
        EXPECT_EQ(plugIn.Events().size(), 1u);
    }
}

} // namespace

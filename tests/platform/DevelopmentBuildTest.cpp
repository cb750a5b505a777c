/*
 * Writes an app.json into a fresh folder for each case, builds DesktopAppServices over it and
 * compares its answer with the table.
 */
#include <gtest/gtest.h>

#include "engine/platform/DesktopAppServices.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace engine;
using platform_test::ScopedSettings;
using platform_test::TempDir;
using platform_test::WriteFile;

namespace {

TEST(DesktopAppDevelopmentBuild, FollowsTheAppSettingElseTheBuildType) {
#ifdef NDEBUG
    // NDEBUG is the macro that turns assert off, so the expected fallback follows the flags this
    // test was compiled with.
    constexpr bool builtForDevelopment = false;
#else
    constexpr bool builtForDevelopment = true;
#endif
    const struct {
        const char* appJson;
        bool expected;
    } cases[] = {
        {R"({"developmentBuild": true})", true},
        {R"({"developmentBuild": false})", false},
        {R"({})", builtForDevelopment},
        {R"({"developmentBuild": "yes"})", builtForDevelopment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appJson);
        TempDir dir;
        WriteFile(dir / "settings" / "app.json", c.appJson);
        // Declared before app, so it is still in force when app is destroyed.
        ScopedSettings settings(dir / "settings");
        DesktopAppServices app(DesktopAppOptions{.dataDir = dir / "data"});
        EXPECT_EQ(app.IsDevelopmentBuild(), c.expected);
    }
}

} // namespace

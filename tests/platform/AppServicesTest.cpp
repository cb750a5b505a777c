/*
 * Tests the desktop implementation of the application services and the static App front. The
 * DesktopApp fixture points each system path at files in a temporary folder, so a test decides
 * what the machine id, routing table and network devices look like. Values that must survive a
 * launch are checked by building a second DesktopAppServices with the same options. The AppFacade
 * tests install a fake, or nothing at all, and check what App forwards and what it falls back to.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/DesktopAppServices.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Files.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace engine;
using platform_test::ScopedEnv;
using platform_test::ScopedSettings;
using platform_test::TempDir;
using platform_test::WriteFile;

namespace {

constexpr const char* RouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Builds one line with the columns of the header above. Addresses are hexadecimal, as Linux prints
// them in its routing table, and the gateway and the counters are the same for every route.
std::string Route(const std::string& name, const char* destination, const char* flags, const char* mask) {
    return name + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask + "\t0\t0\t0\n";
}

// A default route has a zero destination and a zero mask. Flags 0003 combine the up bit, 0001,
// with the gateway bit, 0002.
std::string DefaultRoute(const std::string& name) { return Route(name, "00000000", "0003", "00000000"); }

// A fake /etc, /proc/net and /sys/class/net, and a data folder, per test.
class DesktopApp : public ::testing::Test {
protected:
    TempDir root;
    ScopedSettings settings{Settings::DefaultFolder()};

    // None of these files exists at first. A test that writes no machine-id therefore runs as on a
    // machine without one.
    DesktopAppOptions Options() const {
        DesktopAppOptions options;
        options.dataDir = root / "data";
        options.machineIdFile = root / "machine-id";
        options.routeTable = root / "route";
        options.netDevices = root / "net";
        return options;
    }
    // Writes the two files that describe an interface, each ending in a newline as in sysfs, so
    // the reader has to cope with it.
    void Device(const std::string& name, const char* flags, const char* operState) {
        WriteFile(root / "net" / name / "flags", std::string(flags) + "\n");
        WriteFile(root / "net" / name / "operstate", std::string(operState) + "\n");
    }
};

TEST_F(DesktopApp, FactsComeFromTheAppSettingsFile) {
    // The expected values come from the settings in the default folder and have to change together
    // with them.
    DesktopAppServices app(Options());
    EXPECT_EQ(app.Version(), "1.0.0");
    EXPECT_EQ(app.Identifier(), "com.plume.motodrum");
    EXPECT_EQ(app.ProductName(), "MotoDrum");
}

TEST_F(DesktopApp, DataFolderIsMadeWhenFirstAskedFor) {
    DesktopAppOptions options = Options();
    // Both levels are missing, so the parent folder has to be created as well. The constructor
    // alone must not touch the disk.
    options.dataDir = root / "nested" / "data";
    DesktopAppServices app(options);
    EXPECT_FALSE(std::filesystem::exists(options.dataDir));
    EXPECT_EQ(app.PersistentDataPath(), options.dataDir);
    EXPECT_TRUE(std::filesystem::is_directory(options.dataDir));
}

// Only an absolute XDG_DATA_HOME counts; a relative one is ignored in favour of the folder under
// HOME. The application's own folder name is appended either way.
TEST(DesktopDataPath, FollowsXdgDataHomeElseHome) {
    const struct {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    } cases[] = {
        {"xdg set", "/xdg/data", "/home/rider", "/xdg/data/motodrum"},
        {"xdg unset", std::nullopt, "/home/rider", "/home/rider/.local/share/motodrum"},
        {"xdg empty", "", "/home/rider", "/home/rider/.local/share/motodrum"},
        {"xdg relative", "rel/data", "/home/rider", "/home/rider/.local/share/motodrum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DesktopAppServices::DefaultDataPath(), c.expected);
    }
}

TEST_F(DesktopApp, AutomaticReachabilityReadsRoutesAndInterfaces) {
    // A usable default route needs three things: the up bit on the route, the up bit on the
    // interface, and a link that is not down. If a modem and a cable both qualify, the local
    // network wins.
    const struct {
        const char* name;
        std::string routes;
        Reachability expected;
    } cases[] = {
        {"default route on a live interface", DefaultRoute("eth0"), Reachability::ViaLocalAreaNetwork},
        {"default route on a modem", DefaultRoute("wwan0"), Reachability::ViaCarrierData},
        {"modem and cable together", DefaultRoute("wwan0") + DefaultRoute("eth0"), Reachability::ViaLocalAreaNetwork},
        {"tunnel reporting an unknown state", DefaultRoute("tun0"), Reachability::ViaLocalAreaNetwork},
        {"only a local subnet", Route("eth0", "000200C0", "0001", "00FFFFFF"), Reachability::NotReachable},
        {"default route not up", Route("eth0", "00000000", "0002", "00000000"), Reachability::NotReachable},
        {"interface switched off", DefaultRoute("eth1"), Reachability::NotReachable},
        {"interface without a link", DefaultRoute("eth2"), Reachability::NotReachable},
        {"interface that does not exist", DefaultRoute("eth9"), Reachability::NotReachable},
        {"no routes", "", Reachability::NotReachable},
        {"garbled table", "eth0 00000000\nnot a route at all\n", Reachability::NotReachable},
    };
    Device("eth0", "0x1003", "up");
    Device("wwan0", "0x1091", "up");
    // Has the same flags as the modem but counts as local network, so the flags alone do not mark
    // carrier data. The state "unknown" is accepted because tunnels often report nothing better.
    Device("tun0", "0x1091", "unknown");
    // Differs from eth0 in the lowest flag bit, which is the up bit; eth2 has that bit set but
    // reports no link.
    Device("eth1", "0x1002", "down");
    Device("eth2", "0x1003", "down");
    // One object serves all cases while the route file changes under it, so each call has to read
    // the file again.
    DesktopAppServices app(Options());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(root / "route", RouteHeader + c.routes);
        EXPECT_EQ(app.InternetReachability(), c.expected);
    }
    // A missing table counts as no connection and must not raise an error.
    std::filesystem::remove(root / "route");
    EXPECT_EQ(app.InternetReachability(), Reachability::NotReachable);
}

TEST_F(DesktopApp, ReachabilitySettingOverridesTheCheck) {
    // The three fixed modes win over the empty route table, while "auto" reports what the table
    // says. An unknown word gives the same result as "auto" here, plus a warning.
    const struct {
        const char* mode;
        Reachability expected;
        bool warns;
    } cases[] = {
        {"none", Reachability::NotReachable, false},
        {"carrier", Reachability::ViaCarrierData, false},
        {"lan", Reachability::ViaLocalAreaNetwork, false},
        {"auto", Reachability::NotReachable, false},
        {"wifi", Reachability::NotReachable, true},
    };
    WriteFile(root / "route", RouteHeader); // no way out, so only a fixed mode can say otherwise
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TempDir settingsDir;
        WriteFile(settingsDir / "engine.json", std::string(R"({"reachability": ")") + c.mode + "\"}");
        ScopedSettings modeSettings(settingsDir.Path());
        // Capturing starts before the services are built, so a warning is caught whether it comes
        // from the constructor or from the query.
        LogCapture log;
        DesktopAppServices app(Options());
        EXPECT_EQ(app.InternetReachability(), c.expected);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "reachability"), c.warns);
        EXPECT_FALSE(log.Contains("wifi")) << "setting values stay out of the log";
    }
}

TEST_F(DesktopApp, DeviceIdIsTheMd5OfMachineIdAndIdentifier) {
    WriteFile(root / "machine-id", "0123456789abcdef0123456789abcdef\n");
    DesktopAppServices app(Options());
    // md5("0123456789abcdef0123456789abcdefcom.plume.motodrum"), the newline trimmed.
    EXPECT_EQ(app.DeviceUniqueIdentifier(), "996b21f14ee50969f2af19fbbcc3dd8b");
    // A second instance gets the same id, and the next check shows that no id file was needed for
    // that: it is derived afresh from the machine id.
    EXPECT_EQ(DesktopAppServices(Options()).DeviceUniqueIdentifier(), "996b21f14ee50969f2af19fbbcc3dd8b");
    EXPECT_FALSE(std::filesystem::exists(root / "data" / DesktopAppServices::DeviceIdFileName));
}

TEST_F(DesktopApp, WithoutMachineIdARandomIdIsKeptInTheDataFolder) {
    // With no machine id to derive from, the first request makes a random id and stores it. Each
    // temporary instance below stands for another launch.
    std::string first = DesktopAppServices(Options()).DeviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DesktopAppServices(Options()).DeviceUniqueIdentifier(), first);
    // It keys the saved progress: the owner's alone, also when an older run left it readable to all.
    const auto file = root / "data" / DesktopAppServices::DeviceIdFileName;
    const auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, ownerOnly);
    // Opens the file to group and others, as if left that way earlier. The next read must return
    // the same id and also take those rights away again.
    std::filesystem::permissions(file, std::filesystem::perms::others_read | std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(DesktopAppServices(Options()).DeviceUniqueIdentifier(), first);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, ownerOnly);

    DesktopAppOptions elsewhere = Options();
    elsewhere.dataDir = root / "other";
    // A different data folder gives a different id, which shows that the value is not computed
    // from the machine or the application name.
    EXPECT_NE(DesktopAppServices(elsewhere).DeviceUniqueIdentifier(), first);
}

TEST_F(DesktopApp, DamagedStoredDeviceIdIsReplacedAndKept) {
    WriteFile(root / "data" / DesktopAppServices::DeviceIdFileName, "not-an-id\n");
    LogCapture log;
    std::string id = DesktopAppServices(Options()).DeviceUniqueIdentifier();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, DesktopAppServices::DeviceIdFileName));
    EXPECT_EQ(id.size(), 32u);
    // The replacement has to be written back to the file; otherwise each launch would produce
    // another id.
    EXPECT_EQ(DesktopAppServices(Options()).DeviceUniqueIdentifier(), id);
}

TEST_F(DesktopApp, ScreenStartsPortraitPhoneSizedAndIgnoresEmptySizes) {
    DesktopAppServices app(Options());
    EXPECT_EQ(app.ScreenWidth(), 540);
    EXPECT_EQ(app.ScreenHeight(), 960);
    EXPECT_EQ(app.Orientation(), ScreenOrientation::Portrait);

    app.SetScreenSize(1080, 1920);
    app.SetScreenSize(0, 0);
    // One bad dimension rejects the whole call: the height stays 1920 and does not become 100.
    app.SetScreenSize(-5, 100);
    // Orientation is stored separately from the size, so turning to landscape does not swap width
    // and height.
    app.SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(app.ScreenWidth(), 1080);
    EXPECT_EQ(app.ScreenHeight(), 1920);
    EXPECT_EQ(app.Orientation(), ScreenOrientation::LandscapeLeft);
}

// A clipboard that reads and writes a string owned by the test, so the test can see both
// directions of traffic. It only borrows the pointer.
struct SharedClipboard : Clipboard {
    std::string* text;
    explicit SharedClipboard(std::string* target) : text(target) {}
    std::string GetText() const override { return *text; }
    void SetText(const std::string& value) override { *text = value; }
};

TEST_F(DesktopApp, ClipboardGoesToTheInstalledBackEnd) {
    DesktopAppServices app(Options());
    // Before a back end is installed the services keep the text themselves, including characters
    // outside ASCII.
    app.SetClipboardText("邀请码 42");
    EXPECT_EQ(app.ClipboardText(), "邀请码 42");

    std::string system = "from elsewhere";
    app.SetClipboard(std::make_unique<SharedClipboard>(&system));
    // The new back end's own content shows up, not the text set earlier, so nothing is carried
    // over when it is installed.
    EXPECT_EQ(app.ClipboardText(), "from elsewhere");
    app.SetClipboardText("copied");
    EXPECT_EQ(system, "copied");
}

TEST(AppFacade, ForwardsToTheInstalledServices) {
    auto owned = std::make_unique<FakeAppServices>();
    // Kept so that the test can still look into the fake after App has taken ownership; it is not
    // used after the final Install call.
    FakeAppServices* fake = owned.get();
    fake->version = "9.9.9";
    fake->reachability = Reachability::ViaCarrierData;
    fake->dataPath = std::filesystem::temp_directory_path();
    App::Install(std::move(owned));

    EXPECT_EQ(App::Version(), "9.9.9");
    EXPECT_EQ(App::InternetReachability(), Reachability::ViaCarrierData);
    EXPECT_EQ(App::PersistentDataPath(), std::filesystem::temp_directory_path());
    App::SetScreenSize(720, 1280);
    EXPECT_EQ(fake->screenWidth, 720);
    EXPECT_FALSE(App::QuitRequested());
    App::Quit();
    EXPECT_TRUE(fake->quitRequested);
    EXPECT_TRUE(App::QuitRequested());
    App::Install(nullptr);
    // The quit request belongs to the installed services and is gone once they are replaced, so it
    // does not leak into later tests.
    EXPECT_FALSE(App::QuitRequested());
}

TEST(AppFacade, WithoutSetUpTheDataFolderIsPrivateAndCleanedUp) {
    // Starts from a fresh fallback whatever ran before. The folder must stay the same across calls
    // until the next Install.
    App::Install(nullptr);
    const std::filesystem::path folder = App::PersistentDataPath();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(App::PersistentDataPath(), folder);
    // Puts a file in the folder, so the clean-up below has to remove a folder that is not empty.
    ASSERT_TRUE(Files::WriteAtomic(folder / "inventory.json", "{}"));

    App::Install(nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_NE(App::PersistentDataPath(), folder);
}

} // namespace

// SDK start-up: the host object, the order analytics-then-ads, the settings
// asset and its errors, repeated starts, and delayed actions on the host.
#include "tests/ads/AdsTestSupport.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "game/ads/PlumeAnalytics.h"
#include "game/ads/PlumeMobBehaviour.h"

namespace ads_test {
namespace {

using Plume::Mob::Internal::PlumeMobBehaviour;
using Plume::Mob::Internal::Analytics::AnalyticsConfig;

using PlumeMobStartUp = AdsTest;

// Every availability query of the facade.
bool AnyAvailable() {
    // The answers are joined with "or", so a false result means that each of them was false. The
    // rewarded query looks at index 0 only.
    return PlumeMob::IsAdsServiceEnabled() || PlumeMob::IsRewardedVdieoAdAvailable(0) ||
           PlumeMob::IsInterstitialAdAvailable() || PlumeMob::IsFullscreenVideoAdAvailable() ||
           PlumeMob::IsBannerAdAvailable() || PlumeMob::IsSplashAdAvailable() || PlumeMob::IsAnalyticsEnabled();
}

// Returns the message of a PlumeMobException, or an empty string if nothing was thrown. Exceptions
// of other types pass through and fail the test by themselves.
std::string ThrownBy(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const PlumeMobException& e) {
        return e.what();
    }
    return "";
}

TEST_F(PlumeMobStartUp, MakesThePersistentHostThenCountsTheLaunchThenStartsTheAds) {
    AdSlots slots = Slots({"rv0"}, "", "", "", "splash");
    // This flag makes the launch count visible from outside: a splash asked for on the first
    // launch is not displayed, which the end of the test uses.
    slots.DontDisplaySplashOnFirstLaunch = true;
    RegisterSettings(slots);
    LogCapture log;
    bool done = false;
    PlumeMob::Init([&] { done = true; });
    EXPECT_TRUE(done);

    // The host is looked up by name, and must be persistent and without a parent.
    GameObject* host = GameObject::Find("PlumeMob");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->IsPersistent());
    EXPECT_EQ(host->GetTransform().Parent(), nullptr);
    EXPECT_EQ(host->GetComponent<PlumeMobBehaviour>(), PlumeMobBehaviour::Instance());

    const auto lines = log.Lines();
    // Compares whole lines and returns -1 for a text that is not there. That is why the version
    // index is asserted first: once it is at least 0, a greater ads index proves both that the
    // line exists and that it came later.
    auto indexOf = [&](const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return static_cast<long>(i);
        return -1L;
    };
    const long version = indexOf("[PlumeMob] Initializing PlumeMob v2.10 on GameObject PlumeMob");
    const long ads = indexOf("[PlumeAds] Init ads with provider Recording, autoload: True");
    ASSERT_GE(version, 0);
    EXPECT_GT(ads, version);
    EXPECT_EQ(Plume::Mob::PlumeAnalytics::GetAppLaunchCount(), 1);

    // The launch was counted before the ads started: the splash sees the first launch.
    int splashDone = 0;
    PlumeMob::ShowSplashAd([&] { ++splashDone; }, true);
    // The count is 1, so the splash is held back: the caller is answered at once and the native
    // side hears nothing.
    EXPECT_EQ(splashDone, 1);
    EXPECT_EQ(native->Count("ShowSplashAd:splash"), 0);
}

TEST_F(PlumeMobStartUp, ASecondInitCountsAnotherLaunchAndCallsBackAtOnce) {
    RegisterSettings(Slots({"rv0"}));
    PlumeMob::Init();
    // A copy and not a reference, so calls made by the second Init would show up as a difference.
    const auto callsAfterFirst = native->calls;
    int done = 0;
    PlumeMob::Init([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Plume::Mob::PlumeAnalytics::GetAppLaunchCount(), 2) << "no vendor: analytics never counts as started";
    EXPECT_EQ(native->calls, callsAfterFirst) << "the ads are not started twice";

    // The partial starts show which half counts launches. The ads-only start leaves the count at
    // 2, the analytics-only start takes it to 3, and both call back before they return.
    PlumeMob::InitAdsOnly([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Plume::Mob::PlumeAnalytics::GetAppLaunchCount(), 2);
    PlumeMob::InitAnalyticsOnly([&] { ++done; });
    EXPECT_EQ(done, 3);
    EXPECT_EQ(Plume::Mob::PlumeAnalytics::GetAppLaunchCount(), 3);
    EXPECT_EQ(rt.Objects().size(), 1u) << "one host object";
}

TEST_F(PlumeMobStartUp, SettingsErrorsRaiseTheirMessagesAndLeaveEverythingOff) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;
        bool adsInited;
    };
    // A folder without settings files, so that loading from it finds no asset. It may remain from
    // an earlier run, which create_directories accepts.
    const auto emptyFolder = std::filesystem::temp_directory_path() / "motodrum-sdk-no-settings";
    std::filesystem::create_directories(emptyFolder);
    const std::vector<Case> cases = {
        {"no asset", [&] { Settings::Load(emptyFolder); }, "Resources 加载 PlumeSettingsLoader 失败！", false},
        {"loader without settings",
         [] { Resources::Register<PlumeMobLoader>(PlumeMobLoader::DEFAULT_ASSET_NAME, std::make_shared<PlumeMobLoader>(nullptr)); },
         "PlumeSettings is null!", false},
        {"no analytics half", [] { RegisterSettings(Slots({"rv0"}), std::nullopt); }, "AnyalyticsConfig is null!", false},
        {"no ads half", [] { RegisterSettings(std::nullopt); }, "AdSlots is null!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlumeMob::ResetForTests();
        NativeAdsFactory::Set([this] { return std::static_pointer_cast<INativeAds>(native); });
        // Clears registered assets first, so that a row sees only what its own arrange step
        // supplies.
        Resources::Clear();
        c.arrange();
        bool done = false;
        // The whole message is compared, because several different errors leave the same state
        // behind and only the text tells them apart.
        EXPECT_EQ(ThrownBy([&] { PlumeMob::Init([&] { done = true; }); }), c.message);
        EXPECT_FALSE(done);
        EXPECT_FALSE(PlumeAds::IsInited());
        EXPECT_FALSE(AnyAvailable());
        EXPECT_NE(GameObject::Find("PlumeMob"), nullptr) << "the host stays";
        // Brings back the normal settings; otherwise the empty folder of the first row would still
        // be in use for the next one.
        Settings::Load();
    }
}

TEST_F(PlumeMobStartUp, TheShippedSettingsAssetIsFoundByTypeAndName) {
    std::shared_ptr<PlumeMobLoader> loader = PlumeMobLoader::Find();
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->GetSettings(), nullptr);
    const PlumeSettings& settings = *loader->GetSettings();
    // An assertion and not an expectation, because both halves are dereferenced below.
    ASSERT_TRUE(settings.AndroidAdSlots && settings.AndroidAnalytics);
    const AdSlots& slots = *settings.AndroidAdSlots;
    EXPECT_EQ(slots.Provider, ProviderType::TouTiao);
    // Ids are checked only for being filled in, so they can be replaced without touching this
    // test. The empty banner id further down is a deliberate expectation: the shipped game has no
    // banner unit.
    EXPECT_FALSE(slots.AdsAppId.empty());
    // The size has to be asserted before index 0 is read.
    ASSERT_EQ(slots.RewardVideoAdIds.size(), 1u);
    EXPECT_FALSE(slots.RewardVideoAdIds[0].empty());
    EXPECT_FALSE(slots.InterstitialAdId.empty());
    EXPECT_FALSE(slots.FullscreenVideoAdId.empty());
    EXPECT_FALSE(slots.SplashAdId.empty());
    EXPECT_TRUE(slots.BannerAdId.empty());
    EXPECT_TRUE(slots.UseConfigOnServer);
    EXPECT_TRUE(slots.DontDisplaySplashOnFirstLaunch);
    EXPECT_EQ(settings.AndroidAnalytics->vender, Plume::Mob::Internal::Analytics::AnalyticsVendor::None);
    // Comparing shared pointers checks that both ways of looking give the same object, not merely
    // equal contents.
    EXPECT_EQ(Resources::Load<PlumeMobLoader>(PlumeMobLoader::DEFAULT_ASSET_NAME), loader);
}

TEST_F(PlumeMobStartUp, DamagedSettingsCountAsMissingAndNeverLeakTheirValues) {
    struct Case {
        const char* name;
        const char* json;
        bool loader;
        bool settings;
    };
    // Two kinds of outcome. An empty object is valid and gives a loader without settings, while a
    // value of the wrong type or an unknown name gives no loader at all. Each text is well-formed
    // JSON, so only its content is at fault.
    const std::vector<Case> cases = {
        {"empty object", "{}", true, false},
        {"unknown provider", R"({"AndroidAdSlots":{"Provider":"secret-net"}})", false, false},
        {"provider out of range", R"({"AndroidAdSlots":{"Provider":9}})", false, false},
        {"ids not an array", R"({"AndroidAdSlots":{"RewardVideoAdIds":"secret-id"}})", false, false},
        {"id of the wrong type", R"({"AndroidAdSlots":{"RewardVideoAdIds":["a", 5]}})", false, false},
        {"flag of the wrong type", R"({"AndroidAdSlots":{"UseConfigOnServer":"yes"}})", false, false},
        {"half not an object", R"({"AndroidAnalytics":[]})", false, false},
        {"unknown vendor", R"({"AndroidAnalytics":{"vender":"Nobody"}})", false, false},
        {"provider by number", R"({"AndroidAdSlots":{"Provider":2}})", true, true},
        {"unknown keys ignored", R"({"AndroidAdSlots":{"Extra":1},"Other":true})", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::shared_ptr<PlumeMobLoader> loader = PlumeMobLoader::FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(loader != nullptr, c.loader);
        // A null loader stops the expression early and counts as having no settings.
        EXPECT_EQ(loader && loader->GetSettings(), c.settings);
        // Two rows carry a value that begins with "secret". A warning that quoted the bad value
        // would be caught here.
        EXPECT_FALSE(log.Contains("secret"));
    }
}

TEST_F(PlumeMobStartUp, AHostUnderAParentSaysSoAndStaysInert) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("PlumeMob", &parent->GetTransform());
    LogCapture log;
    // The parent is checked while the component is being added: the error is already logged on the
    // next line, without a frame having run.
    auto* host = child->AddComponent<PlumeMobBehaviour>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PlumeMob 的预设体必须在根节点层。"));
    EXPECT_FALSE(log.Contains("Initializing PlumeMob"));
    // The component disables itself instead of becoming the host.
    EXPECT_FALSE(host->Enabled());
}

using InvokeAfter = AdsTest;

TEST_F(InvokeAfter, RunsEachActionOnceAfterItsScaledDelay) {
    using Plume::Mob::Internal::DelayWait;
    // One wait object serves two actions below, so a wait must not keep progress that belongs to a
    // single action.
    const DelayWait shortWait(1.0f), longWait(3.0f);
    std::vector<std::string> order;
    // The longest delay is requested first, so the result shows that actions run by time due and
    // not by order of request. The two equal delays keep their order.
    PlumeMobBehaviour::InvokeAfter([&] { order.push_back("long"); }, longWait);
    PlumeMobBehaviour::InvokeAfter([&] { order.push_back("short-a"); }, shortWait);
    PlumeMobBehaviour::InvokeAfter([&] { order.push_back("short-b"); }, shortWait);
    Run(0.9f);
    EXPECT_TRUE(order.empty());
    // 0.9 s and 0.2 s make 1.1 s, just past the short delay.
    Run(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"short-a", "short-b"}));
    // From here each real second adds half a second of game time, and the long delay follows the
    // game time.
    rt.Clock().timeScale = 0.5f;
    Run(3.6f); // 1.8 s of game time: 2.9 s in all
    EXPECT_EQ(order.size(), 2u);
    // Adds 0.2 s of game time to the 2.9 s, so the total of 3.1 s passes the long delay of 3 s.
    Run(0.4f);
    EXPECT_EQ(order, (std::vector<std::string>{"short-a", "short-b", "long"}));
    // Another 2.5 s of game time would show an action that repeats.
    Run(5);
    EXPECT_EQ(order.size(), 3u);
}

} // namespace
} // namespace ads_test

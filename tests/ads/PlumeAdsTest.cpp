// The ads facade: which units exist for which slot settings, its answers and
// its nothing-shown callbacks, native start failures and the remote switch hand-off.
#include "tests/ads/AdsTestSupport.h"

#include <stdexcept>

#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/Http.h"
#include "game/ads/AdsServerConfig.h"

namespace ads_test {
namespace {

using PlumeAdsFacade = AdsTest;

TEST_F(PlumeAdsFacade, ProviderNoneInitialisesWithoutNativeSideOrUnits) {
    // Each id is filled in, so only the provider None can be the reason that no unit exists below.
    AdSlots slots = Slots({"rv"}, "inter", "full", "banner", "splash");
    slots.Provider = ProviderType::None;
    bool inited = false;
    PlumeAds::Init(slots, [&] { inited = true; });
    // Checked straight after the call: the callback has to run before Init returns. Initialised
    // and enabled are separate answers, and with provider None the first is true while the second
    // is false.
    EXPECT_TRUE(inited);
    EXPECT_TRUE(PlumeAds::IsInited());
    EXPECT_FALSE(PlumeAds::IsEnabled());
    EXPECT_TRUE(native->calls.empty());
    EXPECT_FALSE(PlumeAds::IsRewardedVideoAvailable(0));
    EXPECT_FALSE(PlumeAds::IsInterstitialAvailable());
    EXPECT_FALSE(PlumeAds::IsFullscreenVideoAvailable());
    EXPECT_FALSE(PlumeAds::IsBannerAvailable());
    EXPECT_FALSE(PlumeAds::IsSplashAvailable());

    LogCapture log;
    // An optional tells three outcomes apart. It stays empty if the callback never runs, and an
    // empty optional does not equal false, so the check below needs a real negative answer.
    std::optional<bool> rewarded;
    int interstitial = 0, fullscreen = 0, splash = 0;
    PlumeAds::ShowRewardedVideo(0, [&](bool success) { rewarded = success; });
    PlumeAds::ShowInterstitial([&] { ++interstitial; });
    PlumeAds::ShowFullscreenVideo([&] { ++fullscreen; });
    PlumeAds::ShowSplash([&] { ++splash; }, true);
    EXPECT_EQ(rewarded, false);
    // Each show must still call back although nothing is displayed, or a game waiting for the ad
    // to end would hang.
    EXPECT_EQ(interstitial + fullscreen + splash, 3);
    EXPECT_TRUE(log.Contains("[PlumeAds] No registered rewarded video ad slot. Index: 0"));
    EXPECT_TRUE(log.Contains("[PlumeAds] No registered intersitial ad slot."));
    EXPECT_TRUE(log.Contains("[PlumeAds] No registered fullscreen ad slot."));
    PlumeAds::ShowRewardedVideo(7, nullptr); // no array at all: no range to violate
    PlumeAds::HideBanner();
}

TEST_F(PlumeAdsFacade, RewardedSlotsFollowTheIdArray) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        std::vector<bool> slotExists; // by index
    };
    // An empty id at index 0 switches off the whole array: {"", "rv1"} expects no unit at index 1
    // although its id is set. A gap further on costs only its own index: {"rv0", "", "rv2"} keeps
    // index 2.
    const std::vector<Case> cases = {
        {"empty array", {}, {false}},
        {"first id empty", {"", "rv1"}, {false, false}},
        {"sparse", {"rv0", "", "rv2"}, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlumeMob::ResetForTests();
        NativeAdsFactory::Set([this] { return std::static_pointer_cast<INativeAds>(native); });
        // The same native object serves each row, so calls from the previous row have to be
        // dropped before the count at the end of the loop.
        native->calls.clear();
        InitAds(Slots(c.ids));
        // Loaded is raised for each id that is set, including rv1 in the "first id empty" row. An
        // index that stays unavailable therefore has no unit, rather than a unit still waiting for
        // its video.
        for (const std::string& id : c.ids)
            if (!id.empty()) AdsEvents::RaiseRewardedVideoLoadedEvent(id);
        for (std::size_t i = 0; i < c.slotExists.size(); ++i) {
            const int index = static_cast<int>(i);
            EXPECT_EQ(PlumeAds::IsRewardedVideoAvailable(index), c.slotExists[i]) << index;
            // Only the empty slots go on to the show, which must answer false and log its own
            // index.
            if (c.slotExists[i]) continue;
            LogCapture log;
            std::optional<bool> result;
            PlumeAds::ShowRewardedVideo(index, [&](bool success) { result = success; });
            EXPECT_EQ(result, false);
            EXPECT_TRUE(log.Contains("[PlumeAds] No registered rewarded video ad slot. Index: " + std::to_string(index)));
        }
        // The name is a plain character pointer, so one side is made a std::string to compare the
        // text and not the addresses.
        if (c.name == std::string("first id empty")) EXPECT_EQ(native->Count("LoadRewardedVideoAd:rv1"), 0);
    }
}

TEST_F(PlumeAdsFacade, AnIndexPastTheSlotArrayIsACallerError) {
    InitAds(Slots({"rv0", "", "rv2"}));
    // Three slots give the valid indices 0 to 2, so 3 and -1 are the nearest values outside. Index
    // 1 has an empty id but lies in range: by the test above it logs and answers false and does
    // not throw.
    EXPECT_THROW(PlumeAds::ShowRewardedVideo(3, nullptr), std::out_of_range);
    EXPECT_THROW(PlumeAds::ShowRewardedVideo(-1, nullptr), std::out_of_range);
    EXPECT_FALSE(PlumeAds::IsRewardedVideoAvailable(3)) << "the query answers, it does not throw";
    EXPECT_FALSE(PlumeAds::IsRewardedVideoAvailable(-1));
}

TEST_F(PlumeAdsFacade, NotLoadedShowsAnswerAtOnce) {
    // The units exist, but no loaded event is raised, so each show takes the "not loaded yet" path
    // and not the "no registered" one.
    InitAds(Slots({"rv0"}, "inter", "full"));
    LogCapture log;
    std::optional<bool> rewarded;
    int others = 0;
    PlumeAds::ShowRewardedVideo(0, [&](bool success) { rewarded = success; });
    PlumeAds::ShowInterstitial([&] { ++others; });
    PlumeAds::ShowFullscreenVideo([&] { ++others; });
    EXPECT_EQ(rewarded, false);
    EXPECT_EQ(others, 2);
    EXPECT_TRUE(log.Contains("[PlumeAds] Rewarded video ad is not loaded yet. Index: 0"));
    EXPECT_TRUE(log.Contains("[PlumeAds] Intersitial ad is not loaded yet."));
    EXPECT_TRUE(log.Contains("[PlumeAds] Fullscreen ad is not loaded yet."));
    // Counts cannot be negative, so a sum of zero means that none of the three shows reached the
    // native side.
    EXPECT_EQ(native->Count("ShowRewardedVideoAd:rv0") + native->Count("ShowInterstitialAd") +
                  native->Count("ShowFullscreenVideoAd"),
              0);
}

TEST_F(PlumeAdsFacade, ASecondFullscreenShowDuringPlaybackReplacesTheCallback) {
    InitAds(Slots({}, "", "full"));
    AdsEvents::RaiseFullscreenVideoLoadedEvent("full");
    std::vector<int> calls;
    // The video counts as playing from here until the closed event. The unit holds one callback,
    // so the second show overwrites this one, and closing runs only the newer.
    PlumeAds::ShowFullscreenVideo([&] { calls.push_back(1); });
    PlumeAds::ShowFullscreenVideo([&] { calls.push_back(2); });
    AdsEvents::RaiseFullscreenVideoClosedEvent("full");
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(PlumeAdsFacade, StartsTheNativeSideAndUnitsInOrder) {
    // The capture has to exist before InitAds, because the lines under test are written during the
    // start.
    LogCapture log;
    InitAds(Slots({"rv0", "rv1"}, "inter", "full", "banner", "splash"));
    EXPECT_TRUE(PlumeAds::IsEnabled());
    // Rewarded, interstitial and fullscreen units ask for a load as soon as they are made. Banner
    // and splash units are created too, as the log lines below show, but make no native call at
    // start.
    const std::vector<std::string> expected = {"Init", "LoadRewardedVideoAd:rv0", "LoadRewardedVideoAd:rv1",
                                               "LoadInterstitialAd:inter", "LoadFullscreenVideoAd:full"};
    EXPECT_EQ(native->calls, expected);
    std::vector<std::string> creations;
    // rfind with position 0 matches only at the start of the text, so this is a prefix test. Other
    // log lines are skipped, and the order of the kept ones is compared.
    for (const auto& line : log.Lines())
        if (line.text.rfind("[PlumeAds] Creating", 0) == 0 || line.text.rfind("[PlumeAds] Init ads", 0) == 0)
            creations.push_back(line.text);
    const std::vector<std::string> expectedLines = {
        "[PlumeAds] Init ads with provider Recording, autoload: True",
        "[PlumeAds] Creating a rewarded video for ad id rv0",
        "[PlumeAds] Creating a rewarded video for ad id rv1",
        "[PlumeAds] Creating an interstitial for ad id inter",
        "[PlumeAds] Creating a fullscreen video for ad id full",
        "[PlumeAds] Creating a banner for ad id banner",
        "[PlumeAds] Creating a splash for ad id splash",
    };
    EXPECT_EQ(creations, expectedLines);
}

TEST_F(PlumeAdsFacade, EveryIdEmptyMakesTheNativeSideButNoUnit) {
    InitAds(Slots({}));
    // Enabled depends on the native side here and not on the units: it stays true although there
    // is nothing to show.
    EXPECT_EQ(native->calls, std::vector<std::string>{"Init"});
    EXPECT_TRUE(PlumeAds::IsEnabled());
    EXPECT_FALSE(PlumeAds::IsBannerAvailable());
    EXPECT_FALSE(PlumeAds::IsSplashAvailable());
}

TEST_F(PlumeAdsFacade, AFailedNativeStartLeavesTheFacadeUninitialisedAndSilent) {
    // The failure is tried at two depths. In the first pass native Init throws; in the second it
    // succeeds and the first load request throws, when part of the start has already happened and
    // must be undone.
    for (bool atInit : {true, false}) {
        SCOPED_TRACE(atInit ? "native Init throws" : "first load throws");
        PlumeMob::ResetForTests();
        // A new native object for each pass, because the throw flag set on the old one would stay
        // set.
        native = std::make_shared<RecordingNativeAds>();
        NativeAdsFactory::Set([this] { return std::static_pointer_cast<INativeAds>(native); });
        (atInit ? native->initThrows : native->loadThrows) = true;
        bool inited = false;
        AdSlots slots = Slots({"rv0"}, "inter", "full", "banner", "splash");
        EXPECT_ANY_THROW(PlumeAds::Init(slots, [&] { inited = true; }));
        EXPECT_FALSE(inited);
        EXPECT_FALSE(PlumeAds::IsInited());
        EXPECT_FALSE(PlumeAds::IsEnabled());
        EXPECT_FALSE(PlumeAds::IsBannerAvailable());
        EXPECT_FALSE(PlumeAds::IsSplashAvailable());
        // A unit left over from the half-finished start would take these events and report itself
        // available, so they show that no such unit still listens.
        AdsEvents::RaiseRewardedVideoLoadedEvent("rv0");
        AdsEvents::RaiseInterstitialLoadedEvent("inter");
        EXPECT_FALSE(PlumeAds::IsRewardedVideoAvailable(0));
        EXPECT_FALSE(PlumeAds::IsInterstitialAvailable());
    }
}

TEST_F(PlumeAdsFacade, InitWithoutSlotsRaisesItsMessage) {
    try {
        PlumeAds::Init(std::nullopt, nullptr);
        // Reached only if Init returns normally; the catch below then has nothing to check.
        FAIL() << "no error";
    } catch (const PlumeMobException& e) {
        EXPECT_STREQ(e.what(), "AdSlots is null!");
    }
    EXPECT_FALSE(PlumeAds::IsInited());
}

// Adds an HTTP client whose answers the test releases by hand, so the time between asking for the
// remote switch and getting its answer can be examined.
class RemoteSwitchHandOff : public AdsTest {
protected:
    FakeHttpClient* http = nullptr;
    void SetUp() override {
        AdsTest::SetUp();
        auto client = std::make_unique<FakeHttpClient>();
        // The raw pointer is taken before the move, because Http owns the client afterwards. It is
        // valid only while that client stays installed.
        http = client.get();
        // Requests stay pending until CompleteAll is called.
        http->SetCompleteImmediately(false);
        Http::Install(std::move(client));
    }
    void TearDown() override {
        // The client is removed before the base class tears down its own state.
        Http::Install(nullptr);
        AdsTest::TearDown();
    }
    // Must equal the address the code asks for, query included, since the fake finds its answer by
    // it.
    std::string Url() const { return AdsServerConfig::SERVER_CONFIG_URL() + "?app=" + App::Identifier(); }
};

TEST_F(RemoteSwitchHandOff, TheInitCallbackWaitsForTheServerAnswer) {
    ASSERT_FALSE(AdsServerConfig::SERVER_CONFIG_URL().empty()) << "the config server address is a setting";
    AdSlots slots = Slots({"rv0"});
    slots.UseConfigOnServer = true;
    int inited = 0;
    PlumeAds::Init(slots, [&] { ++inited; });
    EXPECT_TRUE(PlumeAds::IsInited()) << "initialised while the switch is asked";
    // Frames alone must not release the callback while the request is still pending.
    Frames(3);
    EXPECT_EQ(inited, 0);
    // The raw literal stops inside the version value, and the last piece closes it. For version
    // 1.0 the body ends in "ads_enabled":0,"version":"1.0"}, so the answer names the running
    // version.
    http->SetAnswer(Url(), {200, R"({"status":1,"msg":"","ads_enabled":0,"version":")" + App::Version() + "\"}", ""});
    http->CompleteAll();
    Frames(3);
    EXPECT_EQ(inited, 1);
    EXPECT_FALSE(PlumeAds::IsEnabled()) << "the server turned this version off";
    // Not available because no video has been reported loaded yet, not because of the switch: the
    // event raised next makes the slot available while ads are off.
    EXPECT_TRUE(PlumeAds::IsRewardedVideoAvailable(0) == false);
    AdsEvents::RaiseRewardedVideoLoadedEvent("rv0");
    EXPECT_TRUE(PlumeAds::IsRewardedVideoAvailable(0)) << "availability ignores the switch";
}

TEST_F(RemoteSwitchHandOff, AFailedRequestStillReleasesTheCallbackWithAdsOn) {
    AdSlots slots = Slots({});
    slots.UseConfigOnServer = true;
    int inited = 0;
    PlumeAds::Init(slots, [&] { ++inited; });
    // Failure must not block the game: the callback still comes, and ads stay on as the default.
    http->CompleteAll(); // no answer set: the request fails
    Frames(3);
    EXPECT_EQ(inited, 1);
    EXPECT_TRUE(PlumeAds::IsEnabled());
}

TEST_F(RemoteSwitchHandOff, WithTheSwitchOffTheCallbackRunsInsideInit) {
    AdSlots slots = Slots({});
    slots.UseConfigOnServer = false;
    bool initedDuringInit = false;
    // The callback stores the opposite of the flag it sees. The result is true only if it runs
    // before the flag is set; a callback that came later, or never, would leave it false.
    PlumeAds::Init(slots, [&] { initedDuringInit = !PlumeAds::IsInited(); });
    EXPECT_TRUE(initedDuringInit) << "called inside Init, before the flag is set";
    // Answers are held back in this fixture, so a request that had been sent would still be
    // pending here.
    EXPECT_EQ(http->PendingCount(), 0u);
}

} // namespace
} // namespace ads_test

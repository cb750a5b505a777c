// The ad units' state machines, driven by raised AdsEvents against a recording
// native side, through the PlumeAds facade that owns them.
#include "tests/ads/AdsTestSupport.h"

#include <functional>
#include <optional>
#include <set>

#include "game/ads/InterstitialAd.h"
#include "game/ads/LoadableAdUnit.h"
#include "game/ads/SplashAd.h"
#include "game/ads/PlumeAnalytics.h"

namespace ads_test {
namespace {

// The recorder logs a call as its name, a colon and the id, for example "LoadRewardedVideoAd:rv0",
// so the expected strings below are built from these ids.
const std::string kRewardId = "rv0";
const std::string kInterId = "inter";
const std::string kFullId = "full";

using RewardedUnits = AdsTest;

// One way a rewarded show can end: the events raised after it, the answers its callback must have
// received and the number of load requests the events must have caused.
struct RewardedCase {
    const char* name;
    std::vector<std::function<void()>> events; // raised one per frame after Show()
    std::vector<bool> expectedCalls;
    // Counted from the moment Show() has returned, so the first automatic load is not included.
    long expectedLoadsAfterShow;
};

TEST_F(RewardedUnits, CompleteOnceWithTheRewardAnswerAndReloadOnEveryEnd) {
    // Each ending event asks for a load, but only the first one answers the callback. Reward then
    // close therefore gives one true and 2 loads, and a doubled close gives one false and 2 loads.
    const std::vector<RewardedCase> cases = {
        {"reward then close",
         {[] { AdsEvents::RaiseRewardedVideoGotRewardEvent(kRewardId); },
          [] { AdsEvents::RaiseRewardedVideoClosedEvent(kRewardId); }},
         {true},
         2},
        {"closed without reward", {[] { AdsEvents::RaiseRewardedVideoClosedEvent(kRewardId); }}, {false}, 1},
        {"failed to play", {[] { AdsEvents::RaiseRewardedVideoFailedToPlayEvent(kRewardId, "no fill"); }}, {false}, 1},
        {"close reported twice",
         {[] { AdsEvents::RaiseRewardedVideoClosedEvent(kRewardId); },
          [] { AdsEvents::RaiseRewardedVideoClosedEvent(kRewardId); }},
         {false},
         2},
    };
    for (const RewardedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The facade is static and the recorder is shared by the whole test, so both are cleared
        // for each case; otherwise loads and flags from the previous case would leak into the
        // counts.
        PlumeMob::ResetForTests();
        NativeAdsFactory::Set([this] { return std::static_pointer_cast<INativeAds>(native); });
        native->calls.clear();
        InitAds(Slots({kRewardId}));
        // No ad is really loaded here; raising the event is what makes the slot available, and the
        // show below depends on that.
        AdsEvents::RaiseRewardedVideoLoadedEvent(kRewardId);
        ASSERT_TRUE(PlumeAds::IsRewardedVideoAvailable(0));

        std::vector<bool> calls;
        // Answers are collected in a vector rather than a flag, so a second call of the callback
        // would be noticed.
        PlumeAds::ShowRewardedVideo(0, [&](bool success) { calls.push_back(success); });
        EXPECT_EQ(native->Count("ShowRewardedVideoAd:" + kRewardId), 1);
        EXPECT_FALSE(PlumeAds::IsRewardedVideoAvailable(0)) << "unavailable from Show() on, before any event";
        // Read after the show and before the first event, so the difference below belongs to the
        // events alone.
        const long loadsBefore = native->Count("LoadRewardedVideoAd:" + kRewardId);
        for (const auto& raise : c.events) {
            raise();
            Frames(1);
        }
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(native->Count("LoadRewardedVideoAd:" + kRewardId) - loadsBefore, c.expectedLoadsAfterShow);
    }
}

TEST_F(RewardedUnits, WithAutoloadOffACompletedShowStaysUnloaded) {
    // Has to be set before InitAds, which would otherwise send the first load request.
    native->autoLoad = false;
    InitAds(Slots({kRewardId}));
    EXPECT_EQ(native->Count("LoadRewardedVideoAd:" + kRewardId), 0) << "no first load without autoload";
    // The loaded event counts even though this unit never asked for a load, which gives the test
    // something to show.
    AdsEvents::RaiseRewardedVideoLoadedEvent(kRewardId);
    std::optional<bool> result;
    PlumeAds::ShowRewardedVideo(0, [&](bool success) { result = success; });
    // No close event and no frame follow, so the reward by itself must answer the callback and
    // clear the availability.
    AdsEvents::RaiseRewardedVideoGotRewardEvent(kRewardId);
    EXPECT_EQ(result, true);
    EXPECT_FALSE(PlumeAds::IsRewardedVideoAvailable(0));
    EXPECT_EQ(native->Count("LoadRewardedVideoAd:" + kRewardId), 0);
}

using InterstitialUnit = AdsTest;

// With no shown event the unit has to give up by itself, or a caller waiting for the callback
// would be stuck.
TEST_F(InterstitialUnit, WithoutAShownReportTheShowCompletesAfterFiveSecondsOfGameTime) {
    InitAds(Slots({}, kInterId));
    AdsEvents::RaiseInterstitialLoadedEvent(kInterId);
    int calls = 0;
    LogCapture log;
    PlumeAds::ShowInterstitial([&] { ++calls; });
    EXPECT_TRUE(PlumeAds::IsInterstitialAvailable()) << "stays loaded while showing";
    // The limit of 5 s is bracketed: nothing may happen by 4.8 s, and the callback must have run
    // by 4.8 + 0.4 = 5.2 s.
    Run(4.8f);
    EXPECT_EQ(calls, 0);
    Run(0.4f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(InterstitialAd::SHOW_TIMEOUT_LOG));

    // Taken after the time-out, so the comparison below sees only the load caused by the late
    // close.
    const long loads = native->Count("LoadInterstitialAd:" + kInterId);
    AdsEvents::RaiseInterstitialClosedEvent(kInterId);
    EXPECT_EQ(calls, 1) << "a late close calls nobody";
    EXPECT_EQ(native->Count("LoadInterstitialAd:" + kInterId), loads + 1) << "but reloads once more";
}

// The shown event has to disarm the time-out; afterwards the close alone completes the show.
TEST_F(InterstitialUnit, ShownAndClosedWithinTheTimeOutCompletesOnceAtTheClose) {
    InitAds(Slots({}, kInterId));
    AdsEvents::RaiseInterstitialLoadedEvent(kInterId);
    int calls = 0;
    LogCapture log;
    PlumeAds::ShowInterstitial([&] { ++calls; });
    Run(1);
    AdsEvents::RaiseInterstitialShownEvent(kInterId);
    Run(1);
    AdsEvents::RaiseInterstitialClosedEvent(kInterId);
    EXPECT_EQ(calls, 1);
    // The ad is loaded again before the old limit of 5 s is reached. The run below goes to 1 + 1 +
    // 5 = 7 s after the show, so a time-out still armed would log its line or disturb the new ad.
    AdsEvents::RaiseInterstitialLoadedEvent(kInterId);
    Run(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(log.Contains(InterstitialAd::SHOW_TIMEOUT_LOG));
    EXPECT_TRUE(PlumeAds::IsInterstitialAvailable()) << "the spent time-out leaves the reloaded ad alone";
}

TEST_F(InterstitialUnit, TheTimeOutStretchesWithTheTimeScale) {
    InitAds(Slots({}, kInterId));
    AdsEvents::RaiseInterstitialLoadedEvent(kInterId);
    int calls = 0;
    rt.Clock().timeScale = 0.5f;
    PlumeAds::ShowInterstitial([&] { ++calls; });
    Run(9.6f);
    EXPECT_EQ(calls, 0);
    Run(0.6f);
    EXPECT_EQ(calls, 1);
}

using FullscreenUnit = AdsTest;

// A caller may ask for availability inside its own callback, so the flag must already be cleared
// when the callback runs, not just after it.
TEST_F(FullscreenUnit, StaysLoadedWhilePlayingAndIsUnloadedWhenItsCallbackRuns) {
    InitAds(Slots({}, "", kFullId));
    AdsEvents::RaiseFullscreenVideoLoadedEvent(kFullId);
    // An empty optional differs from false, so the final check also fails if the callback never
    // ran.
    std::optional<bool> availableInCallback;
    PlumeAds::ShowFullscreenVideo([&] { availableInCallback = PlumeAds::IsFullscreenVideoAvailable(); });
    EXPECT_TRUE(PlumeAds::IsFullscreenVideoAvailable());
    AdsEvents::RaiseFullscreenVideoFailedToPlayEvent(kFullId, "decoder");
    EXPECT_EQ(availableInCallback, false);
}

// The behaviour the three twins share, checked on each.
struct TwinKind {
    // Labels the kind in the failure trace.
    const char* name;
    // Only one kind's id is filled in, so InitAds sets up one loadable unit and IdOf can tell
    // which one.
    AdSlots slots;
    // The exact recorder entry for a load of this kind, used for counting requests.
    std::string loadCall;
    std::function<void(const std::string&)> loaded;
    std::function<void(const std::string&)> expired;
    // Takes the ad id and then the error text, which the unit is expected to log.
    std::function<void(const std::string&, const std::string&)> failed;
    std::function<bool()> available;
};

// Binds each kind to its own events and availability query, so one test body can run over all
// three. Rewarded ads are asked for by slot index, and the other two have a single slot.
std::vector<TwinKind> Twins() {
    return {
        {"rewarded", Slots({kRewardId}), "LoadRewardedVideoAd:" + kRewardId, AdsEvents::RaiseRewardedVideoLoadedEvent,
         AdsEvents::RaiseRewardedVideoExpiredEvent, AdsEvents::RaiseRewardedVideoFailedToLoadEvent,
         [] { return PlumeAds::IsRewardedVideoAvailable(0); }},
        {"interstitial", Slots({}, kInterId), "LoadInterstitialAd:" + kInterId, AdsEvents::RaiseInterstitialLoadedEvent,
         AdsEvents::RaiseInterstitialExpiredEvent, AdsEvents::RaiseInterstitialFailedEvent,
         [] { return PlumeAds::IsInterstitialAvailable(); }},
        {"fullscreen", Slots({}, "", kFullId), "LoadFullscreenVideoAd:" + kFullId,
         AdsEvents::RaiseFullscreenVideoLoadedEvent, AdsEvents::RaiseFullscreenVideoExpiredEvent,
         AdsEvents::RaiseFullscreenVideoFailedToLoadEvent, [] { return PlumeAds::IsFullscreenVideoAvailable(); }},
    };
}

// Returns the one id that Twins filled in, trying rewarded, then interstitial, then fullscreen.
// For Slots({}, kInterId) the rewarded list is empty and the interstitial id is set, so the result
// is "inter".
std::string IdOf(const TwinKind& kind) {
    if (!kind.slots.RewardVideoAdIds.empty()) return kind.slots.RewardVideoAdIds[0];
    return kind.slots.InterstitialAdId.empty() ? kind.slots.FullscreenVideoAdId : kind.slots.InterstitialAdId;
}

// Lets one test go through several kinds and settings by starting the ads afresh for each.
class TwinUnits : public AdsTest {
protected:
    void Restart(const TwinKind& kind, bool autoLoad = true) {
        PlumeMob::ResetForTests();
        NativeAdsFactory::Set([this] { return std::static_pointer_cast<INativeAds>(native); });
        native->calls.clear();
        // Set before InitAds, because the first automatic load goes out during that call.
        native->autoLoad = autoLoad;
        InitAds(kind.slots);
    }
};

// Being offline changes only what is logged, not the retry rhythm, so every kind goes through the
// same steps with and without a network.
TEST_F(TwinUnits, FailedLoadsAreRetriedEveryThreeSecondsOfGameTime) {
    for (bool reachable : {true, false}) {
        for (const TwinKind& kind : Twins()) {
            SCOPED_TRACE(std::string(kind.name) + (reachable ? " online" : " offline"));
            Restart(kind);
            // Changed after the restart, so the first load has already gone out and the setting
            // affects only the failures that follow.
            app->reachability = reachable ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
            LogCapture log;
            ASSERT_EQ(native->Count(kind.loadCall), 1) << "autoload asks at once";
            // Each failure starts a new wait of 3 s: no request after 2.9 s, one after 3.1 s. The
            // count goes from 1 to 2, then 3, then 4 over the three rounds.
            for (int attempt = 1; attempt <= 3; ++attempt) {
                kind.failed(IdOf(kind), "network error 1001");
                Run(2.9f);
                EXPECT_EQ(native->Count(kind.loadCall), attempt);
                Run(0.2f);
                EXPECT_EQ(native->Count(kind.loadCall), attempt + 1);
            }
            EXPECT_TRUE(log.Contains("failed to load"));
            EXPECT_TRUE(log.Contains("network error 1001"));
            // The no-network line must appear offline and must be absent online.
            EXPECT_EQ(log.Contains(LoadableAdUnit::NO_NETWORK_LOG), !reachable);
            EXPECT_FALSE(kind.available());
        }
    }
}

// No time passes between the expiry and the checks, so the reload has to be sent from within the
// event itself.
TEST_F(TwinUnits, ExpiryReloadsAtOnceWithAutoloadAndChangesNothingWithout) {
    for (const TwinKind& kind : Twins()) {
        SCOPED_TRACE(kind.name);
        Restart(kind);
        kind.loaded(IdOf(kind));
        ASSERT_TRUE(kind.available());
        kind.expired(IdOf(kind));
        // One load from the start and one from the expiry.
        EXPECT_EQ(native->Count(kind.loadCall), 2);
        EXPECT_FALSE(kind.available()) << "loading again";

        Restart(kind, false);
        kind.loaded(IdOf(kind));
        kind.expired(IdOf(kind));
        EXPECT_EQ(native->Count(kind.loadCall), 0);
        EXPECT_TRUE(kind.available()) << "without autoload the flag keeps its value";
    }
}

// Events reach units by id, so a unit has to ignore those that carry a different one.
TEST_F(TwinUnits, EventsForAnotherAdIdChangeNothing) {
    for (const TwinKind& kind : Twins()) {
        SCOPED_TRACE(kind.name);
        Restart(kind);
        kind.loaded("someone-else");
        EXPECT_FALSE(kind.available());
        kind.loaded(IdOf(kind));
        // The trailing space makes the id almost equal, which would catch a prefix or trimmed
        // comparison.
        kind.expired(IdOf(kind) + " ");
        kind.failed("someone-else", "x");
        // Longer than the retry wait of 3 s, so a failure wrongly accepted would show up as a
        // second load.
        Run(4);
        EXPECT_TRUE(kind.available());
        EXPECT_EQ(native->Count(kind.loadCall), 1);
    }
}

// A single event has to reach every unit with that id, not stop at the first match.
TEST_F(TwinUnits, TwoSlotsWithOneIdBothReact) {
    InitAds(Slots({"same", "same"}));
    AdsEvents::RaiseRewardedVideoLoadedEvent("same");
    EXPECT_TRUE(PlumeAds::IsRewardedVideoAvailable(0));
    EXPECT_TRUE(PlumeAds::IsRewardedVideoAvailable(1));
}

using BannerUnit = AdsTest;

// The two callbacks live differently: the shown one is used up by its first event, while the
// failure one answers every matching failure.
TEST_F(BannerUnit, OnAdShownRunsOncePerShowAndFailuresKeepTheirCallback) {
    InitAds(Slots({}, "", "", "banner"));
    EXPECT_TRUE(native->calls == std::vector<std::string>{"Init"}) << "a banner does not load by itself";
    int shown = 0, failed = 0;
    PlumeAds::ShowBanner(true, [&] { ++shown; }, [&] { ++failed; });
    AdsEvents::RaiseBannerShownEvent("banner");
    AdsEvents::RaiseBannerShownEvent("banner");
    EXPECT_EQ(shown, 1);
    AdsEvents::RaiseBannerFailedEvent("banner", "e");
    AdsEvents::RaiseBannerFailedEvent("banner", "e");
    AdsEvents::RaiseBannerFailedEvent("other", "e");
    // Three failures were raised, but the one for "other" does not count.
    EXPECT_EQ(failed, 2);

    // A new show brings a new shown callback, so the next shown event counts again and the total
    // reaches 2.
    PlumeAds::ShowBanner(false, [&] { ++shown; }, nullptr);
    AdsEvents::RaiseBannerShownEvent("banner");
    EXPECT_EQ(shown, 2);
    PlumeAds::HideBanner();
    // The bool argument chooses the edge of the screen: the two shows, one true and one false, are
    // recorded once as Bottom and once as Top.
    EXPECT_EQ(native->Count("DisplayBannerAd:banner:Bottom"), 1);
    EXPECT_EQ(native->Count("DisplayBannerAd:banner:Top"), 1);
    EXPECT_EQ(native->Count("RemoveBannerAd"), 1);
}

using SplashUnit = AdsTest;

// The skipped splash must still complete, so start-up code waiting for it can go on. The callback
// runs inside ShowSplash itself, and the native side is never asked to show anything.
TEST_F(SplashUnit, FirstLaunchSkipsTheSplashAndCleansUpAtOnce) {
    Plume::Mob::PlumeAnalytics::OnAppStarted(); // the first launch, counted before the ads start
    AdSlots slots = Slots({}, "", "", "", "splash");
    slots.DontDisplaySplashOnFirstLaunch = true;
    InitAds(slots);
    LogCapture log;
    int completed = 0;
    PlumeAds::ShowSplash([&] { ++completed; }, true);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(log.Contains(SplashAd::SKIP_FIRST_LAUNCH_LOG));
    EXPECT_EQ(native->Count("ShowSplashAd:splash"), 0);
    EXPECT_FALSE(PlumeAds::IsSplashAvailable());
    EXPECT_TRUE(log.Contains("[PlumeAds] Destroying splash for ad id splash"));
    // Raised after the clean-up to prove that the destroyed unit no longer listens; otherwise the
    // callback could run twice.
    AdsEvents::RaiseSplashCompletedEvent();
    EXPECT_EQ(completed, 1) << "the cleaned-up unit left the events";
}

// The skip option is switched on here too, but with a stored launch count of 2 it must have no
// effect. Completion and failure both have to lead to the callback and the clean-up.
TEST_F(SplashUnit, LaterLaunchesShowTheSplashUntilItEndsOrFails) {
    struct Case {
        const char* name;
        std::function<void()> end;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"completed", [] { AdsEvents::RaiseSplashCompletedEvent(); }, "[PlumeAds] Splash for ad id splash completed"},
        {"failed", [] { AdsEvents::RaiseSplashFailedEvent("timeout"); }, "[PlumeAds] Splash for ad id splash failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlumeMob::ResetForTests();
        NativeAdsFactory::Set([this] { return std::static_pointer_cast<INativeAds>(native); });
        native->calls.clear();
        // Written after the reset and before InitAds, so the ads start with the count of a later
        // launch.
        Prefs::SetInt(Plume::Mob::PlumeAnalytics::PREFS_LAUNCH_COUNT, 2);
        AdSlots slots = Slots({}, "", "", "", "splash");
        slots.DontDisplaySplashOnFirstLaunch = true;
        InitAds(slots);
        std::vector<std::string> order;
        // The callback notes whether the splash still exists while it runs: "complete" if it does,
        // "late" if it has already been destroyed. The vector also reveals a second call.
        PlumeAds::ShowSplash([&] { order.push_back(PlumeAds::IsSplashAvailable() ? "complete" : "late"); }, true);
        EXPECT_EQ(native->Count("ShowSplashAd:splash"), 1);
        EXPECT_TRUE(order.empty());
        // Opened after the show, so the line searched for below can only come from the ending
        // event.
        LogCapture log;
        c.end();
        EXPECT_EQ(order, std::vector<std::string>{"complete"}) << "the callback runs before the clean-up";
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_FALSE(PlumeAds::IsSplashAvailable());
    }
}

// With false as the second argument the caller keeps the splash, so it is still available after
// completing.
TEST_F(SplashUnit, WithoutAutomaticCleanUpTheUnitStays) {
    Prefs::SetInt(Plume::Mob::PlumeAnalytics::PREFS_LAUNCH_COUNT, 1);
    InitAds(Slots({}, "", "", "", "splash")); // skipping not asked for: shows on the first launch too
    int completed = 0;
    PlumeAds::ShowSplash([&] { ++completed; }, false);
    EXPECT_EQ(native->Count("ShowSplashAd:splash"), 1);
    AdsEvents::RaiseSplashCompletedEvent();
    // The unit is still listening this time, so the count stays at 1 only because the first event
    // used up the callback.
    AdsEvents::RaiseSplashCompletedEvent();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(PlumeAds::IsSplashAvailable());
}

using AdIdsInTheLog = AdsTest;

// Takes every kind of unit through its events, so that log lines can be matched to ad ids in full,
// while the app key must not show up anywhere.
TEST_F(AdIdsInTheLog, AppearWholeInEveryLineOfAUnitsLifeAndTheAppKeyInNone) {
    // All five ids differ, so a line that names the wrong unit's id does not match the expected
    // text.
    const std::string rv = "945386217", in = "945386218", fs = "945386219", bn = "945386220", sp = "887654321";
    const std::string appKey = "5fc917c713dd4e8f7a4660ac";
    Prefs::SetInt(Plume::Mob::PlumeAnalytics::PREFS_LAUNCH_COUNT, 3);
    AdSlots slots = Slots({rv}, in, fs, bn, sp);
    slots.AdsAppId = appKey;
    // Opened before InitAds, because the "Creating" lines and the first "Loading" lines are
    // written during that call.
    LogCapture log;
    InitAds(slots);
    AdsEvents::RaiseRewardedVideoLoadedEvent(rv);
    // The callbacks are null throughout this test, so the units also have to get through their
    // endings with nobody to call.
    PlumeAds::ShowRewardedVideo(0, nullptr);
    AdsEvents::RaiseRewardedVideoGotRewardEvent(rv);
    AdsEvents::RaiseRewardedVideoClosedEvent(rv);
    AdsEvents::RaiseRewardedVideoExpiredEvent(rv);
    AdsEvents::RaiseRewardedVideoFailedToLoadEvent(rv, "timeout");
    AdsEvents::RaiseRewardedVideoFailedToPlayEvent(rv, "no fill");
    AdsEvents::RaiseInterstitialLoadedEvent(in);
    PlumeAds::ShowInterstitial(nullptr);
    AdsEvents::RaiseInterstitialShownEvent(in);
    AdsEvents::RaiseInterstitialClickedEvent(in);
    AdsEvents::RaiseInterstitialClosedEvent(in);
    AdsEvents::RaiseInterstitialExpiredEvent(in);
    AdsEvents::RaiseInterstitialFailedEvent(in, "no fill");
    AdsEvents::RaiseFullscreenVideoLoadedEvent(fs);
    PlumeAds::ShowFullscreenVideo(nullptr);
    AdsEvents::RaiseFullscreenVideoClosedEvent(fs);
    AdsEvents::RaiseFullscreenVideoExpiredEvent(fs);
    AdsEvents::RaiseFullscreenVideoFailedToLoadEvent(fs, "timeout");
    AdsEvents::RaiseFullscreenVideoFailedToPlayEvent(fs, "no fill");
    PlumeAds::ShowBanner(true, nullptr, nullptr);
    AdsEvents::RaiseBannerShownEvent(bn);
    AdsEvents::RaiseBannerClickedEvent(bn);
    AdsEvents::RaiseBannerFailedEvent(bn, "no fill");
    PlumeAds::HideBanner();
    // Automatic clean-up is asked for, which is what produces the "Destroying" line once the
    // splash completes.
    PlumeAds::ShowSplash(nullptr, true);
    AdsEvents::RaiseSplashCompletedEvent();
    // Long enough for the 3 s retries after the failed loads to run, so their lines are covered by
    // the app key check as well.
    Run(4);

    const std::vector<std::string> expected{
        "[PlumeAds] Creating a rewarded video for ad id 945386217",
        "[PlumeAds] Loading rewarded video for ad id 945386217",
        "[PlumeAds] Rewarded video ad for ad id 945386217 loaded",
        "[PlumeAds] Showing rewarded video for ad id 945386217",
        "[PlumeAds] Rewarded video ad for ad id 945386217 did get reward",
        "[PlumeAds] Rewarded video for ad id 945386217 closed",
        "[PlumeAds] Rewarded video for ad id 945386217 expired",
        "[PlumeAds] Rewarded video for ad id 945386217 failed to load",
        "[PlumeAds] Rewarded video for ad id 945386217 failed to play",
        "[PlumeAds] Creating an interstitial for ad id 945386218",
        "[PlumeAds] Loading interstitial for ad id 945386218",
        "[PlumeAds] Interstitial ad for ad id 945386218 loaded",
        "[PlumeAds] Showing interstitial for ad id 945386218",
        "[PlumeAds] Interstitial for ad id 945386218 displayed",
        "[PlumeAds] Interstitial ad for ad id 945386218 clicked",
        "[PlumeAds] Interstitial for ad id 945386218 closed",
        "[PlumeAds] Interstitial for ad id 945386218 expired",
        "[PlumeAds] Interstitial for ad id 945386218 failed to load",
        "[PlumeAds] Creating a fullscreen video for ad id 945386219",
        "[PlumeAds] Loading fullscreen video for ad id 945386219",
        "[PlumeAds] Fullscreen video ad for ad id 945386219 loaded",
        "[PlumeAds] Showing fullscreen video for ad id 945386219",
        "[PlumeAds] Fullscreen video for ad id 945386219 closed",
        "[PlumeAds] Fullscreen video for ad id 945386219 expired",
        "[PlumeAds] Fullscreen video for ad id 945386219 failed to load",
        "[PlumeAds] Fullscreen video for ad id 945386219 failed to play",
        "[PlumeAds] Creating a banner for ad id 945386220",
        "[PlumeAds] Showing banner for ad id 945386220",
        "[PlumeAds] Banner ad for ad id 945386220 displayed",
        "[PlumeAds] Banner ad for ad id 945386220 did get clicked",
        "[PlumeAds] Banner ad for ad id 945386220 failed to load",
        "[PlumeAds] Hiding banner for ad id 945386220",
        "[PlumeAds] Creating a splash for ad id 887654321",
        "[PlumeAds] Showing splash for ad id 887654321",
        "[PlumeAds] Splash for ad id 887654321 completed",
        "[PlumeAds] Destroying splash for ad id 887654321",
    };
    // A set drops repeats and order: a "Loading" line may be logged several times, and the count
    // of 1 below only means that it appeared at all.
    std::set<std::string> lines;
    for (const LogCapture::Line& line : log.Lines()) lines.insert(line.text);
    for (const std::string& line : expected) EXPECT_EQ(lines.count(line), 1u) << line;
    // Searches for the key anywhere within the captured lines, not just as a whole line.
    EXPECT_FALSE(log.Contains(appKey));
}

} // namespace
} // namespace ads_test

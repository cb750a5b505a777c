// The Android ads bridge against the fake Java wrapper in the embedded JVM:
// the wrapper calls with their exact Java arguments, the callback object's
// reports crossing from Java threads to the main thread, and whole ad flows.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Settings.h"
#include "game/ads/AdsAndroidCallbacks.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/MainThreadDispatcher.h"
#include "game/ads/NativeAdsFactory.h"
#include "game/ads/PlumeAds.h"
#include "game/ads/PlumeMobException.h"
#include "game/ads/TTAndroidNativeAds.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/TestJvm.h"

namespace {

using engine::JavaBridge;
using engine::JavaObject;
using engine::JavaResult;
using engine::LogCapture;
using engine::LogLevel;
using Plume::Mob::PlumeAds;
using Plume::Mob::PlumeMobException;
using Plume::Mob::Internal::MainThreadDispatcher;
using namespace Plume::Mob::Internal::Ads;

// The fake Java class behind the bridge. Its static methods are also the tests' controls: they
// reset it, list its calls, make methods fail and start reports.
constexpr const char* kWrapper = "com.plume.mob.ads.toutiao.SdkWrapper";

// Every ad event as "Name(args)", in the order raised.
class EventRecorder {
public:
    // Subscribes to the ad events and queues a matching removal for each one. The handlers hold a
    // pointer to this object, so they have to be gone before it is.
    EventRecorder() {
        Id("RewardedVideoLoaded", AdsEvents::OnRewardedVideoLoadedEvent);
        Id("RewardedVideoGotReward", AdsEvents::OnRewardedVideoGotRewardEvent);
        Id("RewardedVideoClosed", AdsEvents::OnRewardedVideoClosedEvent);
        Id("RewardedVideoExpired", AdsEvents::OnRewardedVideoExpiredEvent);
        IdError("RewardedVideoFailedToLoad", AdsEvents::OnRewardedVideoFailedToLoadEvent);
        IdError("RewardedVideoFailedToPlay", AdsEvents::OnRewardedVideoFailedToPlayEvent);
        Id("InterstitialLoaded", AdsEvents::OnInterstitialLoadedEvent);
        Id("InterstitialShown", AdsEvents::OnInterstitialShownEvent);
        Id("InterstitialClicked", AdsEvents::OnInterstitialClickedEvent);
        Id("InterstitialClosed", AdsEvents::OnInterstitialClosedEvent);
        Id("InterstitialExpired", AdsEvents::OnInterstitialExpiredEvent);
        IdError("InterstitialFailed", AdsEvents::OnInterstitialFailedEvent);
        Id("FullscreenVideoLoaded", AdsEvents::OnFullscreenVideoLoadedEvent);
        Id("FullscreenVideoClosed", AdsEvents::OnFullscreenVideoClosedEvent);
        Id("FullscreenVideoExpired", AdsEvents::OnFullscreenVideoExpiredEvent);
        IdError("FullscreenVideoFailedToLoad", AdsEvents::OnFullscreenVideoFailedToLoadEvent);
        IdError("FullscreenVideoFailedToPlay", AdsEvents::OnFullscreenVideoFailedToPlayEvent);
        Id("BannerShown", AdsEvents::OnBannerShownEvent);
        Id("BannerClicked", AdsEvents::OnBannerClickedEvent);
        IdError("BannerFailed", AdsEvents::OnBannerFailedEvent);
        // The splash events carry no ad id and so do not fit the two helpers: completed has no
        // argument at all, and failed has only the error text.
        const auto completed = AdsEvents::OnSplashCompletedEvent.Add([this] { Record("SplashCompleted()"); });
        m_leave.push_back([completed] { AdsEvents::OnSplashCompletedEvent.Remove(completed); });
        const auto failed =
            AdsEvents::OnSplashFailedEvent.Add([this](const std::string& e) { Record("SplashFailed(" + e + ")"); });
        m_leave.push_back([failed] { AdsEvents::OnSplashFailedEvent.Remove(failed); });
    }
    // Runs the stored removals, each with the handle it got when subscribing, so other listeners
    // of the same events are left alone.
    ~EventRecorder() {
        for (auto& leave : m_leave) leave();
    }
    // A copy would repeat the removals while the handlers went on writing to the first object, so
    // copying is ruled out.
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<std::string> lines;
    // Once set it stays set for the life of the recorder: a single event on a wrong thread is
    // enough.
    bool raisedOffMainThread = false;

    // Used where the end of a line is not fixed, such as an error text that comes from Java.
    bool HasLineStartingWith(const std::string& prefix) const {
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }

private:
    // The line is recorded even on a wrong thread, so a test sees both what was raised and that it
    // came from the wrong place.
    void Record(std::string line) {
        if (std::this_thread::get_id() != m_mainThread) raisedOffMainThread = true;
        lines.push_back(std::move(line));
    }
    // The name is copied into the handler, because the parameter is gone when the event fires. The
    // event itself is held by reference for the later removal, so it must outlive the recorder.
    void Id(const std::string& name, AdsEvents::AdIdEvent& event) {
        const auto id = event.Add([this, name](const std::string& adId) { Record(name + "(" + adId + ")"); });
        m_leave.push_back([&event, id] { event.Remove(id); });
    }
    void IdError(const std::string& name, AdsEvents::AdIdErrorEvent& event) {
        const auto id = event.Add([this, name](const std::string& adId, const std::string& error) {
            Record(name + "(" + adId + ", " + error + ")");
        });
        m_leave.push_back([&event, id] { event.Remove(id); });
    }

    std::vector<std::function<void()>> m_leave;
    // The thread that builds the recorder counts as the main one. Member initialisers run before
    // the constructor body, so the value is set before the first handler is added.
    std::thread::id m_mainThread = std::this_thread::get_id();
};

// Runs the bridge against a wrapper that answers from Java threads. The facade, events, dispatcher
// and Java class keep static state, so both ends of a test clear it, and a test must not end while
// reports are still on their way.
class TTAndroidNativeAdsTest : public platform_test::JavaFixture {
protected:
    // Declared before the recorder, so it is destroyed after it.
    engine::Runtime rt;
    std::unique_ptr<EventRecorder> events;

    void SetUp() override {
        JavaFixture::SetUp();
        // A failed assertion in the base SetUp leaves only that function. Without this check the
        // calls below would go on with no usable JVM.
        if (HasFatalFailure()) return;
        engine::App::Install(nullptr);
        engine::Settings::Load();
        PlumeAds::ResetForTests();
        NativeAdsFactory::Reset();
        AdsEvents::ClearAll();
        MainThreadDispatcher::ResetForTests();
        ASSERT_TRUE(JavaBridge::CallStatic(kWrapper, "reset", "()V").ok);
        // Made after ClearAll, which would otherwise remove the recorder's handlers again.
        events = std::make_unique<EventRecorder>();
    }

    void TearDown() override {
        // Reports still on their way must not land in the next test.
        EXPECT_TRUE(WaitForReports());
        // The recorder takes its own handlers off first, while their handles are still valid; the
        // general clearing comes after that.
        events.reset();
        PlumeAds::ResetForTests();
        AdsEvents::ClearAll();
        MainThreadDispatcher::ResetForTests();
        rt.DestroyAll();
        engine::App::Install(nullptr);
    }

    // True once the fake has made every report it started (bounded by a count of polls).
    static bool WaitForReports() {
        // Up to 10000 polls with a pause of one millisecond, so at least about ten seconds before
        // giving up. The count is read once more at the end, so a report that finishes during the
        // last pause still counts.
        for (int i = 0; i < 10000 && PendingReports() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return PendingReports() == 0;
    }
    static int PendingReports() {
        // A failed call reads as nothing pending, so waiting ends at once instead of running to
        // its limit.
        JavaResult pending = JavaBridge::CallStatic(kWrapper, "pendingReports", "()I");
        return pending.ok ? std::get<std::int32_t>(pending.value) : 0;
    }
    // The wrapper's calls, one per line. If Java cannot be asked, the error comes back in angle
    // brackets, so a failed comparison prints the reason.
    static std::string WrapperCalls() {
        JavaResult calls = JavaBridge::CallStatic(kWrapper, "calls", "()Ljava/lang/String;");
        return calls.ok ? std::get<std::string>(calls.value) : "<" + calls.error + ">";
    }
    static int CountCalls(const std::string& line) {
        int count = 0;
        // Newlines on both sides make only whole lines match, so "Init" does not count
        // "Init(...)". For the calls "A" and "A" the text is "\nA\nA\n". The matches start at 0
        // and 2 and share the middle newline, so the search has to go on from at + 1 and not from
        // behind the match.
        const std::string all = "\n" + WrapperCalls() + "\n", needle = "\n" + line + "\n";
        for (size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) ++count;
        return count;
    }
    static int WrapperInstances() {
        JavaResult count = JavaBridge::CallStatic(kWrapper, "instanceCount", "()I");
        // The value -1 equals no real count, so a failed call cannot pass as "no wrapper was
        // made".
        return count.ok ? std::get<std::int32_t>(count.value) : -1;
    }
    static void FailCalls(const std::string& method) {
        // A failed assertion leaves only this helper; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(JavaBridge::CallStatic(kWrapper, "failCalls", "(Ljava/lang/String;)V", {method}).ok);
    }
    // Makes the fake call the named callback with this ad id, as if an ad had changed its state.
    static void Report(const std::string& callback, const std::string& adId) {
        ASSERT_TRUE(
            JavaBridge::CallStatic(kWrapper, "report", "(Ljava/lang/String;Ljava/lang/String;)V", {callback, adId}).ok);
    }

    // Frames of the headless runtime until `done`, with a pause for the Java threads;
    // the bound counts frames and is generous enough for a slow sanitizer run.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        // The condition is checked before each frame, so one that already holds costs no frame,
        // and once more after the last. Frames are needed because reports reach their listeners
        // only while the main thread drains its queue.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            rt.Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // The least that the bridge accepts: the right provider and an app id. Tests add the ad ids
    // they need, since those decide which units and size calls follow.
    static AdSlots Slots() {
        AdSlots slots;
        slots.Provider = ProviderType::TouTiao;
        slots.AdsAppId = "test-app-key";
        return slots;
    }
};

TEST_F(TTAndroidNativeAdsTest, InitMakesTheWrapperAndPassesItsFixedArguments) {
    using engine::ScreenOrientation;
    struct Case {
        ScreenOrientation orientation;
        std::string interstitialId, bannerId;
        std::string calls;
    };
    // The fourth argument is the only one that depends on the orientation. It is true for Portrait
    // alone, so PortraitUpsideDown gives the same call as the two landscape cases.
    const std::string upright = "Init(test-app-key, MotoDrum, false, true, true)";
    const std::string sideways = "Init(test-app-key, MotoDrum, false, false, true)";
    // Each size call belongs to one ad kind and is made only if that id is set: with only the
    // banner id, just SetBannerPreferSize follows Init. Interstitial comes before banner when both
    // are present.
    const std::vector<Case> cases = {
        {ScreenOrientation::Portrait, "int-0", "bn-0",
         upright + "\nSetInterstitialSize(350.0, 350.0)\nSetBannerPreferSize(350.0, 80.0)"},
        {ScreenOrientation::Portrait, "", "", upright},
        {ScreenOrientation::Portrait, "", "bn-0", upright + "\nSetBannerPreferSize(350.0, 80.0)"},
        {ScreenOrientation::PortraitUpsideDown, "", "", sideways},
        {ScreenOrientation::LandscapeLeft, "int-0", "", sideways + "\nSetInterstitialSize(350.0, 350.0)"},
        {ScreenOrientation::LandscapeRight, "", "", sideways},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls);
        // The wrapper collects calls and instances in static state, so each row has to start from
        // zero.
        ASSERT_TRUE(JavaBridge::CallStatic(kWrapper, "reset", "()V").ok);
        engine::App::SetOrientation(c.orientation);
        AdSlots slots = Slots();
        slots.InterstitialAdId = c.interstitialId;
        slots.BannerAdId = c.bannerId;
        TTAndroidNativeAds ads;
        ads.Init(slots);
        // The full text is compared, so an additional or reordered call fails as well.
        EXPECT_EQ(WrapperCalls(), c.calls);
        EXPECT_EQ(WrapperInstances(), 1);
        EXPECT_EQ(ads.GetProviderName(), "TouTiao");
        EXPECT_TRUE(ads.ShouldEnableAutoLoad());
        EXPECT_NE(engine::GameObject::Find(MainThreadDispatcher::OBJECT_NAME), nullptr)
            << "the dispatcher exists before the wrapper can report";
    }
}

TEST_F(TTAndroidNativeAdsTest, ProvidersOtherThanTouTiaoRaiseAndMakeNoWrapper) {
    for (ProviderType provider :
         {ProviderType::GuangDianTong, ProviderType::HuoXingRen, ProviderType::AdTiming, ProviderType::None}) {
        SCOPED_TRACE(ProviderTypeName(provider));
        AdSlots slots = Slots();
        slots.Provider = provider;
        TTAndroidNativeAds ads;
        try {
            ads.Init(slots);
            ADD_FAILURE() << "no error raised";
        } catch (const PlumeMobException& e) {
            EXPECT_STREQ(e.what(), "The provider type of AdSlots is not matched! Expecting TouTiao.");
        }
        // The refused bridge holds no Java object, which agrees with the instance count of 0 after
        // the loop.
        EXPECT_FALSE(ads.Wrapper());
    }
    EXPECT_EQ(WrapperInstances(), 0);
    // The provider is checked before anything is created, so a refusal leaves neither a Java
    // object nor a dispatcher to clean up.
    EXPECT_EQ(engine::GameObject::Find(MainThreadDispatcher::OBJECT_NAME), nullptr) << "nothing was made";

    // Through the facade, which picks the bridge because a VM is attached.
    AdSlots slots = Slots();
    slots.Provider = ProviderType::GuangDianTong;
    slots.RewardVideoAdIds = {"rv-0"};
    // The bridge's exception passes through the facade unchanged in type, and the facade stays
    // uninitialised.
    EXPECT_THROW(PlumeAds::Init(slots, nullptr), PlumeMobException);
    EXPECT_FALSE(PlumeAds::IsInited());
    EXPECT_FALSE(PlumeAds::IsRewardedVideoAvailable(0));
    EXPECT_EQ(WrapperInstances(), 0);
}

TEST_F(TTAndroidNativeAdsTest, EachOperationCallsTheWrapperMethodWithItsArguments) {
    TTAndroidNativeAds ads;
    ads.Init(Slots());
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // Each row pairs a bridge call with the line that the Java side writes for it. The banner
    // position crosses as a number, 0 for Bottom and 1 for Top, and the user id with Chinese
    // characters checks that text survives the crossing.
    const std::vector<Case> cases = {
        {[&] { ads.LoadRewardedVideoAd("rv-0"); }, "LoadRewardedVideoAd(rv-0)"},
        {[&] { ads.ShowRewardedVideoAd("rv-0"); }, "ShowRewardedVideoAd(rv-0)"},
        {[&] { ads.LoadInterstitialAd("int-0"); }, "LoadInterstitialAd(int-0)"},
        {[&] { ads.ShowInterstitialAd(); }, "ShowInterstitialAd()"},
        {[&] { ads.LoadFullscreenVideoAd("fs-0"); }, "LoadFullscreenVideoAd(fs-0)"},
        {[&] { ads.ShowFullscreenVideoAd(); }, "ShowFullscreenVideoAd()"},
        {[&] { ads.DisplayBannerAd("bn-0", BannerAdPosition::Bottom); }, "DisplayBannerAd(bn-0, 0)"},
        {[&] { ads.DisplayBannerAd("bn-0", BannerAdPosition::Top); }, "DisplayBannerAd(bn-0, 1)"},
        {[&] { ads.RemoveBannerAd(); }, "RemoveBannerAd()"},
        {[&] { ads.ShowSplashAd("sp-0"); }, "ShowSplashAd(sp-0)"},
        {[&] { ads.SetUserId("玩家-1"); }, "SetUserId(玩家-1)"},
        {[&] { ads.SetOrientationVertical(false); }, "SetOrientationVertical(false)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        c.call();
        const std::string calls = WrapperCalls();
        // Takes the last line, since the log also holds Init and the earlier rows. Without a
        // newline rfind returns npos, and adding 1 wraps to 0, which selects the whole text.
        EXPECT_EQ(calls.substr(calls.rfind('\n') + 1), c.line);
    }
    // The loads and shows above start answers on Java threads. The wait comes before the end of
    // the test, where the bridge and its callback object go away.
    EXPECT_TRUE(WaitForReports()) << "the fake's answers reach a live callback object";
}

TEST_F(TTAndroidNativeAdsTest, CallbacksPostEachReportToTheNextFrame) {
    // Used without a bridge or wrapper, so only the way from a Java callback to the event is
    // tested.
    AdsAndroidCallbacks callbacks;
    struct Case {
        const char* method;
        std::vector<engine::JavaArg> args;
        std::string raised;
    };
    const std::string rv = "rv", in = "in", fs = "fs", bn = "bn", e = "e";
    const std::vector<Case> cases = {
        {"OnPluginRewardedVideoLoaded", {rv}, "RewardedVideoLoaded(rv)"},
        {"OnPluginRewardedVideoDidGetReward", {rv}, "RewardedVideoGotReward(rv)"},
        {"OnPluginRewardedVideoClosed", {rv}, "RewardedVideoClosed(rv)"},
        {"OnPluginRewardedVideoExpired", {rv}, "RewardedVideoExpired(rv)"},
        {"OnPluginRewardedVideoFailedToLoad", {rv, std::string("无填充")}, "RewardedVideoFailedToLoad(rv, 无填充)"},
        // Java error texts may be null (an exception without a message).
        {"OnPluginRewardedVideoFailedToLoad", {rv, JavaObject{}}, "RewardedVideoFailedToLoad(rv, )"},
        {"OnPluginRewardedVideoFailedToPlay", {rv, e}, "RewardedVideoFailedToPlay(rv, e)"},
        {"OnPluginInterstitialLoaded", {in}, "InterstitialLoaded(in)"},
        {"OnPluginInterstitialShown", {in}, "InterstitialShown(in)"},
        {"OnPluginInterstitialClicked", {in}, "InterstitialClicked(in)"},
        {"OnPluginInterstitialClosed", {in}, "InterstitialClosed(in)"},
        {"OnPluginInterstitialExpired", {in}, "InterstitialExpired(in)"},
        {"OnPluginInterstitialFailed", {in, e}, "InterstitialFailed(in, e)"},
        {"OnPluginFullscreenVideoLoaded", {fs}, "FullscreenVideoLoaded(fs)"},
        {"OnPluginFullscreenVideoClosed", {fs}, "FullscreenVideoClosed(fs)"},
        {"OnPluginFullscreenVideoExpired", {fs}, "FullscreenVideoExpired(fs)"},
        {"OnPluginFullscreenVideoFailedToLoad", {fs, e}, "FullscreenVideoFailedToLoad(fs, e)"},
        {"OnPluginFullscreenVideoFailedToPlay", {fs, e}, "FullscreenVideoFailedToPlay(fs, e)"},
        {"OnPluginBannerShown", {bn}, "BannerShown(bn)"},
        {"OnPluginBannerClicked", {bn}, "BannerClicked(bn)"},
        {"OnPluginBannerFailed", {bn, e}, "BannerFailed(bn, e)"},
        {"OnPluginSplashCompleted", {}, "SplashCompleted()"},
        {"OnPluginSplashFailed", {std::string("超时")}, "SplashFailed(超时)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // Builds the JNI signature from the number of arguments: none gives "()V", two give
        // "(Ljava/lang/String;Ljava/lang/String;)V". The null object in one row is passed as a
        // string as well.
        std::string signature = "(";
        for (size_t i = 0; i < c.args.size(); ++i) signature += "Ljava/lang/String;";
        signature += ")V";
        events->lines.clear();
        // Through the Java proxy, as the wrapper calls it.
        JavaResult call = JavaBridge::Call(callbacks.JavaObject(), c.method, signature, c.args);
        ASSERT_TRUE(call.ok) << call.error;
        // The call comes from the main thread itself and is still postponed, so listeners are
        // never run from inside a Java call.
        EXPECT_TRUE(events->lines.empty()) << "nothing is raised during the call";
        rt.Frame(1.0f / 60);
        // Compares the whole list: one report must raise exactly one event.
        EXPECT_EQ(events->lines, std::vector<std::string>{c.raised});
    }
}

TEST_F(TTAndroidNativeAdsTest, CallbacksThatFitNoRouteAreIgnored) {
    LogCapture log;
    // Three ways to miss: an unknown name, too few arguments and too many. A known name is
    // therefore not enough; the number of arguments has to fit before anything is posted.
    EXPECT_FALSE(AdsAndroidCallbacks::Route("OnPluginNothing", {"rv"}));
    EXPECT_FALSE(AdsAndroidCallbacks::Route("OnPluginRewardedVideoLoaded", {}));
    EXPECT_FALSE(AdsAndroidCallbacks::Route("OnPluginSplashCompleted", {"extra"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[PlumeAds] Ignoring unknown callback OnPluginNothing"));
    // A frame has to pass before the empty list means anything, because a report posted by mistake
    // would appear only now.
    rt.Frame(1.0f / 60);
    EXPECT_TRUE(events->lines.empty());
}

TEST_F(TTAndroidNativeAdsTest, ReportsFromOneJavaThreadAreRaisedInTheirOrder) {
    TTAndroidNativeAds ads;
    ads.Init(Slots());
    // One Java thread reports the eight ids one after another, so their order is defined and can
    // be compared exactly.
    ASSERT_TRUE(JavaBridge::CallStatic(kWrapper, "reportLoadedInOrder", "(Ljava/lang/String;)V",
                                       {std::string("a,b,c,d,e,f,g,h")})
                    .ok);
    // Waits for at least eight lines, so a surplus event ends the wait too and is then caught by
    // the comparison.
    ASSERT_TRUE(RunUntil([&] { return events->lines.size() >= 8; }));
    EXPECT_EQ(events->lines, (std::vector<std::string>{"RewardedVideoLoaded(a)", "RewardedVideoLoaded(b)",
                                                        "RewardedVideoLoaded(c)", "RewardedVideoLoaded(d)",
                                                        "RewardedVideoLoaded(e)", "RewardedVideoLoaded(f)",
                                                        "RewardedVideoLoaded(g)", "RewardedVideoLoaded(h)"}));
    EXPECT_FALSE(events->raisedOffMainThread);
}

TEST_F(TTAndroidNativeAdsTest, AJavaExceptionInAWrapperCallBecomesAFailureReport) {
    TTAndroidNativeAds ads;
    ads.Init(Slots());
    struct Case {
        const char* method;
        std::function<void()> call;
        std::string raised; // the start of the failure event's line
    };
    // The order of the rows matters: the full-screen show expects fs-0, which the bridge knows
    // only from the load in the row before, even though Java refused that load.
    const std::vector<Case> cases = {
        {"LoadRewardedVideoAd", [&] { ads.LoadRewardedVideoAd("rv-0"); }, "RewardedVideoFailedToLoad(rv-0, "},
        {"ShowRewardedVideoAd", [&] { ads.ShowRewardedVideoAd("rv-0"); }, "RewardedVideoFailedToPlay(rv-0, "},
        {"LoadInterstitialAd", [&] { ads.LoadInterstitialAd("int-0"); }, "InterstitialFailed(int-0, "},
        {"LoadFullscreenVideoAd", [&] { ads.LoadFullscreenVideoAd("fs-0"); }, "FullscreenVideoFailedToLoad(fs-0, "},
        // The show carries no id: the report names the last full-screen id asked for.
        {"ShowFullscreenVideoAd", [&] { ads.ShowFullscreenVideoAd(); }, "FullscreenVideoFailedToPlay(fs-0, "},
        {"DisplayBannerAd", [&] { ads.DisplayBannerAd("bn-0", BannerAdPosition::Top); }, "BannerFailed(bn-0, "},
        {"ShowSplashAd", [&] { ads.ShowSplashAd("sp-0"); }, "SplashFailed("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        FailCalls(c.method);
        // Drops the previous row's lines, so the search below cannot find an older report.
        events->lines.clear();
        LogCapture log;
        c.call();
        EXPECT_TRUE(events->lines.empty()) << "reported in the next frame, like the wrapper's own reports";
        // The failure is logged during the call, while the event waits for the frame. The C++
        // caller sees no exception.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[JavaBridge]"));
        rt.Frame(1.0f / 60);
        // The expected text is put together from the row. For the rewarded show it starts with
        // "RewardedVideoFailedToPlay(rv-0, java.lang.IllegalStateException: ShowRewardedVideoAd
        // refused". Only the start is compared, so what follows the message is left open.
        EXPECT_TRUE(events->HasLineStartingWith(c.raised + "java.lang.IllegalStateException: " + c.method + " refused"))
            << (events->lines.empty() ? "nothing raised" : events->lines.back());
    }
    // Calls whose failure no unit waits for are only logged.
    FailCalls("ShowInterstitialAd");
    FailCalls("RemoveBannerAd");
    events->lines.clear();
    ads.ShowInterstitialAd();
    ads.RemoveBannerAd();
    // Gives a wrongly posted report the chance to appear before the list is checked.
    rt.Frame(1.0f / 60);
    EXPECT_TRUE(events->lines.empty());
}

TEST_F(TTAndroidNativeAdsTest, InitFailuresRaiseWithTheReason) {
    struct Case {
        const char* name;
        std::string settings;   // adsbridge.json; empty: no such file
        const char* failMethod; // a wrapper method that throws, or null
        std::string message;    // a fragment of the error
        // Tells how far Init got: 0 if it failed before the Java object was made, 1 if that object
        // already existed.
        int wrappers;
    };
    const std::string ours = R"({"callbackInterface": "com.plume.mob.ads.toutiao.SdkCallbacks"})";
    // The rows fail one step later each time. A missing or unknown interface stops Init before the
    // wrapper is made. Runnable does exist and can be implemented, so it fails only when the
    // wrapper's Init is called with it. In the last two rows the interface is right and a wrapper
    // method throws.
    const std::vector<Case> cases = {
        {"no setting", "", nullptr, "\"callbackInterface\" of adsbridge.json is missing", 0},
        {"unknown interface", R"({"callbackInterface": "com.example.NoSuchCallbacks"})", nullptr,
         "com.example.NoSuchCallbacks cannot be implemented", 0},
        {"another interface", R"({"callbackInterface": "java.lang.Runnable"})", nullptr,
         "Init failed: java.lang.NoSuchMethodError", 1},
        {"Init throws", ours, "Init", "Init failed: java.lang.IllegalStateException: Init refused", 1},
        {"size throws", ours, "SetBannerPreferSize", "SetBannerPreferSize failed: java.lang.IllegalStateException", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(JavaBridge::CallStatic(kWrapper, "reset", "()V").ok);
        if (c.failMethod) FailCalls(c.failMethod);
        platform_test::TempDir folder;
        if (!c.settings.empty()) platform_test::WriteFile(folder / "adsbridge.json", c.settings);
        // The file has to be written before the folder becomes the settings source. At the end of
        // the row the settings go first and the folder after them, in reverse order of
        // declaration.
        platform_test::ScopedSettings settings(folder.Path());
        AdSlots slots = Slots();
        // Without a banner id the bridge would not call SetBannerPreferSize, and the last row
        // would find no error.
        slots.BannerAdId = "bn-0";
        TTAndroidNativeAds ads;
        LogCapture log;
        try {
            ads.Init(slots);
            ADD_FAILURE() << "no error raised";
        } catch (const PlumeMobException& e) {
            // Looks for a fragment, because the message around it also carries text from Java.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(WrapperInstances(), c.wrappers);
        EXPECT_FALSE(log.Contains("test-app-key")) << "the app key is never logged";
    }
}

// Whole flows through the facade, the units and the bridge, with real Java threads.
class TTAndroidNativeAdsFlowTest : public TTAndroidNativeAdsTest {
protected:
    // The facade with one rewarded slot over the bridge, its first video loaded.
    void InitRewarded() {
        AdSlots slots = Slots();
        slots.RewardVideoAdIds = {"rv-0"};
        bool inited = false;
        PlumeAds::Init(slots, [&] { inited = true; });
        // With these slots the callback runs before Init returns, so no frame is needed. The
        // assertions here leave only this helper, so a test has to check HasFatalFailure after
        // calling it.
        ASSERT_TRUE(inited);
        ASSERT_TRUE(RunUntil([] { return PlumeAds::IsRewardedVideoAvailable(0); })) << WrapperCalls();
        // Fixes the starting point for the tests that count loads: exactly one request before they
        // begin.
        ASSERT_EQ(CountCalls("LoadRewardedVideoAd(rv-0)"), 1);
    }
};

TEST_F(TTAndroidNativeAdsFlowTest, RewardedVideoIsLoadedShownAndRewardedThroughJavaThreads) {
    InitRewarded();
    if (HasFatalFailure()) return;
    int calls = 0;
    bool rewarded = false;
    bool onMainThread = false;
    const auto mainThread = std::this_thread::get_id();
    PlumeAds::ShowRewardedVideo(0, [&](bool success) {
        ++calls;
        rewarded = success;
        // Stored here and checked later, since the callback runs somewhere inside a frame.
        onMainThread = std::this_thread::get_id() == mainThread;
    });
    EXPECT_EQ(calls, 0) << "the answer comes later, from the wrapper's report";
    ASSERT_TRUE(RunUntil([&] { return calls > 0; })) << WrapperCalls();
    EXPECT_TRUE(rewarded);
    EXPECT_TRUE(onMainThread);

    // Reward and close each reload; the callback ran once.
    ASSERT_TRUE(RunUntil([] { return PlumeAds::IsRewardedVideoAvailable(0) && PendingReports() == 0; }));
    // By now the video is available again and no report is pending. Both conditions are needed,
    // because the slot can be ready after the first reload while the close is still on its way.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CountCalls("ShowRewardedVideoAd(rv-0)"), 1);
    // One load from the start, one after the reward and one after the close make three.
    EXPECT_EQ(CountCalls("LoadRewardedVideoAd(rv-0)"), 3);
    EXPECT_FALSE(events->raisedOffMainThread);
}

TEST_F(TTAndroidNativeAdsFlowTest, ReportsForUnknownIdsAreRaisedAndIgnored) {
    InitRewarded();
    if (HasFatalFailure()) return;
    // Removes the events of the first load, so that the wait below counts only the two new
    // reports.
    events->lines.clear();
    Report("OnPluginRewardedVideoExpired", "nobody");
    Report("OnPluginRewardedVideoClosed", "nobody");
    ASSERT_TRUE(RunUntil([&] { return events->lines.size() >= 2; }));
    // Two separate searches, so the test does not depend on which of the two reports arrives
    // first.
    EXPECT_TRUE(events->HasLineStartingWith("RewardedVideoExpired(nobody)"));
    EXPECT_TRUE(events->HasLineStartingWith("RewardedVideoClosed(nobody)"));
    // One more frame, so that anything the reports might have set off has happened before the unit
    // is checked.
    rt.Frame(1.0f / 60);
    EXPECT_TRUE(PlumeAds::IsRewardedVideoAvailable(0)) << "the unit of rv-0 kept its loaded video";
    EXPECT_EQ(CountCalls("LoadRewardedVideoAd(rv-0)"), 1) << "no reload for another id's expiry";
}

TEST_F(TTAndroidNativeAdsFlowTest, AShowThatJavaRefusesStillAnswersTheCaller) {
    InitRewarded();
    if (HasFatalFailure()) return;
    // Set only now, after the first video has loaded, so that the show gets as far as Java and
    // fails there.
    FailCalls("ShowRewardedVideoAd");
    int calls = 0;
    // Starts as true, so the false seen below must have come from the callback.
    bool rewarded = true;
    PlumeAds::ShowRewardedVideo(0, [&](bool success) {
        ++calls;
        rewarded = success;
    });
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    EXPECT_FALSE(rewarded);
    EXPECT_TRUE(events->HasLineStartingWith(
        "RewardedVideoFailedToPlay(rv-0, java.lang.IllegalStateException: ShowRewardedVideoAd refused"));
    // A refused show must not leave the slot dead: the unit asks for a new video, and the slot
    // becomes available again.
    EXPECT_TRUE(RunUntil([] { return PlumeAds::IsRewardedVideoAvailable(0); })) << "and the unit loads again";
}

} // namespace

/*
 * Receives the Java ad wrapper's callbacks and turns each into an AdsEvents raise on the main
 * thread. A Java call enters OnJavaCall, which converts its arguments to texts; Route then finds
 * the method in kRoutes, checks the argument count and runs the entry's post function, which
 * queues the raise through MainThreadDispatcher. The OnPlugin methods join the same path at Route.
 * Nothing on this path touches an AdsAndroidCallbacks instance: the table is constant and the
 * functions it uses need no object.
 */
#include "game/ads/AdsAndroidCallbacks.h"

#include <array>
#include <functional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Settings.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/MainThreadDispatcher.h"
#include "game/ads/PlumeMobException.h"

namespace Plume::Mob::Internal::Ads {

namespace {

using Args = std::vector<std::string>;

// Each report becomes an action holding a copy of its arguments; the raise itself
// happens in the dispatcher's drain on the main thread.
template <class Raise, class... Values> void Post(Raise raise, Values... values) {
    // The values are captured by copy because the argument list they came from is gone by the time
    // the queued action runs. `raise` is a plain function pointer, so the action depends on no
    // object's lifetime.
    MainThreadDispatcher::DispatchInMainThread([raise, values...] { raise(values...); });
}

// One row of the callback table. `argc` must cover the highest index its `post` function reads,
// since Route compares the count before calling it and `post` itself checks nothing. The post
// lambdas capture nothing, which is what lets them convert to a plain function pointer.
struct Route {
    std::string_view method;
    size_t argc;
    void (*post)(const Args&);
};

// The wrapper's callback methods, each with the event it raises.
const std::array<Route, 22> kRoutes{{
    {"OnPluginRewardedVideoLoaded", 1, [](const Args& a) { Post(&AdsEvents::RaiseRewardedVideoLoadedEvent, a[0]); }},
    {"OnPluginRewardedVideoDidGetReward", 1, [](const Args& a) { Post(&AdsEvents::RaiseRewardedVideoGotRewardEvent, a[0]); }},
    {"OnPluginRewardedVideoClosed", 1, [](const Args& a) { Post(&AdsEvents::RaiseRewardedVideoClosedEvent, a[0]); }},
    {"OnPluginRewardedVideoExpired", 1, [](const Args& a) { Post(&AdsEvents::RaiseRewardedVideoExpiredEvent, a[0]); }},
    {"OnPluginRewardedVideoFailedToLoad", 2, [](const Args& a) { Post(&AdsEvents::RaiseRewardedVideoFailedToLoadEvent, a[0], a[1]); }},
    {"OnPluginRewardedVideoFailedToPlay", 2, [](const Args& a) { Post(&AdsEvents::RaiseRewardedVideoFailedToPlayEvent, a[0], a[1]); }},
    {"OnPluginInterstitialLoaded", 1, [](const Args& a) { Post(&AdsEvents::RaiseInterstitialLoadedEvent, a[0]); }},
    {"OnPluginInterstitialShown", 1, [](const Args& a) { Post(&AdsEvents::RaiseInterstitialShownEvent, a[0]); }},
    {"OnPluginInterstitialClicked", 1, [](const Args& a) { Post(&AdsEvents::RaiseInterstitialClickedEvent, a[0]); }},
    {"OnPluginInterstitialClosed", 1, [](const Args& a) { Post(&AdsEvents::RaiseInterstitialClosedEvent, a[0]); }},
    {"OnPluginInterstitialExpired", 1, [](const Args& a) { Post(&AdsEvents::RaiseInterstitialExpiredEvent, a[0]); }},
    {"OnPluginInterstitialFailed", 2, [](const Args& a) { Post(&AdsEvents::RaiseInterstitialFailedEvent, a[0], a[1]); }},
    {"OnPluginFullscreenVideoLoaded", 1, [](const Args& a) { Post(&AdsEvents::RaiseFullscreenVideoLoadedEvent, a[0]); }},
    {"OnPluginFullscreenVideoClosed", 1, [](const Args& a) { Post(&AdsEvents::RaiseFullscreenVideoClosedEvent, a[0]); }},
    {"OnPluginFullscreenVideoExpired", 1, [](const Args& a) { Post(&AdsEvents::RaiseFullscreenVideoExpiredEvent, a[0]); }},
    {"OnPluginFullscreenVideoFailedToLoad", 2, [](const Args& a) { Post(&AdsEvents::RaiseFullscreenVideoFailedToLoadEvent, a[0], a[1]); }},
    {"OnPluginFullscreenVideoFailedToPlay", 2, [](const Args& a) { Post(&AdsEvents::RaiseFullscreenVideoFailedToPlayEvent, a[0], a[1]); }},
    {"OnPluginBannerShown", 1, [](const Args& a) { Post(&AdsEvents::RaiseBannerShownEvent, a[0]); }},
    {"OnPluginBannerClicked", 1, [](const Args& a) { Post(&AdsEvents::RaiseBannerClickedEvent, a[0]); }},
    {"OnPluginBannerFailed", 2, [](const Args& a) { Post(&AdsEvents::RaiseBannerFailedEvent, a[0], a[1]); }},
    {"OnPluginSplashCompleted", 0, [](const Args&) { Post(&AdsEvents::RaiseSplashCompletedEvent); }},
    {"OnPluginSplashFailed", 1, [](const Args& a) { Post(&AdsEvents::RaiseSplashFailedEvent, a[0]); }},
}};

// The Java call as texts; a null String (a missing error message) is an empty text.
// Anything else is refused, so a wrong interface never posts garbage.
engine::JavaValue OnJavaCall(const std::string& method, const std::vector<engine::JavaValue>& values) {
    // Arguments keep their positions, because the table's functions pick the ad id and the error
    // by index.
    Args args;
    args.reserve(values.size());
    for (const auto& value : values) {
        if (auto* text = std::get_if<std::string>(&value)) {
            args.push_back(*text);
        } else if (auto* object = std::get_if<engine::JavaObject>(&value); object && !*object) {
            // The empty text holds the null argument's place, so the count still fits: an id with
            // a null error becomes {id, ""} and passes a route expecting 2.
            args.emplace_back();
        } else {
            // One unsuitable argument drops the whole call; passing on the others would shift
            // positions or change the count.
            engine::Log::Warning("[PlumeAds] Ignoring callback ", method, ": its arguments are not texts");
            return {};
        }
    }
    // The result can be ignored, as Route has already logged whatever it refused. Java gets an
    // empty value back in either case.
    AdsAndroidCallbacks::Route(method, args);
    return {};
}

} // namespace

// The interface name is read in the initialiser list, so it is ready for the check and for the
// proxy. A throw from here leaves no object behind, and the caller has nothing to hand to the
// wrapper.
AdsAndroidCallbacks::AdsAndroidCallbacks()
    : _interfaceName(engine::Settings::GetString(SETTINGS_NAME, CALLBACK_INTERFACE_KEY, "")) {
    if (_interfaceName.empty())
        throw PlumeMobException(std::string("[PlumeAds] The setting \"") + CALLBACK_INTERFACE_KEY + "\" of " +
                                SETTINGS_NAME + ".json is missing: the ad wrapper cannot call back.");
    // The handler is a free function and carries no pointer to this object, so a Java call that is
    // still running during destruction reaches no member.
    _proxy = engine::JavaBridge::ImplementInterface(_interfaceName, &OnJavaCall);
    if (!_proxy)
        throw PlumeMobException("[PlumeAds] The ads callback interface " + _interfaceName +
                                " cannot be implemented.");
    // This class gives out the Java object only through JavaObject(), after construction, so the
    // dispatcher is set up before the wrapper is passed that object.
    MainThreadDispatcher::Init();
}

// Searches the table in order for an exact name. True means the raise was queued, not that any
// handler has run yet.
bool AdsAndroidCallbacks::Route(const std::string& method, const std::vector<std::string>& args) {
    for (const auto& route : kRoutes) {
        if (route.method != method) continue;
        // This check guards the unchecked a[0] and a[1] in the table: OnPluginBannerFailed with
        // only an id would otherwise read past the end of the list.
        if (args.size() != route.argc) {
            engine::Log::Warning("[PlumeAds] Ignoring callback ", method, " with ", args.size(), " arguments (expects ",
                                 route.argc, ")");
            return false;
        }
        route.post(args);
        return true;
    }
    engine::Log::Warning("[PlumeAds] Ignoring unknown callback ", method);
    return false;
}

// This method and those below pass their own name as text, so a direct call gets the same checks
// and queueing as a Java call. The text must match a kRoutes entry exactly; a misspelling still
// compiles and shows up only as a logged warning.
void AdsAndroidCallbacks::OnPluginRewardedVideoLoaded(const std::string& adId) { Route("OnPluginRewardedVideoLoaded", {adId}); }
// The reward has its own route, separate from the closed callback, and ends in
// RaiseRewardedVideoGotRewardEvent.
void AdsAndroidCallbacks::OnPluginRewardedVideoDidGetReward(const std::string& adId) { Route("OnPluginRewardedVideoDidGetReward", {adId}); }
void AdsAndroidCallbacks::OnPluginRewardedVideoClosed(const std::string& adId) { Route("OnPluginRewardedVideoClosed", {adId}); }
void AdsAndroidCallbacks::OnPluginRewardedVideoExpired(const std::string& adId) { Route("OnPluginRewardedVideoExpired", {adId}); }
// The ad id goes first and the error second, matching a[0] and a[1] in the table; swapping them
// would pass the count check unnoticed.
void AdsAndroidCallbacks::OnPluginRewardedVideoFailedToLoad(const std::string& adId, const std::string& error) { Route("OnPluginRewardedVideoFailedToLoad", {adId, error}); }
void AdsAndroidCallbacks::OnPluginRewardedVideoFailedToPlay(const std::string& adId, const std::string& error) { Route("OnPluginRewardedVideoFailedToPlay", {adId, error}); }
void AdsAndroidCallbacks::OnPluginInterstitialLoaded(const std::string& adId) { Route("OnPluginInterstitialLoaded", {adId}); }
void AdsAndroidCallbacks::OnPluginInterstitialShown(const std::string& adId) { Route("OnPluginInterstitialShown", {adId}); }
void AdsAndroidCallbacks::OnPluginInterstitialClicked(const std::string& adId) { Route("OnPluginInterstitialClicked", {adId}); }
void AdsAndroidCallbacks::OnPluginInterstitialClosed(const std::string& adId) { Route("OnPluginInterstitialClosed", {adId}); }
void AdsAndroidCallbacks::OnPluginInterstitialExpired(const std::string& adId) { Route("OnPluginInterstitialExpired", {adId}); }
void AdsAndroidCallbacks::OnPluginInterstitialFailed(const std::string& adId, const std::string& error) { Route("OnPluginInterstitialFailed", {adId, error}); }
void AdsAndroidCallbacks::OnPluginFullscreenVideoLoaded(const std::string& adId) { Route("OnPluginFullscreenVideoLoaded", {adId}); }
void AdsAndroidCallbacks::OnPluginFullscreenVideoClosed(const std::string& adId) { Route("OnPluginFullscreenVideoClosed", {adId}); }
void AdsAndroidCallbacks::OnPluginFullscreenVideoExpired(const std::string& adId) { Route("OnPluginFullscreenVideoExpired", {adId}); }
void AdsAndroidCallbacks::OnPluginFullscreenVideoFailedToLoad(const std::string& adId, const std::string& error) { Route("OnPluginFullscreenVideoFailedToLoad", {adId, error}); }
void AdsAndroidCallbacks::OnPluginFullscreenVideoFailedToPlay(const std::string& adId, const std::string& error) { Route("OnPluginFullscreenVideoFailedToPlay", {adId, error}); }
void AdsAndroidCallbacks::OnPluginBannerShown(const std::string& adId) { Route("OnPluginBannerShown", {adId}); }
void AdsAndroidCallbacks::OnPluginBannerClicked(const std::string& adId) { Route("OnPluginBannerClicked", {adId}); }
void AdsAndroidCallbacks::OnPluginBannerFailed(const std::string& adId, const std::string& error) { Route("OnPluginBannerFailed", {adId, error}); }
// The empty list matches the route's count of 0.
void AdsAndroidCallbacks::OnPluginSplashCompleted() { Route("OnPluginSplashCompleted", {}); }
// The single text here is the error, not an ad id as in the other one-argument callbacks.
void AdsAndroidCallbacks::OnPluginSplashFailed(const std::string& error) { Route("OnPluginSplashFailed", {error}); }

} // namespace Plume::Mob::Internal::Ads

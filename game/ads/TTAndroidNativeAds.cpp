/*
 * Translates the ad interface into calls on a Java wrapper object, each with a JNI signature that
 * must match its argument list. Init has to come first, since it makes the callback object and the
 * wrapper; until then CallWrapper refuses every call. Failures take two routes: set-up calls
 * throw, while most load and show calls post the matching failure event through the main thread
 * dispatcher, so callers hear of a refusal the same way as of a native failure.
 */
#include "game/ads/TTAndroidNativeAds.h"

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/MainThreadDispatcher.h"
#include "game/ads/PlumeMobException.h"

namespace Plume::Mob::Internal::Ads {

namespace {

// JNI method signatures: the argument types stand in the brackets and V is the void return.
constexpr const char* kStringArg = "(Ljava/lang/String;)V";
constexpr const char* kNoArgs = "()V";

// Builds the JNI name of a class type, which uses slashes: "a.b.C" becomes "La/b/C;".
std::string JniTypeOf(const std::string& dottedClass) {
    std::string out = "L" + dottedClass + ";";
    for (char& c : out)
        if (c == '.') c = '/';
    return out;
}

// A wrapper call that Java refused is answered the way the wrapper answers a
// native failure, in the next frame, so the unit retries or completes.
template <class Raise, class... Values> void PostFailure(Raise raise, Values... values) {
    // The values are captured by copy because the caller's error string is gone by the time the
    // closure runs.
    MainThreadDispatcher::DispatchInMainThread([raise, values...] { raise(values...); });
}

} // namespace

// The order matters: the provider is checked before anything is made, the callback object must
// exist to be passed to the wrapper's Init, and the sizes are set only after that Init has
// succeeded.
void TTAndroidNativeAds::Init(const AdSlots& adSlots) {
    if (adSlots.Provider != ProviderType::TouTiao)
        throw PlumeMobException("The provider type of AdSlots is not matched! Expecting TouTiao.");
    _providerName = ProviderTypeName(adSlots.Provider);

    // The callback object makes the dispatcher, so it exists before any report.
    _callbacks = std::make_unique<AdsAndroidCallbacks>();
    _ttAds = engine::JavaBridge::NewObject(WRAPPER_CLASS);
    if (!_ttAds) throw PlumeMobException(std::string("[PlumeAds] The ad wrapper ") + WRAPPER_CLASS + " cannot be made.");

    // Any orientation other than Portrait gives false here.
    const bool vertical = engine::App::Orientation() == engine::ScreenOrientation::Portrait;
    // Two strings, two booleans and the callback interface, in the order of the argument list
    // below; a change to one needs the same change to the other.
    const std::string signature =
        "(Ljava/lang/String;Ljava/lang/String;ZZ" + JniTypeOf(_callbacks->InterfaceName()) + ")V";
    std::string error;
    if (!CallWrapper("Init", signature.c_str(),
                     {adSlots.AdsAppId, engine::App::ProductName(), false, vertical, _callbacks->JavaObject()}, &error))
        throw PlumeMobException("[PlumeAds] The ad wrapper's Init failed: " + error);

    // A slot with an empty id is not in use, so its size is not sent.
    if (!adSlots.InterstitialAdId.empty()) SetInterstitialSize(INTERSTITIAL_WIDTH, INTERSTITIAL_HEIGHT);
    if (!adSlots.BannerAdId.empty()) SetBannerSize(BANNER_WIDTH, BANNER_HEIGHT);
}

void TTAndroidNativeAds::SetInterstitialSize(float width, float height) {
    std::string error;
    // F stands for a Java float, so both arguments must stay float; a double would not match the
    // signature.
    if (!CallWrapper("SetInterstitialSize", "(FF)V", {width, height}, &error))
        throw PlumeMobException("[PlumeAds] The ad wrapper's SetInterstitialSize failed: " + error);
}

void TTAndroidNativeAds::SetBannerSize(float width, float height) {
    std::string error;
    if (!CallWrapper("SetBannerPreferSize", "(FF)V", {width, height}, &error))
        throw PlumeMobException("[PlumeAds] The ad wrapper's SetBannerPreferSize failed: " + error);
}

// The result is dropped here: a refused call is logged by CallWrapper or the bridge, and the
// caller is not told.
void TTAndroidNativeAds::SetUserId(const std::string& id) { CallWrapper("SetUserId", kStringArg, {id}); }

void TTAndroidNativeAds::SetOrientationVertical(bool isVertical) {
    CallWrapper("SetOrientationVertical", "(Z)V", {isVertical});
}

void TTAndroidNativeAds::LoadRewardedVideoAd(const std::string& adId) {
    // Receives the reason from CallWrapper, which then travels with the ad id in the posted event.
    std::string error;
    if (!CallWrapper("LoadRewardedVideoAd", kStringArg, {adId}, &error))
        PostFailure(&AdsEvents::RaiseRewardedVideoFailedToLoadEvent, adId, error);
}

void TTAndroidNativeAds::ShowRewardedVideoAd(const std::string& adId) {
    std::string error;
    if (!CallWrapper("ShowRewardedVideoAd", kStringArg, {adId}, &error))
        PostFailure(&AdsEvents::RaiseRewardedVideoFailedToPlayEvent, adId, error);
}

void TTAndroidNativeAds::LoadInterstitialAd(const std::string& adId) {
    std::string error;
    if (!CallWrapper("LoadInterstitialAd", kStringArg, {adId}, &error))
        PostFailure(&AdsEvents::RaiseInterstitialFailedEvent, adId, error);
}

// A refused interstitial show needs no report: the unit's show time-out completes it.
void TTAndroidNativeAds::ShowInterstitialAd() { CallWrapper("ShowInterstitialAd", kNoArgs, {}); }

void TTAndroidNativeAds::LoadFullscreenVideoAd(const std::string& adId) {
    _fullscreenVideoAdId = adId;
    std::string error;
    if (!CallWrapper("LoadFullscreenVideoAd", kStringArg, {adId}, &error))
        PostFailure(&AdsEvents::RaiseFullscreenVideoFailedToLoadEvent, adId, error);
}

void TTAndroidNativeAds::ShowFullscreenVideoAd() {
    std::string error;
    // The Java call takes no id, so the one from the last load is reported; it is empty if no load
    // was asked for before.
    if (!CallWrapper("ShowFullscreenVideoAd", kNoArgs, {}, &error))
        PostFailure(&AdsEvents::RaiseFullscreenVideoFailedToPlayEvent, _fullscreenVideoAdId, error);
}

void TTAndroidNativeAds::DisplayBannerAd(const std::string& adId, BannerAdPosition adPosition) {
    std::string error;
    if (!CallWrapper("DisplayBannerAd", "(Ljava/lang/String;I)V", {adId, static_cast<std::int32_t>(adPosition)},
                     &error))
        PostFailure(&AdsEvents::RaiseBannerFailedEvent, adId, error);
}

void TTAndroidNativeAds::RemoveBannerAd() { CallWrapper("RemoveBannerAd", kNoArgs, {}); }

void TTAndroidNativeAds::ShowSplashAd(const std::string& adId) {
    std::string error;
    // Splash events carry no ad id, so only the reason is passed.
    if (!CallWrapper("ShowSplashAd", kStringArg, {adId}, &error))
        PostFailure(&AdsEvents::RaiseSplashFailedEvent, error);
}

// A true result means only that Java took the call without throwing; whether the ad loads or shows
// is reported later through the events.
bool TTAndroidNativeAds::CallWrapper(const char* method, const char* signature,
                                     const std::vector<engine::JavaArg>& args, std::string* error) {
    if (!_ttAds) {
        engine::Log::Error("[PlumeAds] ", method, " skipped: the ad wrapper has not been made");
        if (error) *error = "the ad wrapper has not been made";
        return false;
    }
    // The bridge logs a refused call with the Java exception's description.
    engine::JavaResult result = engine::JavaBridge::Call(_ttAds, method, signature, args);
    // The caller's string is written only on failure and keeps its old content otherwise.
    if (!result && error) *error = result.error;
    return result.ok;
}

} // namespace Plume::Mob::Internal::Ads

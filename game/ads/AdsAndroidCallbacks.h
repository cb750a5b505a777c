// The callback object handed to the Android ad wrapper: a Java proxy of the
// wrapper's callback interface (its name is the "callbackInterface" setting of
// assets/settings/adsbridge.json). Its methods run on the wrapper's threads and
// only post the matching AdsEvents raise to MainThreadDispatcher.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/JavaProxy.h"

namespace Plume::Mob::Internal::Ads {

class AdsAndroidCallbacks {
public:
    static constexpr const char* SETTINGS_NAME = "adsbridge";
    static constexpr const char* CALLBACK_INTERFACE_KEY = "callbackInterface";

    // Main thread. Implements the callback interface through the Java bridge, then
    // makes sure the dispatcher exists before the wrapper can report anything.
    // Throws PlumeMobException when the setting is missing or the proxy cannot be made.
    AdsAndroidCallbacks();
    // The wrapper keeps calling the Java object, which must keep reaching us.
    AdsAndroidCallbacks(const AdsAndroidCallbacks&) = delete;
    AdsAndroidCallbacks& operator=(const AdsAndroidCallbacks&) = delete;

    // The Java object to pass to the wrapper's "Init".
    const engine::JavaObject& JavaObject() const { return _proxy.Object(); }
    // The callback interface's dotted Java name, from the setting.
    const std::string& InterfaceName() const { return _interfaceName; }

    // Any thread: each posts one raise of the matching event for the next drain.
    void OnPluginRewardedVideoLoaded(const std::string& adId);
    void OnPluginRewardedVideoDidGetReward(const std::string& adId);
    void OnPluginRewardedVideoClosed(const std::string& adId);
    void OnPluginRewardedVideoExpired(const std::string& adId);
    void OnPluginRewardedVideoFailedToLoad(const std::string& adId, const std::string& error);
    void OnPluginRewardedVideoFailedToPlay(const std::string& adId, const std::string& error);
    void OnPluginInterstitialLoaded(const std::string& adId);
    void OnPluginInterstitialShown(const std::string& adId);
    void OnPluginInterstitialClicked(const std::string& adId);
    void OnPluginInterstitialClosed(const std::string& adId);
    void OnPluginInterstitialExpired(const std::string& adId);
    void OnPluginInterstitialFailed(const std::string& adId, const std::string& error);
    void OnPluginFullscreenVideoLoaded(const std::string& adId);
    void OnPluginFullscreenVideoClosed(const std::string& adId);
    void OnPluginFullscreenVideoExpired(const std::string& adId);
    void OnPluginFullscreenVideoFailedToLoad(const std::string& adId, const std::string& error);
    void OnPluginFullscreenVideoFailedToPlay(const std::string& adId, const std::string& error);
    void OnPluginBannerShown(const std::string& adId);
    void OnPluginBannerClicked(const std::string& adId);
    void OnPluginBannerFailed(const std::string& adId, const std::string& error);
    void OnPluginSplashCompleted();
    void OnPluginSplashFailed(const std::string& error);

    // Routes one Java call by method name; false when the name or the number of
    // arguments fits no callback (logged, nothing posted). Any thread. Static, so a
    // call still running while the object goes never touches it.
    static bool Route(const std::string& method, const std::vector<std::string>& args);

private:
    std::string _interfaceName;
    // Kept last: released first, so no new Java call reaches a half-destroyed object.
    engine::JavaProxy _proxy;
};

} // namespace Plume::Mob::Internal::Ads

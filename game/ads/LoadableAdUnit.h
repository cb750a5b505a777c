// What the three video-like ad units share: the loaded flag, loading through the
// native side, the retry after a failed load (3 s, kept wait objects) and the
// reload on expiry. Each unit subscribes its handlers through Subscribe, which
// filters by ad id and ignores events once the unit is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdsEvents.h"
#include "game/ads/DelayWait.h"
#include "game/ads/INativeAds.h"

namespace Plume::Mob::Internal::Ads {

class LoadableAdUnit {
public:
    // Seconds before a failed load is retried; the no-network wait is the same so
    // that it matches its log line.
    static constexpr float RETRY_SECONDS = 3.0f;
    static constexpr float RETRY_NO_NETWORK_SECONDS = 3.0f;
    static constexpr const char* NO_NETWORK_LOG = "Network is not available, waiting 3 seconds before loading again...";

    LoadableAdUnit(const LoadableAdUnit&) = delete;
    LoadableAdUnit& operator=(const LoadableAdUnit&) = delete;
    virtual ~LoadableAdUnit();

    std::function<void()> OnAdLoaded;
    std::function<void()> OnAdFailed;

    bool IsLoaded() const { return _loaded; }
    const std::string& AdId() const { return _adId; }
    // Leaves the events and forgets every callback and the native side.
    virtual void Destroy();

protected:
    struct CommonLogs {
        std::string loading, loaded, expire, failToLoad, destroying;
    };

    LoadableAdUnit(std::shared_ptr<INativeAds> nativeAds, std::string adId);

    // Units call this at the end of their constructor (the native call is theirs).
    void StartFirstLoad();
    void LoadAd();
    virtual void RequestLoad(INativeAds& nativeAds) = 0;

    void HandleLoaded();
    void HandleFailedToLoad(const std::string& error);
    void HandleExpired();

    // An action calling `fn` while this unit lives (delayed calls may outlast it).
    std::function<void()> Bound(void (LoadableAdUnit::*fn)());
    template <class Unit> std::function<void()> Bound(void (Unit::*fn)()) {
        std::weak_ptr<int> life = _life;
        Unit* self = static_cast<Unit*>(this);
        return [life, self, fn] {
            if (!life.expired()) (self->*fn)();
        };
    }

    // Subscribes `handler` for events carrying this unit's id.
    template <class... Rest, class Handler>
    void Subscribe(AtomicEvent<const std::string&, Rest...>& event, Handler handler) {
        std::weak_ptr<int> life = _life;
        const std::string* adId = &_adId;
        std::uint64_t id = event.Add([life, adId, handler](const std::string& eventAdId, Rest... rest) {
            if (life.expired() || eventAdId != *adId) return;
            handler(rest...);
        });
        _unsubscribers.push_back([&event, id] { event.Remove(id); });
    }
    void UnregisterEvents();

    std::shared_ptr<INativeAds> _nativeAds;
    std::string _adId;
    bool _loaded = false;
    CommonLogs _logs;

private:
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    std::function<void()> _loadingAction;
    std::optional<DelayWait> _retryWait;
    std::optional<DelayWait> _retryNoNetworkWait;
    std::vector<std::function<void()>> _unsubscribers;
};

} // namespace Plume::Mob::Internal::Ads

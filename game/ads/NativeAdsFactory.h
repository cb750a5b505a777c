// The one place that picks the native ad implementation: the Android bridge when
// a Java VM is attached, the simulated ads otherwise. Tests put their own in.
#pragma once

#include <functional>
#include <memory>

#include "game/ads/INativeAds.h"

namespace Plume::Mob::Internal::Ads {

class NativeAdsFactory {
public:
    using Maker = std::function<std::shared_ptr<INativeAds>()>;

    NativeAdsFactory() = delete;

    static std::shared_ptr<INativeAds> Create();
    // Replaces the choice until Reset().
    static void Set(Maker maker);
    static void Reset();

private:
    static inline Maker s_maker;
};

} // namespace Plume::Mob::Internal::Ads

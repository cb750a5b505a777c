/*
 * Uses the override maker if one is set, else makes a new Android implementation per call, else
 * returns the simulated ads' GetInstance().
 */
#include "game/ads/NativeAdsFactory.h"

#include <utility>

#include "engine/platform/JavaBridge.h"
#include "game/ads/DummyNativeAds.h"
#include "game/ads/TTAndroidNativeAds.h"

namespace Plume::Mob::Internal::Ads {

std::shared_ptr<INativeAds> NativeAdsFactory::Create() {
    if (s_maker) return s_maker();
    if (engine::JavaBridge::IsAvailable()) return std::make_shared<TTAndroidNativeAds>();
    return DummyNativeAds::GetInstance();
}

// An empty maker has the same effect as Reset().
void NativeAdsFactory::Set(Maker maker) { s_maker = std::move(maker); }

void NativeAdsFactory::Reset() { s_maker = nullptr; }

} // namespace Plume::Mob::Internal::Ads

// One analytics service behind PlumeAnalytics. The game ships none: it sends its
// events through the analytics plug-in directly (UmengControl).
#pragma once

#include <string>

#include "game/ads/AnalyticsConfig.h"

namespace Plume::Mob::Internal::Analytics {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Init(const AnalyticsConfig& config) = 0;
    virtual void StartLevel(const std::string& level) = 0;
    virtual void FinishLevel(const std::string& level) = 0;
    virtual void FailLevel(const std::string& level, const std::string& failCause) = 0;
    virtual void CustomEvent(const std::string& eventId, const std::string& info) = 0;
};

} // namespace Plume::Mob::Internal::Analytics

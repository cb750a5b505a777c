/*
 * Passes level and custom events to a vendor implementation and keeps a launch counter in the
 * preference store. Event calls are dropped while no implementation is held, which is the case
 * throughout here because CreateImplementation() returns null. The counter works independently of
 * the implementation.
 */
#include "game/ads/PlumeAnalytics.h"

#include "engine/platform/Prefs.h"
#include "game/ads/PlumeMobException.h"

namespace Plume::Mob {

using Internal::Analytics::AnalyticsConfig;
using Internal::Analytics::AnalyticsVendor;
using Internal::Analytics::IAnalytics;

void PlumeAnalytics::Init(const std::optional<AnalyticsConfig>& config) {
    if (!config) throw PlumeMobException("AnyalyticsConfig is null!");
    if (config->vender == AnalyticsVendor::None) return;
    s_implementation = CreateImplementation(*config);
    // Without an implementation s_inited stays false, just as for the None vendor above.
    if (!s_implementation) return;
    s_implementation->Init(*config);
    s_inited = true;
}

void PlumeAnalytics::OnGameStarted(const std::string& level) {
    if (s_implementation) s_implementation->StartLevel(level);
}

void PlumeAnalytics::OnGameFinished(const std::string& level) {
    if (s_implementation) s_implementation->FinishLevel(level);
}

void PlumeAnalytics::OnGameFailed(const std::string& level, const std::string& failCause) {
    if (s_implementation) s_implementation->FailLevel(level, failCause);
}

void PlumeAnalytics::TrackCustomEvent(const std::string& eventId, const std::string& info) {
    if (s_implementation) s_implementation->CustomEvent(eventId, info);
}

void PlumeAnalytics::OnAppStarted() {
    // A missing value reads as 0 and becomes 1; 7 becomes 8; -5 restarts at 1; INT32_MAX stays
    // where it is.
    const int count = engine::Prefs::GetInt(PREFS_LAUNCH_COUNT, 0);
    // A damaged or huge stored value must not wrap into a negative count.
    const int next = count < 0 ? 1 : (count == INT32_MAX ? count : count + 1);
    engine::Prefs::SetInt(PREFS_LAUNCH_COUNT, next);
    engine::Prefs::Save();
}

std::int32_t PlumeAnalytics::GetAppLaunchCount() { return engine::Prefs::GetInt(PREFS_LAUNCH_COUNT, 0); }

// The launch counter lives in the preference store and is not reset here.
void PlumeAnalytics::ResetForTests() {
    s_inited = false;
    s_implementation.reset();
}

std::unique_ptr<IAnalytics> PlumeAnalytics::CreateImplementation(const AnalyticsConfig&) {
    // No vendor's service ships with the game; it sends its events through the
    // analytics plug-in instead (game::UmengControl).
    return nullptr;
}

} // namespace Plume::Mob

/*
 * Checks the configured app key, starts the analytics plug-in with it from a start hook, and
 * forwards game events to the engine's analytics.
 */
#include "game/ads/UmengControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/App.h"
#include "engine/platform/Settings.h"

namespace game {

namespace {

// The analytics service hands out keys of 24 lowercase hex digits.
bool IsAppKey(const std::string& key) {
    // The length is tested first; a 24-character key with a capital A still fails, as only 0-9 and
    // a-f pass.
    return key.size() == 24 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

void UmengControl::RegisterStartHook(engine::Runtime& runtime) {
    runtime.AddStartHook([] { InitUmeng(); });
}

void UmengControl::InitUmeng() {
    // The empty default stands for a missing key and fails the length test, so it takes the error
    // branch.
    const std::string appKey = engine::Settings::GetString("analytics", "appKey", "");
    if (IsAppKey(appKey)) {
        engine::Analytics::Start(appKey, CHANNEL);
    } else {
        engine::Log::Error("UmengControl: \"appKey\" in analytics.json is missing or not 24 lowercase hex digits; "
                           "analytics events stay on this device");
    }
    // Set whether or not the plug-in was started; development builds log, others do not.
    engine::Analytics::SetLogEnabled(engine::App::IsDevelopmentBuild());
}

void UmengControl::Event(const std::string& name) { engine::Analytics::Event(name); }

void UmengControl::Event(const std::string& name, const std::string& even) { engine::Analytics::Event(name, even); }

} // namespace game

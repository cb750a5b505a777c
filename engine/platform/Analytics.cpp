/*
 * Forwards static analytics calls to one installed service, guarded by a mutex that is held for
 * the whole of each forwarded call. Install swaps the service under the same mutex, so it waits
 * for a running call to finish.
 */
#include "engine/platform/Analytics.h"

#include <mutex>
#include <utility>

#include "engine/platform/RecordingAnalytics.h"

namespace engine {

namespace {

struct Installed {
    std::mutex mutex;
    std::unique_ptr<AnalyticsService> service = std::make_unique<RecordingAnalytics>();
};

Installed& TheInstalled() {
    // Built on first use, so calls made during static initialisation find a working service too.
    static Installed installed;
    return installed;
}

// The mutex is not recursive: a service that calls back into Analytics from inside `call` would
// lock up.
template <class Call> void WithService(Call call) {
    Installed& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    call(*installed.service);
}

} // namespace

void Analytics::Install(std::unique_ptr<AnalyticsService> service) {
    if (!service) service = std::make_unique<RecordingAnalytics>();
    std::unique_ptr<AnalyticsService> old;
    {
        Installed& installed = TheInstalled();
        std::lock_guard lock(installed.mutex);
        // Only the pointers change hands under the lock; `old` is declared outside the block so
        // that it outlives the lock.
        old = std::exchange(installed.service, std::move(service));
    }
    // The old plug-in may join a thread: that happens here, outside the lock.
}

void Analytics::Start(const std::string& appKey, const std::string& channel) {
    WithService([&](AnalyticsService& service) { service.Start(appKey, channel); });
}

void Analytics::SetLogEnabled(bool enabled) {
    WithService([&](AnalyticsService& service) { service.SetLogEnabled(enabled); });
}

void Analytics::Event(const std::string& id) {
    WithService([&](AnalyticsService& service) { service.Event(id, std::nullopt); });
}

void Analytics::Event(const std::string& id, const std::string& label) {
    WithService([&](AnalyticsService& service) { service.Event(id, label); });
}

AnalyticsService& Analytics::Service() {
    Installed& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    return *installed.service;
}

} // namespace engine

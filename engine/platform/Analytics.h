// Analytics for game code, through whichever plug-in is installed. Until the app
// installs QueuedAnalytics, a RecordingAnalytics answers, so tests need no set-up.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/AnalyticsService.h"

namespace engine {

class Analytics {
public:
    // Takes over the plug-in; null puts a fresh RecordingAnalytics back. The old
    // one is destroyed here (a QueuedAnalytics stops its uploader).
    static void Install(std::unique_ptr<AnalyticsService> service);

    static void Start(const std::string& appKey, const std::string& channel);
    static void SetLogEnabled(bool enabled);
    static void Event(const std::string& id);
    static void Event(const std::string& id, const std::string& label);

    // The installed plug-in, valid until the next Install.
    static AnalyticsService& Service();
};

} // namespace engine

// The analytics plug-in: started with the app key and channel, then given events
// by id with an optional label. Implementations: QueuedAnalytics (durable queue
// with optional upload, the game), RecordingAnalytics (tests, headless default).
#pragma once

#include <optional>
#include <string>

namespace engine {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Events may arrive before Start (start hooks run in no fixed order); they are
    // kept and go out with the ones after it. The app key is a secret: never log it.
    virtual void Start(const std::string& appKey, const std::string& channel) = 0;
    // The plug-in's own chatter (each event, each upload); problems are logged either way.
    virtual void SetLogEnabled(bool enabled) = 0;
    virtual void Event(const std::string& id, const std::optional<std::string>& label) = 0;
};

} // namespace engine

// Analytics test double and headless default: remembers what it was told.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "engine/platform/AnalyticsService.h"

namespace engine {

class RecordingAnalytics final : public AnalyticsService {
public:
    // Only the newest events are kept, so a long headless run stays small.
    static constexpr size_t kMaxRecords = 1024;

    struct Record {
        std::string id;
        std::optional<std::string> label;
        bool operator==(const Record&) const = default;
    };

    void Start(const std::string& appKey, const std::string& channel) override;
    void SetLogEnabled(bool enabled) override { m_logEnabled = enabled; }
    void Event(const std::string& id, const std::optional<std::string>& label) override;

    const std::deque<Record>& Events() const { return m_events; }
    int StartCount() const { return m_startCount; }
    const std::string& AppKey() const { return m_appKey; }
    const std::string& Channel() const { return m_channel; }
    // Unset until SetLogEnabled is called.
    std::optional<bool> LogEnabled() const { return m_logEnabled; }
    void Clear() { m_events.clear(); }

private:
    std::deque<Record> m_events;
    int m_startCount = 0;
    std::string m_appKey;
    std::string m_channel;
    std::optional<bool> m_logEnabled;
};

} // namespace engine

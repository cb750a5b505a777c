/*
 * Holds the latest start parameters, a count of starts and a sliding window of events, dropping
 * the oldest record at kMaxRecords.
 */
#include "engine/platform/RecordingAnalytics.h"

namespace engine {

void RecordingAnalytics::Start(const std::string& appKey, const std::string& channel) {
    ++m_startCount;
    m_appKey = appKey;
    m_channel = channel;
}

void RecordingAnalytics::Event(const std::string& id, const std::optional<std::string>& label) {
    if (m_events.size() == kMaxRecords) m_events.pop_front();
    m_events.push_back(Record{id, label});
}

} // namespace engine

// The analytics plug-in's durable event queue: one JSON file in the data folder,
// rewritten whole and atomically on every change, so a crash leaves the queue as
// it was before or after the change. Bounded: past the capacity the oldest go.
// Not locked: QueuedAnalytics serialises access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AnalyticsEvent {
    std::uint64_t seq = 0; // grows by one per event, across runs
    std::string id;
    std::optional<std::string> label;
    std::int64_t timeMs = 0; // wall clock, milliseconds since 1970

    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsQueue {
public:
    static constexpr const char* FileName = "analytics-queue.json";
    // What a damaged file is renamed to, so it can still be looked into.
    static constexpr const char* CorruptSuffix = ".corrupt";

    // Loads folder/analytics-queue.json. A missing file is an empty queue; a damaged
    // one is logged, moved aside and replaced by an empty queue. A capacity below 1 counts as 1.
    AnalyticsQueue(const std::filesystem::path& folder, size_t capacity);

    // Appends and saves. Past the capacity the oldest events are dropped (logged);
    // returns how many were dropped.
    size_t Append(const std::string& id, const std::optional<std::string>& label, std::int64_t timeMs);
    // The oldest `count` events, oldest first.
    std::vector<AnalyticsEvent> Front(size_t count) const;
    // Drops every event up to and including `seq` (the last of a batch the server took), and saves.
    void RemoveThrough(std::uint64_t seq);

    size_t Size() const { return m_events.size(); }
    bool Empty() const { return m_events.empty(); }
    const std::deque<AnalyticsEvent>& Events() const { return m_events; }
    const std::filesystem::path& FilePath() const { return m_path; }

private:
    // Why the text is not a queue file of ours; nullopt when it is (and then it is loaded).
    std::optional<std::string> Parse(const std::string& text);
    void Trim();
    void Save() const;

    std::filesystem::path m_path;
    size_t m_capacity;
    std::uint64_t m_nextSeq = 1;
    std::deque<AnalyticsEvent> m_events;
};

} // namespace engine

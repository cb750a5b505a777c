/*
 * Keeps analytics events in memory in sequence order and mirrors the whole queue to a JSON file
 * after each change. The constructor loads and checks that file; Append then adds at the back,
 * while Front and RemoveThrough work from the oldest end. An uploader reads a batch with Front
 * and, once it is delivered, passes the last sequence number to RemoveThrough. The counter is
 * saved beside the events, so numbering carries on across runs even when the queue is empty.
 */
#include "engine/platform/AnalyticsQueue.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace engine {

namespace {

constexpr int FormatVersion = 1;
// The largest counter a stored queue may carry: every whole number up to 2^53 is
// exact in a JSON reader that uses doubles, and a run adding one per event never
// gets near it, so a counter past it was not written by us. Near 2^64 it would
// wrap within a run and the next launch would find the queue out of order.
constexpr std::uint64_t MaxStoredSeq = std::uint64_t{1} << 53;

} // namespace

AnalyticsQueue::AnalyticsQueue(const std::filesystem::path& folder, size_t capacity)
    : m_path(folder / FileName), m_capacity(std::max<size_t>(1, capacity)) {
    // The error_code overloads report failure without throwing, so an unusable folder leaves an
    // empty in-memory queue instead of stopping the launch.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::exists(m_path, error)) return;

    std::optional<std::string> text = Files::ReadAll(m_path);
    std::optional<std::string> problem = text ? Parse(*text) : std::optional<std::string>("unreadable");
    if (problem) {
        Log::Error("Analytics: the event queue ", m_path.string(), " is damaged (", *problem,
                   "); moving it aside and starting an empty queue");
        m_events.clear();
        m_nextSeq = 1;
        const std::filesystem::path aside = m_path.string() + CorruptSuffix;
        // An earlier damaged file is deleted first, so only the latest one is kept. The rename
        // overwrites `error`, so the check below concerns the rename alone.
        std::filesystem::remove(aside, error);
        std::filesystem::rename(m_path, aside, error);
        if (error) {
            Log::Error("Analytics: cannot move the damaged queue aside: ", error.message());
            // If the file cannot be renamed it is deleted, or the next launch could meet the same
            // damage again.
            std::filesystem::remove(m_path, error);
        }
        return;
    }
    if (m_events.size() > m_capacity) {
        const size_t before = m_events.size();
        // Reached when the file was written with a larger capacity than this run's: 10 stored
        // events and a capacity of 4 keep the newest 4.
        Trim();
        Log::Warning("Analytics: the event queue held ", before, " events, more than its capacity of ", m_capacity,
                     "; dropped the ", before - m_events.size(), " oldest");
        Save();
    }
}

// Checks everything into locals and assigns the members only at the end, so a refused file never
// leaves a half-loaded queue.
std::optional<std::string> AnalyticsQueue::Parse(const std::string& text) {
    std::optional<nlohmann::json> json = ParseJson(text, FileName);
    if (!json) return "not JSON";
    if (!json->is_object()) return "not an object";
    const auto format = json->find("format");
    if (format == json->end() || !format->is_number_integer() || format->get<int>() != FormatVersion)
        return "unknown format";
    const auto nextSeq = json->find("nextSeq");
    // The unsigned test turns away negative and fractional numbers before the value is read as
    // 64-bit unsigned.
    if (nextSeq == json->end() || !nextSeq->is_number_unsigned()) return "no sequence counter";
    const auto events = json->find("events");
    if (events == json->end() || !events->is_array()) return "no event list";

    std::uint64_t next = nextSeq->get<std::uint64_t>();
    if (next < 1 || next > MaxStoredSeq) return "sequence counter out of range";
    std::deque<AnalyticsEvent> loaded;
    for (const auto& entry : *events) {
        if (!entry.is_object()) return "an event is not an object";
        AnalyticsEvent event;
        const auto seq = entry.find("seq");
        const auto id = entry.find("id");
        const auto time = entry.find("time");
        if (seq == entry.end() || !seq->is_number_unsigned()) return "an event without a sequence number";
        if (id == entry.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
            return "an event without an id";
        if (time == entry.end() || !time->is_number_integer()) return "an event without a time";
        event.seq = seq->get<std::uint64_t>();
        event.id = id->get<std::string>();
        event.timeMs = time->get<std::int64_t>();
        if (const auto label = entry.find("label"); label != entry.end()) {
            if (!label->is_string()) return "an event label is not text";
            event.label = label->get<std::string>();
        }
        // Out of order or at/after the counter, the upload bookkeeping would go wrong.
        if (event.seq >= next || (!loaded.empty() && event.seq <= loaded.back().seq))
            return "event sequence numbers out of order";
        loaded.push_back(std::move(event));
    }
    m_nextSeq = next;
    m_events = std::move(loaded);
    return std::nullopt;
}

size_t AnalyticsQueue::Append(const std::string& id, const std::optional<std::string>& label, std::int64_t timeMs) {
    // With capacity 3 and events 5, 6, 7 queued, the new event gets 8, Trim drops 5, and 1 is
    // returned. The counter never steps back, so dropped numbers are not reused.
    m_events.push_back(AnalyticsEvent{m_nextSeq++, id, label, timeMs});
    const size_t before = m_events.size();
    Trim();
    const size_t dropped = before - m_events.size();
    if (dropped > 0)
        Log::Warning("Analytics: the event queue is full (", m_capacity, " events); dropped the ", dropped,
                     dropped == 1 ? " oldest event" : " oldest events");
    Save();
    return dropped;
}

std::vector<AnalyticsEvent> AnalyticsQueue::Front(size_t count) const {
    // Clamped so that asking for more than is queued returns what there is; an empty queue gives
    // an empty batch.
    count = std::min(count, m_events.size());
    return {m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Goes by number, not by count, because Append may trim while a batch is on its way. If 5 to 7
// were sent and 5 has since been dropped for a new 8, removing through 7 keeps 8, whereas popping
// three would lose it.
void AnalyticsQueue::RemoveThrough(std::uint64_t seq) {
    const size_t before = m_events.size();
    while (!m_events.empty() && m_events.front().seq <= seq) m_events.pop_front();
    // A repeated or outdated number removes nothing, and then the file is not rewritten.
    if (m_events.size() != before) Save();
}

void AnalyticsQueue::Trim() {
    while (m_events.size() > m_capacity) m_events.pop_front();
}

void AnalyticsQueue::Save() const {
    // Starts as an explicit array so that an empty queue is written as [] and not null, which
    // Parse would refuse.
    nlohmann::json events = nlohmann::json::array();
    for (const AnalyticsEvent& event : m_events) {
        nlohmann::json entry = {{"seq", event.seq}, {"id", event.id}, {"time", event.timeMs}};
        // The key is left out when there is no label, so an empty label and a missing one stay
        // distinct after loading.
        if (event.label) entry["label"] = *event.label;
        events.push_back(std::move(entry));
    }
    const nlohmann::json file = {{"format", FormatVersion}, {"nextSeq", m_nextSeq}, {"events", std::move(events)}};
    // A failed write is logged by Files; the events stay queued in memory and go with the next save.
    (void)Files::WriteAtomic(m_path, DumpJson(file));
}

} // namespace engine

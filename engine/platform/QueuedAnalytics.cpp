/*
 * Queues analytics events and posts them in batches of JSON to a configured address. Event appends
 * to the queue, and a background thread, or a direct UploadPending call, sends from its front and
 * removes a batch only after the request succeeded. Nothing is sent before Start has supplied the
 * app facts. m_mutex guards the queue and the upload state and is released while a request is
 * posted; m_uploadMutex lets one upload run at a time. Failures push the background thread's next
 * attempt further away, up to a ceiling.
 */
#include "engine/platform/QueuedAnalytics.h"

#include <algorithm>
#include <cmath>
#include <openssl/rand.h>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/Json.h"
#include "engine/platform/Settings.h"

namespace engine {

namespace {

constexpr const char* SettingsName = "analytics";

std::int64_t WallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

size_t PositiveSetting(const char* key, size_t fallback) {
    const int value = Settings::GetInt(SettingsName, key, 0);
    return value > 0 ? static_cast<size_t>(value) : fallback;
}

double PositiveSecondsSetting(const char* key, double fallback) {
    const double value = Settings::GetDouble(SettingsName, key, 0.0);
    // NaN fails the comparison and infinity the finiteness test; neither makes a usable delay.
    return value > 0.0 && std::isfinite(value) ? value : fallback;
}

// Accepts exactly the form InstallId writes: 32 lower-case hex digits. Upper-case digits are
// refused.
bool IsInstallId(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The folder's install id, made on first use; without a folder to keep it in,
// one for this run only.
std::string InstallId(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / QueuedAnalytics::InstallIdFileName;
    if (std::optional<std::string> stored = Files::ReadAll(file)) {
        // Drops trailing newlines, including the one written below. For an empty file
        // find_last_not_of gives npos, npos + 1 wraps to 0, and the empty id fails the check.
        std::string id = stored->substr(0, stored->find_last_not_of("\n") + 1);
        if (IsInstallId(id)) return id;
        Log::Warning("Analytics: ", file.string(), " does not hold an install id; making a new one");
    }
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device device;
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(device());
    }
    static const char digits[] = "0123456789abcdef";
    std::string id;
    // Two digits for each of the 16 bytes make 32: the byte 0x3f adds "3f".
    for (unsigned char byte : bytes) {
        id += digits[byte >> 4];
        id += digits[byte & 0xf];
    }
    if (!Files::WriteAtomic(file, id + "\n", 0600)) Log::Warning("Analytics: cannot keep the install id; it will change on the next run");
    return id;
}

} // namespace

QueuedAnalyticsOptions QueuedAnalyticsOptions::FromSettings(const std::filesystem::path& folder) {
    QueuedAnalyticsOptions options;
    options.folder = folder;
    options.endpoint = Settings::GetString(SettingsName, "uploadUrl", "");
    options.capacity = PositiveSetting("queueCapacity", options.capacity);
    options.batchSize = PositiveSetting("batchSize", options.batchSize);
    options.retrySeconds = PositiveSecondsSetting("retrySeconds", options.retrySeconds);
    // The ceiling is never below the first delay: with 60 and 20 set, both become 60. retrySeconds
    // must therefore be settled first.
    options.maxRetrySeconds = std::max(options.retrySeconds, PositiveSecondsSetting("maxRetrySeconds", options.maxRetrySeconds));
    return options;
}

QueuedAnalytics::QueuedAnalytics(QueuedAnalyticsOptions options)
    : m_options(std::move(options)), m_queue(m_options.folder, m_options.capacity) {
    if (!m_options.endpoint.empty() && !UploadUrlAllowed(m_options.endpoint, HttpOptions{}))
        Log::Error("Analytics: the upload address is not https; events stay on this device");
    if (m_options.uploadInBackground && !m_options.endpoint.empty()) m_uploader = std::thread([this] { UploadLoop(); });
}

QueuedAnalytics::~QueuedAnalytics() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so the uploader cannot test the flag, miss the change and then sleep
        // through the notify.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_uploader.joinable()) m_uploader.join();
}

void QueuedAnalytics::Start(const std::string& appKey, const std::string& channel) {
    // App facts are read here, on the caller's thread, not on the uploader's.
    std::string installId = InstallId(m_options.folder);
    std::string version = App::Version();
    {
        // These fields change under one lock, so the uploader never sees m_started without the app
        // facts that BatchBody needs.
        std::lock_guard lock(m_mutex);
        m_started = true;
        m_appKey = appKey;
        m_channel = channel;
        m_installId = std::move(installId);
        m_appVersion = std::move(version);
    }
    if (m_logEnabled) {
        Log::Info("Analytics: started on channel ", channel, ", ", m_queue.Size(), " events queued",
                  m_options.endpoint.empty() ? " (no upload endpoint set: events stay on this device)" : "");
    }
    m_wake.notify_all();
}

void QueuedAnalytics::SetLogEnabled(bool enabled) { m_logEnabled = enabled; }

void QueuedAnalytics::Event(const std::string& id, const std::optional<std::string>& label) {
    if (id.empty()) {
        Log::Warning("Analytics: an event without an id was ignored");
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_queue.Append(id, label, WallClockMs());
    }
    if (m_logEnabled) Log::Info("Analytics: event ", id, label ? " [" + *label + "]" : std::string());
    m_wake.notify_all();
}

bool QueuedAnalytics::IsStarted() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

std::vector<AnalyticsEvent> QueuedAnalytics::QueuedEvents() const {
    std::lock_guard lock(m_mutex);
    return {m_queue.Events().begin(), m_queue.Events().end()};
}

double QueuedAnalytics::CurrentRetryDelay() const {
    std::lock_guard lock(m_mutex);
    if (m_failures == 0) return 0.0;
    // With retrySeconds 10 and maxRetrySeconds 60, failures 1 to 4 give 10, 20, 40 and 60. The
    // exponent stops at 30 to keep the power finite however long the failures go on.
    const double delay = m_options.retrySeconds * std::pow(2.0, std::min(m_failures - 1, 30));
    return std::min(delay, m_options.maxRetrySeconds);
}

bool QueuedAnalytics::UploadPending() {
    // The retry time is not looked at here, so a direct call tries at once. The loop ends when the
    // queue is empty, a batch fails or shutdown begins.
    std::lock_guard upload(m_uploadMutex);
    for (;;) {
        switch (UploadOneBatch()) {
        case BatchResult::Sent: continue;
        case BatchResult::NothingToSend: return true;
        case BatchResult::Failed:
        case BatchResult::Stopped: return false;
        }
    }
}

QueuedAnalytics::BatchResult QueuedAnalytics::UploadOneBatch() {
    std::vector<AnalyticsEvent> batch;
    std::string body;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return BatchResult::Stopped;
        if (m_queue.Empty()) return BatchResult::NothingToSend;
        // Events are waiting but cannot go yet; no request was made, so this does not count
        // towards the retry delay.
        if (!m_started || m_options.endpoint.empty()) return BatchResult::Failed;
        batch = m_queue.Front(m_options.batchSize);
        body = BatchBody(batch);
    }

    auto request = Http::Post(m_options.endpoint, body, "application/json");
    {
        std::unique_lock lock(m_mutex);
        // The job has no signal of its own; look at it every few milliseconds, and
        // give up at once when the plug-in is shutting down.
        while (!request->IsDone()) {
            // The wait releases m_mutex between looks, so Event can keep appending. Stopping
            // leaves the batch queued, since it was not yet removed.
            if (m_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_stopping; }))
                return BatchResult::Stopped;
        }
    }

    if (!request->IsSuccess()) {
        // Never the URL or the transport's text: both may name the host, which is a setting.
        NoteFailure(request->Error().empty() ? "the server answered " + std::to_string(request->ResponseCode())
                                             : std::string("no answer from the server"));
        return BatchResult::Failed;
    }
    std::lock_guard lock(m_mutex);
    // The queue may have changed during the request, so removal goes by the last sent sequence
    // number and not by a count.
    m_queue.RemoveThrough(batch.back().seq);
    m_failures = 0;
    m_nextAttempt = Clock::time_point{};
    if (m_logEnabled) Log::Info("Analytics: sent ", batch.size(), batch.size() == 1 ? " event" : " events");
    return BatchResult::Sent;
}

// Reads the app facts without locking; the caller must hold m_mutex.
std::string QueuedAnalytics::BatchBody(const std::vector<AnalyticsEvent>& batch) const {
    nlohmann::json events = nlohmann::json::array();
    for (const AnalyticsEvent& event : batch) {
        nlohmann::json entry = {{"seq", event.seq}, {"id", event.id}, {"time", event.timeMs}};
        if (event.label) entry["label"] = *event.label;
        events.push_back(std::move(entry));
    }
    return DumpJson(nlohmann::json{{"appKey", m_appKey},
                                   {"channel", m_channel},
                                   {"installId", m_installId},
                                   {"appVersion", m_appVersion},
                                   {"events", std::move(events)}});
}

void QueuedAnalytics::NoteFailure(const std::string& reason) {
    size_t queued = 0;
    {
        std::lock_guard lock(m_mutex);
        ++m_failures;
        queued = m_queue.Size();
    }
    // CurrentRetryDelay takes m_mutex itself, so the lock has to be dropped around it.
    // m_uploadMutex keeps another upload from changing m_failures in between.
    const double delay = CurrentRetryDelay();
    {
        std::lock_guard lock(m_mutex);
        m_nextAttempt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
    }
    Log::Warning("Analytics: upload failed (", reason, "); ", queued, queued == 1 ? " event" : " events",
                 " kept, next try in ", delay, " s");
}

// Takes no lock of its own: UploadLoop calls it with m_mutex held.
bool QueuedAnalytics::ReadyToUpload() const {
    return m_started && !m_queue.Empty() && Clock::now() >= m_nextAttempt;
}

void QueuedAnalytics::UploadLoop() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!ReadyToUpload()) {
            // A queue waiting out a retry sleeps until that time; otherwise only Start, Event or
            // shutdown can change matters. Each wake-up goes back through the loop's tests, so a
            // spurious one just sleeps again.
            if (m_started && !m_queue.Empty()) m_wake.wait_until(lock, m_nextAttempt);
            else m_wake.wait(lock);
            continue;
        }
        // UploadPending locks m_mutex itself and would deadlock if it were still held.
        lock.unlock();
        UploadPending();
        lock.lock();
    }
}

} // namespace engine

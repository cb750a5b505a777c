// The game's analytics plug-in: every event goes first into a durable queue in
// the data folder (AnalyticsQueue); when an upload endpoint is configured, a
// background thread posts the queue in batches as JSON and removes a batch only
// once the server has answered 2xx. Failed batches stay and are retried later,
// waiting longer after each failure. Without an endpoint, events stay queued up
// to the queue's capacity.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AnalyticsQueue.h"
#include "engine/platform/AnalyticsService.h"

namespace engine {

struct QueuedAnalyticsOptions {
    std::filesystem::path folder;
    // Where batches are posted (https, or http to the loopback address); empty means no upload at all.
    std::string endpoint;
    size_t capacity = 1000;
    size_t batchSize = 50;
    // Wait after the first failed upload; it doubles with each further failure up to the maximum.
    double retrySeconds = 30.0;
    double maxRetrySeconds = 600.0;
    // Off: nothing is sent unless UploadPending is called (tests drive it by hand).
    bool uploadInBackground = true;

    // The "analytics" settings ("uploadUrl", "queueCapacity", "batchSize",
    // "retrySeconds", "maxRetrySeconds"), anything missing or unusable at its default.
    static QueuedAnalyticsOptions FromSettings(const std::filesystem::path& folder);
};

class QueuedAnalytics final : public AnalyticsService {
public:
    // The file in the queue's folder that keeps the install id batches carry.
    static constexpr const char* InstallIdFileName = "analytics-install-id";

    explicit QueuedAnalytics(QueuedAnalyticsOptions options);
    // Stops the uploader without waiting for a transfer in flight; its batch stays queued.
    ~QueuedAnalytics() override;
    QueuedAnalytics(const QueuedAnalytics&) = delete;
    QueuedAnalytics& operator=(const QueuedAnalytics&) = delete;

    // Also takes the install id and app version that go with every batch. The
    // install id is random, made once per data folder and used for nothing else:
    // the device id keys the saved progress and never leaves the machine.
    void Start(const std::string& appKey, const std::string& channel) override;
    void SetLogEnabled(bool enabled) override;
    void Event(const std::string& id, const std::optional<std::string>& label) override;

    // Posts batch after batch until the queue is empty (true) or a batch fails, the
    // plug-in is not started or no endpoint is set (false). Blocks while a batch is
    // out; the background thread uses it too, one upload at a time.
    bool UploadPending();

    bool IsStarted() const;
    std::vector<AnalyticsEvent> QueuedEvents() const;
    // The seconds the uploader waits before its next try; 0 when the last upload went through.
    double CurrentRetryDelay() const;

private:
    using Clock = std::chrono::steady_clock;

    enum class BatchResult { Sent, Failed, NothingToSend, Stopped };

    BatchResult UploadOneBatch();
    std::string BatchBody(const std::vector<AnalyticsEvent>& batch) const;
    void NoteFailure(const std::string& reason);
    bool ReadyToUpload() const;
    void UploadLoop();

    const QueuedAnalyticsOptions m_options;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    AnalyticsQueue m_queue;
    bool m_started = false;
    std::string m_appKey;
    std::string m_channel;
    std::string m_installId;
    std::string m_appVersion;
    std::atomic<bool> m_logEnabled{false};
    int m_failures = 0;
    Clock::time_point m_nextAttempt{};
    bool m_stopping = false;

    std::mutex m_uploadMutex; // one upload at a time, the background thread's or a caller's
    std::thread m_uploader;
};

} // namespace engine

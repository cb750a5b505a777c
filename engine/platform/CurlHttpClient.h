// Real HTTP(S) over libcurl on a few worker threads. Certificates are always
// checked; only http and https are allowed, redirects included.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace engine {

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(int workerCount = 2);
    // Transfers in flight are aborted and queued ones fail, so every job issued is
    // done before the workers are joined.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options) override;
    std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body, const std::string& contentType,
                                      const HttpOptions& options) override;

    // The error a request gets when the client shuts down before it is answered.
    static constexpr const char* CancelledError = "cancelled: the HTTP client shut down";
    static constexpr const char* UploadNeedsHttpsError = "refused: uploads go over https only";

private:
    struct Task {
        std::shared_ptr<HttpRequest> request;
        HttpOptions options;
        double timeoutSeconds = 0.0;
        bool post = false;
        std::string body;
        std::string contentType;
    };

    std::shared_ptr<HttpRequest> Enqueue(Task task);

    void WorkerLoop();
    void Run(void* curl, const Task& task);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_queue;
    bool m_stopping = false;
    // Read by curl's progress callback without the lock, to abort transfers in flight.
    std::atomic<bool> m_abort{false};
    std::vector<std::thread> m_workers;
};

} // namespace engine

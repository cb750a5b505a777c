#include "engine/platform/CurlHttpClient.h"

#include <algorithm>
#include <cmath>
#include <curl/curl.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

void InitCurlOnce() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) Log::Error("Http: curl_global_init failed: ", curl_easy_strerror(result));
}

struct BodySink {
    std::string body;
    size_t limit = 0;
    bool tooLarge = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* out) {
    auto* sink = static_cast<BodySink*>(out);
    const size_t bytes = size * count;
    if (bytes > sink->limit - sink->body.size()) {
        // Taking less than offered makes curl abort the transfer.
        sink->tooLarge = true;
        return 0;
    }
    sink->body.append(data, bytes);
    return bytes;
}

int CheckAbort(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

} // namespace

CurlHttpClient::CurlHttpClient(int workerCount) {
    InitCurlOnce();
    workerCount = std::max(1, workerCount);
    for (int i = 0; i < workerCount; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

CurlHttpClient::~CurlHttpClient() {
    std::deque<Task> unstarted;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        unstarted.swap(m_queue);
    }
    m_abort.store(true);
    m_wake.notify_all();
    for (Task& task : unstarted) task.request->Finish(0, {}, CancelledError);
    for (std::thread& worker : m_workers) worker.join();
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url, const HttpOptions& options) {
    return Enqueue(Task{std::make_shared<HttpRequest>(url), options, options.ResolvedTimeoutSeconds()});
}

std::shared_ptr<HttpRequest> CurlHttpClient::Post(const std::string& url, const std::string& body,
                                                  const std::string& contentType, const HttpOptions& options) {
    if (!UploadUrlAllowed(url, options)) {
        // What the game sends is its own; it never leaves the machine in the clear.
        auto refused = std::make_shared<HttpRequest>(url);
        refused->Finish(0, {}, UploadNeedsHttpsError);
        return refused;
    }
    return Enqueue(Task{std::make_shared<HttpRequest>(url), options, options.ResolvedTimeoutSeconds(), true, body,
                        contentType});
}

std::shared_ptr<HttpRequest> CurlHttpClient::Enqueue(Task task) {
    auto request = task.request;
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_queue.push_back(std::move(task));
            m_wake.notify_one();
            return request;
        }
    }
    request->Finish(0, {}, CancelledError);
    return request;
}

void CurlHttpClient::WorkerLoop() {
    // One handle per worker: curl_easy_reset keeps its connection and TLS session caches.
    CURL* curl = curl_easy_init();
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) break;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (curl) {
            Run(curl, task);
        } else {
            task.request->Finish(0, {}, "curl_easy_init failed");
        }
    }
    if (curl) curl_easy_cleanup(curl);
}

void CurlHttpClient::Run(void* handle, const Task& task) {
    CURL* curl = static_cast<CURL*>(handle);
    curl_easy_reset(curl);

    BodySink sink;
    sink.limit = task.options.ResolvedMaxBodyBytes();
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(std::ceil(task.timeoutSeconds * 1000.0));

    curl_easy_setopt(curl, CURLOPT_URL, task.request->Url().c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may only lead to https; a test's loopback server may redirect in plain http.
    const bool plainRedirects = task.options.plainHttpOnLoopback && IsLoopbackHttpUrl(task.request->Url());
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, plainRedirects ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, task.options.maxRedirects)));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!task.options.caBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, task.options.caBundle.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Signals cannot be used for timeouts off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // An announced length past the limit is refused before any of the body comes.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_abort);

    curl_slist* headers = nullptr;
    if (task.post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, task.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(task.body.size()));
        if (!task.contentType.empty()) headers = curl_slist_append(headers, ("Content-Type: " + task.contentType).c_str());
        // Without this curl holds larger bodies back for a second waiting on "100 Continue".
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    const CURLcode result = curl_easy_perform(curl);
    long responseCode = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responseCode);
    // The error buffer and header list must not outlive this call.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);

    if (result == CURLE_OK) {
        task.request->Finish(responseCode, std::move(sink.body), {});
        return;
    }
    std::string error;
    if (sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        error = "the answer is larger than " + std::to_string(sink.limit) + " bytes";
        // The query is left out: it may carry a key.
        const std::string& url = task.request->Url();
        Log::Error("Http: ", url.substr(0, url.find('?')), ": ", error, "; transfer aborted");
    } else if (result == CURLE_ABORTED_BY_CALLBACK) {
        error = CancelledError;
    } else {
        error = errorText[0] ? errorText : curl_easy_strerror(result);
    }
    // A half-received body would pass for a whole one.
    task.request->Finish(responseCode, {}, std::move(error));
}

} // namespace engine

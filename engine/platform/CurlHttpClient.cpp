#include "engine/platform/CurlHttpClient.h"

#include <algorithm>
#include <cmath>
#include <curl/curl.h>
#include <dlfcn.h>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

// libcurl is loaded when the first worker starts, not linked: with its two dozen
// dependencies it is a good share of the dynamic loader's work at every launch,
// and a launch needs no HTTP before its first frame. Loaded on a worker thread,
// so the main thread never waits for it.
struct CurlApi {
    bool ok = false;
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    void (*easy_reset)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

template <class F> bool CurlSymbol(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

const CurlApi& Curl() {
    static CurlApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            Log::Error("Http: libcurl.so.4 cannot be loaded (", dlerror(), "); every request fails");
            return;
        }
        const bool all = CurlSymbol(library, "curl_global_init", api.global_init) &&
                         CurlSymbol(library, "curl_easy_init", api.easy_init) &&
                         CurlSymbol(library, "curl_easy_cleanup", api.easy_cleanup) &&
                         CurlSymbol(library, "curl_easy_reset", api.easy_reset) &&
                         CurlSymbol(library, "curl_easy_setopt", api.easy_setopt) &&
                         CurlSymbol(library, "curl_easy_perform", api.easy_perform) &&
                         CurlSymbol(library, "curl_easy_getinfo", api.easy_getinfo) &&
                         CurlSymbol(library, "curl_easy_strerror", api.easy_strerror) &&
                         CurlSymbol(library, "curl_slist_append", api.slist_append) &&
                         CurlSymbol(library, "curl_slist_free_all", api.slist_free_all);
        if (!all) {
            Log::Error("Http: libcurl.so.4 lacks a function this client calls; every request fails");
            return;
        }
        if (const CURLcode result = api.global_init(CURL_GLOBAL_DEFAULT); result != CURLE_OK) {
            Log::Error("Http: curl_global_init failed: ", api.easy_strerror(result));
            return;
        }
        api.ok = true;
    });
    return api;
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
    // libcurl is loaded with the first request, not when the worker starts: while the
    // loader maps libraries no other thread of the game can start.
    const CurlApi* api = nullptr;
    CURL* curl = nullptr;
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) break;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (!api) {
            api = &Curl();
            if (api->ok) curl = api->easy_init();
        }
        if (curl) {
            Run(curl, task);
        } else {
            task.request->Finish(0, {}, api->ok ? "curl_easy_init failed" : "libcurl is not available");
        }
    }
    if (curl) api->easy_cleanup(curl);
}

void CurlHttpClient::Run(void* handle, const Task& task) {
    CURL* curl = static_cast<CURL*>(handle);
    const CurlApi& api = Curl();
    api.easy_reset(curl);

    BodySink sink;
    sink.limit = task.options.ResolvedMaxBodyBytes();
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(std::ceil(task.timeoutSeconds * 1000.0));

    api.easy_setopt(curl, CURLOPT_URL, task.request->Url().c_str());
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may only lead to https; a test's loopback server may redirect in plain http.
    const bool plainRedirects = task.options.plainHttpOnLoopback && IsLoopbackHttpUrl(task.request->Url());
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, plainRedirects ? "http,https" : "https");
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, task.options.maxRedirects)));
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!task.options.caBundle.empty()) api.easy_setopt(curl, CURLOPT_CAINFO, task.options.caBundle.c_str());
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Signals cannot be used for timeouts off the main thread.
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // An announced length past the limit is refused before any of the body comes.
    api.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit));
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, &m_abort);

    curl_slist* headers = nullptr;
    if (task.post) {
        api.easy_setopt(curl, CURLOPT_POST, 1L);
        api.easy_setopt(curl, CURLOPT_POSTFIELDS, task.body.data());
        api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(task.body.size()));
        if (!task.contentType.empty()) headers = api.slist_append(headers, ("Content-Type: " + task.contentType).c_str());
        // Without this curl holds larger bodies back for a second waiting on "100 Continue".
        headers = api.slist_append(headers, "Expect:");
        api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    const CURLcode result = api.easy_perform(curl);
    long responseCode = 0;
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responseCode);
    // The error buffer and header list must not outlive this call.
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    api.easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    api.slist_free_all(headers);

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
        error = errorText[0] ? errorText : api.easy_strerror(result);
    }
    // A half-received body would pass for a whole one.
    task.request->Finish(responseCode, {}, std::move(error));
}

} // namespace engine

#include "engine/platform/Http.h"

#include <cstdlib>
#include <mutex>
#include <utility>

#include "engine/platform/CurlHttpClient.h"

namespace engine {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<HttpClient> client;
    bool shutDown = false;
    bool exitHookSet = false;
};

// Never destroyed: worker threads must be joined by Shutdown, not by a static
// destructor whose order against curl's and OpenSSL's clean-up is unknown.
Installed& TheInstalled() {
    static Installed* installed = new Installed;
    return *installed;
}

constexpr const char* ShutDownError = "cancelled: HTTP is shut down";

// Registered once a client exists, so after curl (and OpenSSL under it) set up
// their own exit clean-up: exit hooks run in reverse, so this one comes first.
void EnsureExitHook(Installed& installed) {
    if (installed.exitHookSet) return;
    installed.exitHookSet = true;
    std::atexit([] { Http::Shutdown(); });
}

} // namespace

namespace {

// The installed client, made on first use; null once HTTP is shut down.
std::shared_ptr<HttpClient> CurrentClient() {
    Installed& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    if (!installed.shutDown && !installed.client) {
        installed.client = std::make_shared<CurlHttpClient>();
        EnsureExitHook(installed);
    }
    return installed.client;
}

std::shared_ptr<HttpRequest> ShutDownRequest(const std::string& url) {
    auto request = std::make_shared<HttpRequest>(url);
    request->Finish(0, {}, ShutDownError);
    return request;
}

} // namespace

// The client is called outside the lock: it may take its time, and Install must not wait for it.
std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const HttpOptions& options) {
    std::shared_ptr<HttpClient> client = CurrentClient();
    return client ? client->Get(url, options) : ShutDownRequest(url);
}

std::shared_ptr<HttpRequest> Http::Post(const std::string& url, const std::string& body,
                                        const std::string& contentType, const HttpOptions& options) {
    std::shared_ptr<HttpClient> client = CurrentClient();
    return client ? client->Post(url, body, contentType, options) : ShutDownRequest(url);
}

void Http::Install(std::unique_ptr<HttpClient> client) {
    std::shared_ptr<HttpClient> old;
    {
        Installed& installed = TheInstalled();
        std::lock_guard lock(installed.mutex);
        old = std::exchange(installed.client, std::shared_ptr<HttpClient>(std::move(client)));
        installed.shutDown = false;
        if (installed.client) EnsureExitHook(installed);
    }
    // A replaced real client joins its workers here, outside the lock.
}

void Http::Shutdown() {
    std::shared_ptr<HttpClient> old;
    {
        Installed& installed = TheInstalled();
        std::lock_guard lock(installed.mutex);
        old = std::move(installed.client);
        installed.client = nullptr;
        installed.shutDown = true;
    }
    // The client is joined here, outside the lock, unless a Get elsewhere still holds it.
}

} // namespace engine

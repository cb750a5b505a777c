// HTTP for the whole game, through whichever client is installed. Until one is,
// a CurlHttpClient is made on first use. Wait on the returned job in a sequence.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/HttpClient.h"

namespace engine {

class Http {
public:
    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
    // Callable from any thread, like Get.
    static std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body,
                                             const std::string& contentType, const HttpOptions& options = {});

    // Takes over the client (tests install a FakeHttpClient); null means a real
    // client is made again on next use.
    static void Install(std::unique_ptr<HttpClient> client);

    // Stops the installed client, failing what is still out, and joins its
    // threads. Call before main returns; it also runs at exit, before OpenSSL
    // tears itself down. Requests made afterwards fail at once.
    static void Shutdown();
};

} // namespace engine

// Starts HTTP requests. CurlHttpClient does the real transfers on worker
// threads; FakeHttpClient answers from a table. The game calls through Http.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/HttpRequest.h"

namespace engine {

struct HttpOptions {
    // Whole transfer, connection included. Unset (or not above zero) means
    // "httpTimeoutSeconds" in engine.json, or 10 when that is absent or unusable.
    std::optional<double> timeoutSeconds;
    // PEM file of the certificates to trust; empty means the system's.
    std::filesystem::path caBundle;
    int maxRedirects = 5;
    // Uploads and redirects go over https only; plain http is let through to the
    // loopback address (a test's own server) unless this is off.
    bool plainHttpOnLoopback = true;
    // Largest answer body accepted; a longer one aborts the transfer and fails the
    // request. Unset (or zero) means "httpMaxBodyBytes" in engine.json, or 1 MiB.
    std::optional<size_t> maxBodyBytes;

    // The timeout these options ask for, with the default filled in.
    double ResolvedTimeoutSeconds() const;
    size_t ResolvedMaxBodyBytes() const;
    static constexpr size_t kDefaultMaxBodyBytes = 1024 * 1024;
};

// Whether `url` is plain http to this machine's loopback address (127.0.0.0/8,
// [::1] or localhost), judged by its scheme and host alone.
bool IsLoopbackHttpUrl(const std::string& url);
// Whether `url` may carry an upload under `options`: https, or loopback http when allowed.
bool UploadUrlAllowed(const std::string& url, const HttpOptions& options);

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Returns at once; the job is done when an answer or an error is in.
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options) = 0;
    // Sends `body` with the given Content-Type; otherwise as Get. A client that
    // cannot send bodies fails the request at once rather than dropping the body.
    virtual std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body,
                                              const std::string& contentType, const HttpOptions& options);
};

} // namespace engine

#include "engine/platform/HttpClient.h"

#include "engine/platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {

namespace {

std::string HttpLowerPrefix(const std::string& text, size_t count) {
    std::string out = text.substr(0, std::min(count, text.size()));
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

bool IsLoopbackHttpUrl(const std::string& url) {
    constexpr std::string_view scheme = "http://";
    if (HttpLowerPrefix(url, scheme.size()) != scheme) return false;
    const std::string rest = url.substr(scheme.size());
    // The host ends at the port, the path, a query or a fragment; user info is refused outright.
    std::string host;
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos) return false;
        host = rest.substr(0, close + 1);
        const char after = close + 1 < rest.size() ? rest[close + 1] : '/';
        if (after != ':' && after != '/' && after != '?' && after != '#') return false;
    } else {
        host = rest.substr(0, rest.find_first_of(":/?#"));
        if (host.find('@') != std::string::npos) return false;
    }
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (host == "localhost" || host == "[::1]") return true;
    // 127.a.b.c in dotted decimal, nothing else (no octal, hex or short forms).
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t start = 0;
    while (start <= host.size()) {
        const size_t dot = std::min(host.find('.', start), host.size());
        const std::string part = host.substr(start, dot - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

bool UploadUrlAllowed(const std::string& url, const HttpOptions& options) {
    if (HttpLowerPrefix(url, 8) == "https://") return true;
    return options.plainHttpOnLoopback && IsLoopbackHttpUrl(url);
}

double HttpOptions::ResolvedTimeoutSeconds() const {
    // Zero would mean "wait forever" to curl; NaN fails the test as well.
    auto usable = [](double seconds) { return seconds > 0.0; };
    if (timeoutSeconds && usable(*timeoutSeconds)) return *timeoutSeconds;
    const double setting = Settings::GetDouble("engine", "httpTimeoutSeconds", 0.0);
    return usable(setting) ? setting : 10.0;
}

size_t HttpOptions::ResolvedMaxBodyBytes() const {
    if (maxBodyBytes && *maxBodyBytes > 0) return *maxBodyBytes;
    // Read as a double so a fraction, a negative or a huge number is caught, not wrapped.
    const double setting = Settings::GetDouble("engine", "httpMaxBodyBytes", 0.0);
    if (setting >= 1.0 && setting <= 1024.0 * 1024.0 * 1024.0) return static_cast<size_t>(setting);
    return kDefaultMaxBodyBytes;
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, const std::string&, const std::string&,
                                              const HttpOptions&) {
    auto request = std::make_shared<HttpRequest>(url);
    request->Finish(0, {}, "this HTTP client cannot send POST requests");
    return request;
}

} // namespace engine

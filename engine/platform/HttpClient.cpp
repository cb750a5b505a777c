#include "engine/platform/HttpClient.h"

#include "engine/platform/Settings.h"

namespace engine {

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

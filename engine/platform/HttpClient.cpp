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

} // namespace engine

// The date for the daily sign-in: one query per launch to a public time service
// over HTTPS, answered as text whose part after the first "=" starts with the
// Unix time in seconds. Settings in assets/settings/time.json: "host" (host or
// host:port; empty means no service, so the device clock decides),
// "requestTimeoutSeconds" and "caFile" (a PEM bundle to trust instead of the
// system's, for tests against a local server).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Sequence.h"

namespace game {

// A local calendar date and time, to the second. The default is the minimum value (year 1).
struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    static DateTime MinValue() { return {}; }
    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;
    bool operator==(const DateTime&) const = default;
};

class GetTimeFromNetwork {
public:
    static constexpr const char* kSettingsName = "time";
    static constexpr const char* kPathAndQuery = "/cgi-bin/gts/time5a.pr?a=2";
    // Without a limit a silent server would leave the date unset for the whole run.
    static constexpr double DEFAULT_REQUEST_TIMEOUT_SECONDS = 5.0;

    // "https://" + host + kPathAndQuery; empty when no host is set or it is not a plain host[:port].
    static std::string TimeUrl();
    static double RequestTimeoutSeconds();

    // The query as a timed sequence for the caller to start; delivers at most a
    // date twice (the minimum when offline, then the service's time if it answers).
    static engine::Sequence GetData(std::function<void(DateTime)> callback);

    // 1970-01-01 00:00 UTC in local time (with the zone offset of that date) plus
    // `timeStamp` seconds; nothing when the text is not a decimal integer.
    static std::optional<DateTime> GetTime(std::string_view timeStamp);
    // The first ten characters after the first "=" (up to the next one), when they are all digits.
    static std::optional<std::string> TimeStampOf(std::string_view answer);

    // The device's local date and time; tests replace the clock through DeviceClock.
    static DateTime DeviceNow();
    static inline std::function<DateTime()> DeviceClock;
};

} // namespace game

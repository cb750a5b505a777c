/*
 * Obtains the current date from a time service over HTTPS and hands it to a callback, with the
 * device clock as the substitute. GetData drives the rest: it reports the minimum date when
 * offline, builds the address from the settings, waits for the answer or a deadline, then passes
 * the body through TimeStampOf and GetTime. The device clock is used only when the device was
 * online at the start and the service is unset or fails. Text from the transfer passes through
 * WithoutHost before it is logged.
 */
#include "game/progress/GetTimeFromNetwork.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"

namespace game {

namespace network_time {

// Past the transfer's own limit, a request the client never finishes is given up here.
constexpr double kGuardSeconds = 1.0;
// The service answers a few dozen characters; a longer answer is cut in the log.
constexpr size_t kLoggedAnswerChars = 200;

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':';
}

std::string Host() { return engine::Settings::GetString(GetTimeFromNetwork::kSettingsName, "host", ""); }

// The C calendar counts years from 1900 and months from 0, so tm_year 124 with tm_mon 2 becomes
// March 2024.
DateTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Transfer errors may quote the address; the host is a setting and stays out of the log.
// The answer is the server's text: cut short and kept to one printable line.
std::string WithoutHost(std::string text) {
    const std::string host = Host();
    if (!host.empty())
        for (size_t at = text.find(host); at != std::string::npos; at = text.find(host, at))
            text.replace(at, host.size(), "<time service>");
    // The cut comes after the replacement: cutting first could leave part of the host at the end,
    // which the search would no longer match.
    if (text.size() > kLoggedAnswerChars) text = text.substr(0, kLoggedAnswerChars) + "...";
    // The cast matters where char is signed: bytes of 0x80 and above would compare as negative and
    // turn UTF-8 text into question marks.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

} // namespace network_time

std::string DateTime::ToString() const {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

std::string GetTimeFromNetwork::TimeUrl() {
    const std::string host = network_time::Host();
    // Empty stands for both an unset and a refused host, and GetData treats the two alike as
    // having no service.
    if (host.empty()) return {};
    for (char c : host)
        if (!network_time::IsHostChar(c)) {
            // A path or query in the host would change what is asked: refuse it.
            engine::Log::Warning("GetTimeFromNetwork: settings \"", kSettingsName,
                                 "\" key \"host\" is not a plain host[:port]; no time service");
            return {};
        }
    return "https://" + host + kPathAndQuery;
}

double GetTimeFromNetwork::RequestTimeoutSeconds() {
    const double seconds =
        engine::Settings::GetDouble(kSettingsName, "requestTimeoutSeconds", DEFAULT_REQUEST_TIMEOUT_SECONDS);
    // Zero, a negative number and NaN all fail this comparison and give the default, so the wait
    // in GetData has a positive limit.
    return seconds > 0 ? seconds : DEFAULT_REQUEST_TIMEOUT_SECONDS;
}

// Cuts out the seconds by position: "a=1700000000123=b" gives the piece "1700000000123" and then
// "1700000000", which drops the milliseconds. A piece shorter than ten characters or with a
// non-digit among the first ten gives nothing.
std::optional<std::string> GetTimeFromNetwork::TimeStampOf(std::string_view answer) {
    const size_t first = answer.find('=');
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view piece = answer.substr(first + 1);
    if (size_t next = piece.find('='); next != std::string_view::npos) piece = piece.substr(0, next);
    if (piece.size() < 10) return std::nullopt;
    piece = piece.substr(0, 10);
    for (char c : piece)
        if (c < '0' || c > '9') return std::nullopt;
    return std::string(piece);
}

std::optional<DateTime> GetTimeFromNetwork::GetTime(std::string_view timeStamp) {
    // Fifteen digits stay far below the 64-bit limit, so the multiplication below cannot overflow.
    if (timeStamp.empty() || timeStamp.size() > 15) return std::nullopt;
    std::int64_t seconds = 0;
    for (char c : timeStamp) {
        if (c < '0' || c > '9') return std::nullopt;
        seconds = seconds * 10 + (c - '0');
    }
    std::time_t epoch = 0;
    std::tm local{};
    // Epoch 0 is converted only to learn the zone offset that applied on that date.
    if (!localtime_r(&epoch, &local)) return std::nullopt;
    // The offset in force on 1 January 1970, as the rule says, not today's.
    const std::time_t shifted = static_cast<std::time_t>(seconds + local.tm_gmtoff);
    std::tm out{};
    // The offset is already added, so the split must be the UTC one; localtime_r would add it a
    // second time. With an offset of 28800, "86400" becomes 115200, which is 1970-01-02 08:00:00.
    if (!gmtime_r(&shifted, &out)) return std::nullopt;
    return network_time::FromTm(out);
}

DateTime GetTimeFromNetwork::DeviceNow() {
    if (DeviceClock) return DeviceClock();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return network_time::FromTm(local);
}

// The callback is taken by value so that it lives in the coroutine's frame: the deliver lambda
// refers to it after the wait, when the caller's own object may be gone.
engine::Sequence GetTimeFromNetwork::GetData(std::function<void(DateTime)> callback) {
    auto deliver = [&callback](DateTime date) {
        if (callback) callback(date);
    };
    bool delivered = false;
    if (engine::App::InternetReachability() == engine::Reachability::NotReachable) {
        // Year 1 tells the receiver that there is no usable date yet. The query still goes on,
        // since the connection may come back before the time limit.
        deliver(DateTime::MinValue());
        delivered = true;
    }

    const std::string url = TimeUrl();
    if (url.empty()) {
        engine::Log::Info("GetTimeFromNetwork: no time service is set; ",
                          delivered ? "offline, so no date" : "the device clock decides");
        if (!delivered) deliver(DeviceNow());
        co_return;
    }

    const double timeout = RequestTimeoutSeconds();
    engine::HttpOptions options;
    options.timeoutSeconds = timeout;
    // Redirects are not followed, so the date is asked of the configured host alone.
    options.maxRedirects = 0;
    options.caBundle = engine::Settings::GetString(kSettingsName, "caFile", "");
    std::shared_ptr<engine::HttpRequest> request = engine::Http::Get(url, options);
    // A steady clock keeps the deadline right when the device's time is changed during the wait.
    // With the default limit it falls 5 + 1 = 6 seconds from now.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(timeout + network_time::kGuardSeconds));
    // Built as a named local: GCC 12 destroys temporaries of a co_await expression twice.
    std::function<bool()> finishedOrLate = [request, deadline] {
        // The predicate holds its own reference to the request, so polling it stays valid for as
        // long as the wait exists.
        return request->IsDone() || std::chrono::steady_clock::now() >= deadline;
    };
    engine::WaitUntil wait(std::move(finishedOrLate));
    co_await wait;

    std::string failure;
    // Completion is tested first, so the error, status and body are read only from a finished
    // request.
    if (!request->IsDone()) failure = "no answer in time";
    else if (!request->Error().empty()) failure = network_time::WithoutHost(request->Error());
    else if (!request->IsSuccess())
        failure = "HTTP status " + std::to_string(request->ResponseCode()) + ": " +
                  network_time::WithoutHost(request->Body());
    if (!failure.empty()) {
        // After an offline start the minimum date stands: a failed query does not bring in the
        // device clock, which the user can set at will.
        if (delivered) {
            engine::Log::Warning("GetTimeFromNetwork: ", failure);
        } else {
            engine::Log::Warning("GetTimeFromNetwork: ", failure, "; the device clock decides");
            deliver(DeviceNow());
        }
        co_return;
    }

    const std::string answer = request->Body();
    request.reset();
    const std::optional<std::string> stamp = TimeStampOf(answer);
    const std::optional<DateTime> date = stamp ? GetTime(*stamp) : std::nullopt;
    // An answer that arrived but cannot be read delivers nothing and does not fall back to the
    // device clock; the receiver keeps the date it had.
    if (!date) {
        engine::Log::Warning("GetTimeFromNetwork: unreadable answer, no date: ", network_time::WithoutHost(answer));
        co_return;
    }
    deliver(*date);
    engine::Log::Info("GetTimeFromNetwork: ", network_time::WithoutHost(answer));
}

} // namespace game

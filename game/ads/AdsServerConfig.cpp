/*
 * Asks a server whether ads may run in the current app version and stores the outcome. A check
 * builds the address, refuses identifiers that can't go into a query unescaped, and starts a
 * coroutine on the SDK host that waits for the transfer and hands over a parsed answer or nullptr.
 * Applying the answer is a separate step for the caller: it either stores the version as checked,
 * which makes later checks unnecessary until the version changes, or sets the flag in PlumeAds.
 */
#include "game/ads/AdsServerConfig.h"

#include <chrono>
#include <cstdint>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "game/ads/PlumeAds.h"
#include "game/ads/PlumeMobBehaviour.h"

namespace Plume::Mob::Internal::Ads {

namespace {

constexpr const char* kSettingsName = "ads";
// Past the transfer's own limit, a request the client never finishes is given up here.
constexpr double kGuardSeconds = 2.0;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Strips all trailing slashes, so a base ending in two of them still gives exactly one before the
// path appended by SERVER_CONFIG_URL. A base made of slashes alone becomes empty and counts as
// unset.
std::string ConfigBase() {
    std::string base = engine::Settings::GetString(kSettingsName, "configServerUrl", "");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

} // namespace

std::string AdsServerConfig::SERVER_CONFIG_URL() {
    std::string base = ConfigBase();
    return base.empty() ? std::string() : base + "/api/app/getConfig";
}

double AdsServerConfig::RequestTimeoutSeconds() {
    double seconds = engine::Settings::GetDouble(kSettingsName, "configRequestTimeoutSeconds",
                                                 DEFAULT_REQUEST_TIMEOUT_SECONDS);
    // Zero, negative and NaN settings all fail this comparison and fall back to the default, so
    // the deadline in RequestConfig lies in the future.
    return seconds > 0 ? seconds : DEFAULT_REQUEST_TIMEOUT_SECONDS;
}

bool AdsServerConfig::ShouldCheckServerConfig() {
    const std::string stored = engine::Prefs::GetString(PREFS_ADS_CHECKED_VERSION, ADS_CHECKED_VERSION_EMPTY);
    // The stored value is compared as a whole string, so a downgrade triggers a new check just as
    // an upgrade does.
    return stored == ADS_CHECKED_VERSION_EMPTY || stored != engine::App::Version();
}

void AdsServerConfig::SaveVersionAsChecked(const std::string& version) {
    engine::Prefs::SetString(PREFS_ADS_CHECKED_VERSION, version);
    engine::Prefs::Save();
}

void AdsServerConfig::DeleteCheckedVersion() {
    engine::Prefs::DeleteKey(PREFS_ADS_CHECKED_VERSION);
    engine::Prefs::Save();
}

// Walks the text once, with segmentStart telling whether the next character must open a segment.
// "com.a_1" passes; "com..a" fails at the second dot, "com.1a" at the digit, and "com." only at
// the final return.
bool AdsServerConfig::IsPlainPackageName(std::string_view identifier) {
    if (identifier.empty()) return false;
    bool segmentStart = true;
    for (char c : identifier) {
        if (c == '.') {
            if (segmentStart) return false; // empty segment
            segmentStart = true;
            continue;
        }
        // The letter and digit tests are ASCII only and ignore the locale, so bytes of a UTF-8
        // letter are refused too.
        if (segmentStart ? !IsAsciiLetter(c) : !(IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_')) return false;
        segmentStart = false;
    }
    // Still being at a segment start here means the text ended with a dot.
    return !segmentStart;
}

void AdsServerConfig::CheckServerConfig(std::function<void(std::shared_ptr<ConfigResponse>)> onResponse) {
    PlumeMobBehaviour* host = PlumeMobBehaviour::Instance();
    if (!host) {
        engine::Log::Error("[PlumeAds] No SDK host to ask the config server from");
        // Without a host there is nothing to run a sequence on, so this answer arrives inside the
        // call, unlike the others. Callers must be ready for that.
        if (onResponse) onResponse(nullptr);
        return;
    }
    // An empty url carries a refusal into the sequence, which then answers nullptr a frame later.
    // Both refusals therefore share the path of a real request.
    std::string url;
    const std::string identifier = engine::App::Identifier();
    const std::string endpoint = SERVER_CONFIG_URL();
    if (endpoint.empty())
        engine::Log::Error("[PlumeAds] No config server address in the settings; not asking");
    else if (!IsPlainPackageName(identifier))
        engine::Log::Error("[PlumeAds] The application identifier is not a plain package name; not asking the config server");
    else
        url = endpoint + "?app=" + identifier;
    // A name of its own per check: restarting under one name would cancel an earlier
    // check whose caller is still waiting for its answer.
    static std::uint64_t checks = 0;
    host->StartSequence(std::string(SEQUENCE_NAME) + "#" + std::to_string(++checks),
                        RequestConfig(std::move(url), RequestTimeoutSeconds(), std::move(onResponse)));
}

// The parameters are taken by value because the coroutine outlives its caller: copies in the
// coroutine frame stay valid across each co_await, where references could dangle.
engine::Sequence AdsServerConfig::RequestConfig(std::string url, double timeoutSeconds,
                                                std::function<void(std::shared_ptr<ConfigResponse>)> onResponse) {
    // Capturing onResponse by reference works because both the lambda and the parameter live in
    // the coroutine frame.
    auto answer = [&onResponse](std::shared_ptr<ConfigResponse> response) {
        if (onResponse) onResponse(std::move(response));
    };
    if (url.empty()) {
        // Refused without a request; the answer still comes later, never inside the caller.
        co_await engine::NextFrame{};
        answer(nullptr);
        co_return;
    }

    engine::HttpOptions options;
    options.timeoutSeconds = timeoutSeconds;
    std::shared_ptr<engine::HttpRequest> request = engine::Http::Get(url, options);
    // With the default limit of 5 seconds the deadline is 7 seconds from now, which leaves the
    // client time to report its own timeout first. The steady clock is unaffected by changes to
    // the system time.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(timeoutSeconds + kGuardSeconds));
    // Built as a named local: GCC 12 destroys temporaries of a co_await expression twice.
    std::function<bool()> finishedOrLate = [request, deadline] {
        return request->IsDone() || std::chrono::steady_clock::now() >= deadline;
    };
    engine::WaitUntil wait(std::move(finishedOrLate));
    co_await wait;
    // The wait ends for either reason, so this second look tells them apart. A request that
    // finishes right at the deadline still counts as answered.
    if (!request->IsDone()) {
        engine::Log::Error("[PlumeAds] The config server did not answer in time");
        answer(nullptr);
        co_return;
    }

    if (!request->Error().empty() || !request->IsSuccess()) {
        // The client's own text; an answer with an error status comes with none, so its status stands in.
        const std::string error = request->Error().empty()
                                      ? "HTTP status " + std::to_string(request->ResponseCode())
                                      : request->Error();
        engine::Log::Error("[PlumeAds] Config request failed: ", error);
        answer(nullptr);
        co_return;
    }

    std::optional<ConfigResponse> parsed = ConfigResponse::FromJson(request->Body());
    // The parsed answer owns its strings, so the request can be released before the callback runs.
    request.reset();
    if (!parsed) {
        engine::Log::Error("Failed to parse json.");
        answer(nullptr);
        co_return;
    }
    answer(std::make_shared<ConfigResponse>(std::move(*parsed)));
}

// Nothing is stored unless the server clears the version, so after the other outcomes
// ShouldCheckServerConfig keeps its earlier result.
void AdsServerConfig::ApplyServerConfig(const ConfigResponse& response) {
    const std::string version = engine::App::Version();
    if (response.status != 1) {
        PlumeAds::activeOnServer = true;
        return;
    }
    // The answer's decision binds only the version it names. If the app runs 1.2 and the answer
    // names 1.1, ads_enabled is ignored and 1.2 is stored as checked.
    if (response.version == version) {
        if (response.ads_enabled == SERVER_CONFIG_ENABLE_ADS) {
            engine::Log::Info("[PlumeAds] Unlock ads for version ", version);
            SaveVersionAsChecked(version);
        } else {
            engine::Log::Info("[PlumeAds] Disable ads for version ", version);
            PlumeAds::activeOnServer = false;
        }
        return;
    }
    engine::Log::Info("[PlumeAds] Unlock ads for this version ", version);
    SaveVersionAsChecked(version);
}

} // namespace Plume::Mob::Internal::Ads

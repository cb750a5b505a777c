/*
 * Runs the ads start-up against a small local HTTP server and checks what its answer does to the
 * ads switch, the stored version and the log. A test scripts the server, starts PlumeAds or calls
 * AdsServerConfig directly, then pumps runtime frames until the callback arrives, since the answer
 * is delivered during frames. The store links one start to the next: once the app's own version is
 * stored, the server is not asked again. Failed or unreadable answers leave ads on and store
 * nothing. The fixture installs services, store, HTTP client and native ads anew for each test.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/AdsServerConfig.h"
#include "game/ads/DummyNativeAds.h"
#include "game/ads/NativeAdsFactory.h"
#include "game/ads/PlumeAds.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/ScriptedGetServer.h"

namespace {

using namespace engine;
using Plume::Mob::PlumeAds;
using Plume::Mob::Internal::Ads::AdSlots;
using Plume::Mob::Internal::Ads::AdsEvents;
using Plume::Mob::Internal::Ads::AdsServerConfig;
using Plume::Mob::Internal::Ads::ConfigResponse;
using Plume::Mob::Internal::Ads::DummyNativeAds;
using Plume::Mob::Internal::Ads::NativeAdsFactory;
using Plume::Mob::Internal::Ads::ProviderType;

// The config server: "/api/app/getConfig", recording the "app" parameter, answering
// a scripted status and JSON body, or holding requests open.
struct ConfigServer : platform_test::ScriptedGetServer<httplib::Server> {
    ConfigServer() : ScriptedGetServer("/api/app/getConfig", "app", "application/json", "{}") {}
    // Only scheme, host and port: the code under test adds the path and the "app" parameter
    // itself.
    std::string Base() const { return "http://" + HostAndPort(); }
};

// Builds the JSON decision the server sends. The version goes between the quotes unescaped, so
// pass plain version strings only.
std::string Answer(int status, const std::string& version, int adsEnabled) {
    return "{\"status\":" + std::to_string(status) + ",\"msg\":\"ok\",\"ads_enabled\":" + std::to_string(adsEnabled) +
           ",\"version\":\"" + version + "\"}";
}

// Holds what a start needs. The settings scope points into `settingsDir`, which is declared before
// it and so outlives it.
class AdsServerConfigTest : public ::testing::Test {
protected:
    ConfigServer server;
    platform_test::TempDir settingsDir;
    // Optional, so that a test can end the scope and open another with a different server address
    // or time limit.
    std::optional<platform_test::ScopedSettings> settings;
    std::unique_ptr<Runtime> rt;
    // Borrowed: App owns the object from Install on, and the pointer is good until TearDown
    // installs null.
    FakeAppServices* app = nullptr;

    void SetUp() override {
        ASSERT_TRUE(server.Running());
        // The server must be running first, because its address is written into the settings file
        // here.
        UseSettings(server.Base(), 0.5);
        auto services = std::make_unique<FakeAppServices>();
        // The version that the answers and stored values in these tests are compared with.
        services->version = "1.2";
        app = services.get();
        App::Install(std::move(services));
        Prefs::Install(nullptr);
        Http::Install(nullptr);
        AdsEvents::ClearAll();
        NativeAdsFactory::Set([] { return std::make_shared<DummyNativeAds>(); });
        rt = std::make_unique<Runtime>();
        PlumeAds::ResetForTests();
    }
    void TearDown() override {
        PlumeAds::ResetForTests();
        NativeAdsFactory::Reset();
        AdsEvents::ClearAll();
        // Objects of the runtime are destroyed while the HTTP client, store and app services are
        // still installed.
        if (rt) rt->DestroyAll();
        rt.reset();
        Http::Install(nullptr);
        Prefs::Install(nullptr);
        App::Install(nullptr);
        settings.reset();
    }

    void UseSettings(const std::string& base, double timeout) {
        // The old scope ends before its file is rewritten; emplace below then opens a new scope on
        // the new content.
        settings.reset();
        // std::to_string turns 0.5 into "0.500000", which is a valid JSON number. The base address
        // is put in unescaped.
        platform_test::WriteFile(settingsDir / "ads.json", "{\"configServerUrl\":\"" + base +
                                                               "\",\"configRequestTimeoutSeconds\":" +
                                                               std::to_string(timeout) + "}");
        settings.emplace(settingsDir.Path());
    }

    // Runs frames (in wall time, as the transfer needs) until `done` or ten seconds pass.
    template <class Pred> bool FramesUntil(Pred done) {
        // The limit is taken from a steady clock and not from frame time: a frame claims 1/60 s
        // but is followed by a sleep of only 2 ms, so game time can run well ahead of the real
        // transfer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            rt->Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // One start of the app as PlumeAds makes it; true once the init callback ran.
    bool StartAds(bool useConfigOnServer = true) {
        // Allows Init to run again within one test. The preference store is left alone, so a
        // second start sees what the first one saved.
        PlumeAds::ResetForTests();
        AdSlots slots;
        slots.Provider = ProviderType::TouTiao;
        slots.UseConfigOnServer = useConfigOnServer;
        bool inited = false;
        PlumeAds::Init(slots, [&inited] { inited = true; });
        return FramesUntil([&] { return inited; });
    }

    // CheckServerConfig on its own: the answer it called back with.
    struct Checked {
        // A separate flag is needed because a null response is itself a result: it is what a
        // failed request delivers.
        bool called = false;
        std::shared_ptr<ConfigResponse> response;
    };
    Checked Check() {
        // Shared with the callback, so a call that comes after the wait has timed out still writes
        // to live memory.
        auto result = std::make_shared<Checked>();
        AdsServerConfig::CheckServerConfig([result](std::shared_ptr<ConfigResponse> r) {
            EXPECT_FALSE(result->called) << "called back twice";
            result->called = true;
            result->response = std::move(r);
        });
        // The callback has to come from a later frame even if no request is sent, as with a
        // refused identifier. Callers can rely on their own code after the call running first.
        EXPECT_FALSE(result->called) << "called back inside CheckServerConfig";
        EXPECT_TRUE(FramesUntil([&] { return result->called; }));
        return *result;
    }

    // The fallback text keeps an absent key apart from a stored "0", which the table below treats
    // as a different starting state.
    static std::string Stored() { return Prefs::GetString(AdsServerConfig::PREFS_ADS_CHECKED_VERSION, "<none>"); }
};

TEST_F(AdsServerConfigTest, EachRowOfTheDecisionTableOverTwoStarts) {
    // `adsOn` and `storedAfter` describe the state after the first start; `askedAgain` tells
    // whether the second start sends another request.
    struct Row {
        const char* name;
        std::optional<std::string> storedBefore;
        int httpStatus;
        std::string body;
        bool adsOn;
        std::string storedAfter;
        bool askedAgain;
    };
    // A decision needs status 1. If its version equals the app's 1.2, ads_enabled 1 keeps ads on
    // and stores "1.2", while 0 or 2 turns ads off and leaves the store as it was. A decision
    // about another version does not bind this one: the answer for 1.1 with ads_enabled 0 still
    // leaves ads on and stores "1.2". The first row would turn ads off if it were asked, but the
    // stored "1.2" prevents that.
    const std::vector<Row> rows{
        {"cleared before: not asked", "1.2", 200, Answer(1, "1.2", 0), true, "1.2", false},
        {"cleared now", std::nullopt, 200, Answer(1, "1.2", 1), true, "1.2", false},
        {"cleared now over an older version", "1.1", 200, Answer(1, "1.2", 1), true, "1.2", false},
        {"turned off", std::nullopt, 200, Answer(1, "1.2", 0), false, "<none>", true},
        {"turned off after an update", "1.1", 200, Answer(1, "1.2", 2), false, "1.1", true},
        {"decision about another version", std::nullopt, 200, Answer(1, "1.1", 0), true, "1.2", false},
        {"no decision", "0", 200, Answer(0, "1.2", 0), true, "0", true},
        {"empty object", std::nullopt, 200, "{}", true, "<none>", true},
        {"server error", std::nullopt, 500, Answer(1, "1.2", 0), true, "<none>", true},
        {"unreadable body", "1.1", 200, "<html>busy</html>", true, "1.1", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Prefs::Install(nullptr);
        if (row.storedBefore) Prefs::SetString(AdsServerConfig::PREFS_ADS_CHECKED_VERSION, *row.storedBefore);
        server.Answer(row.httpStatus, row.body);
        // The server and its list of queries live through all rows, so requests are counted from
        // this mark.
        const size_t before = server.Queries().size();

        ASSERT_TRUE(StartAds());
        EXPECT_EQ(PlumeAds::IsEnabled(), row.adsOn);
        EXPECT_EQ(Stored(), row.storedAfter);
        // An absent optional compares unequal to "1.2", so only the row that starts with "1.2"
        // expects no request.
        EXPECT_EQ(server.Queries().size() - before, row.storedBefore == std::string("1.2") ? 0u : 1u);

        ASSERT_TRUE(StartAds());
        // Requests of both starts together: "turned off" gives 1 + 1 = 2, "cleared now" 1 + 0 = 1,
        // and "cleared before" 0 + 0 = 0.
        EXPECT_EQ(server.Queries().size() - before, (row.storedBefore == std::string("1.2") ? 0u : 1u) +
                                                      (row.askedAgain ? 1u : 0u));
    }
}

TEST_F(AdsServerConfigTest, TheInitCallbackWaitsForTheAnswerAndTheLinesNameTheAppsVersion) {
    struct Case {
        std::string body;
        const char* line;
    };
    // In the third case the server speaks about 1.1, yet the logged line must carry 1.2, the
    // version of the running app.
    for (const Case& c : {Case{Answer(1, "1.2", 0), "[PlumeAds] Disable ads for version 1.2"},
                          Case{Answer(1, "1.2", 1), "[PlumeAds] Unlock ads for version 1.2"},
                          Case{Answer(1, "1.1", 1), "[PlumeAds] Unlock ads for this version 1.2"}}) {
        SCOPED_TRACE(c.line);
        Prefs::Install(nullptr);
        server.Answer(200, c.body);
        LogCapture log;
        PlumeAds::ResetForTests();
        AdSlots slots;
        slots.Provider = ProviderType::TouTiao;
        slots.UseConfigOnServer = true;
        bool inited = false;
        PlumeAds::Init(slots, [&inited] { inited = true; });
        // No frame has run yet, so the answer cannot have been delivered. IsInited is already true
        // at this point; code that needs the server's decision has to wait for the callback
        // instead.
        EXPECT_FALSE(inited);
        EXPECT_TRUE(PlumeAds::IsInited());
        ASSERT_TRUE(FramesUntil([&] { return inited; }));
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.line));
    }
    // One request for each of the three cases, with the identifier that the fake app services
    // report by default.
    EXPECT_EQ(server.Queries(), std::vector<std::string>(3, "com.plume.motodrum"));
}

TEST_F(AdsServerConfigTest, WithoutTheSwitchNothingIsAskedOrStored) {
    AdSlots slots;
    slots.Provider = ProviderType::TouTiao;
    bool inited = false;
    PlumeAds::Init(slots, [&inited] { inited = true; });
    // With UseConfigOnServer left at its default the callback runs inside Init, so this holds
    // before the first frame.
    EXPECT_TRUE(inited);
    // Gives a request started by mistake some frames in which to leave a trace in the store or at
    // the server.
    for (int i = 0; i < 10; ++i) rt->Frame(1.0f / 60);
    EXPECT_TRUE(PlumeAds::IsEnabled());
    EXPECT_FALSE(Prefs::HasKey(AdsServerConfig::PREFS_ADS_CHECKED_VERSION));
    EXPECT_TRUE(server.Queries().empty());
}

TEST_F(AdsServerConfigTest, GarbledAnswersCountAsNoAnswer) {
    // Arrays, strings and null are valid JSON but not objects, and they are handled like broken
    // text: a null response and a parse error in the log.
    for (const char* body : {"", "not json", "[1, 2]", "\"text\"", "{\"status\":1,", "null"}) {
        SCOPED_TRACE(body);
        server.Answer(200, body);
        LogCapture log;
        Checked checked = Check();
        EXPECT_EQ(checked.response, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to parse json."));
    }
}

TEST_F(AdsServerConfigTest, FieldsOfTheWrongTypeOrRangeKeepTheirDefaults) {
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give 1, the value that unlocks ads.
    // It has to be dropped and not truncated. The string "1" is not converted to a number either,
    // and the unknown field is ignored, while the valid "msg" is still taken over.
    server.Answer(200, R"({"status":"1","ads_enabled":4294967297,"version":12,"msg":"hi","extra":[1]})");
    Checked checked = Check();
    ASSERT_NE(checked.response, nullptr);
    EXPECT_EQ(checked.response->status, 0);
    EXPECT_EQ(checked.response->ads_enabled, 0);
    EXPECT_EQ(checked.response->version, "");
    EXPECT_EQ(checked.response->msg, "hi");
}

TEST_F(AdsServerConfigTest, AServerThatNeverAnswersStillGetsACallbackAfterTheLimit) {
    // The request is held open, so only the client's own time limit can end it.
    server.Hang();
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartAds());
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound leaves 0.1 s for timer differences; the ten seconds in FramesUntil are the
    // only upper bound.
    EXPECT_GE(waited, 0.4); // the 0.5 s limit of the fixture's settings
    EXPECT_TRUE(PlumeAds::IsEnabled());
    // With nothing stored, the next start asks the server again.
    EXPECT_FALSE(Prefs::HasKey(AdsServerConfig::PREFS_ADS_CHECKED_VERSION));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[PlumeAds] Config request failed: "));
}

TEST_F(AdsServerConfigTest, AFailedRequestIsLoggedWithTheClientsErrorTextAsItCame) {
    struct Case {
        const char* what;
        FakeHttpClient::Answer answer;
        std::string line;
    };
    // Status 0 stands for a transfer that got no HTTP response, and its text is logged unchanged.
    // The 503 carries a body that would turn ads off, but it must not be read; its error text is
    // empty, so the line is made from the status.
    const std::vector<Case> cases{
        {"refused",
         {0, {}, "Failed to connect to config.example.com port 443 after 3 ms: Couldn't connect to server"},
         "[PlumeAds] Config request failed: Failed to connect to config.example.com port 443 after 3 ms: Couldn't "
         "connect to server"},
        {"unknown host", {0, {}, "Could not resolve host: config.example.com"},
         "[PlumeAds] Config request failed: Could not resolve host: config.example.com"},
        {"an error status, which comes with no text of its own", {503, Answer(1, "1.2", 0), ""},
         "[PlumeAds] Config request failed: HTTP status 503"},
    };
    UseSettings("https://config.example.com", 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fake = std::make_unique<FakeHttpClient>();
        // The answer is tied to the full address, so the path and the "app" parameter built by the
        // code are checked as well.
        fake->SetAnswer("https://config.example.com/api/app/getConfig?app=com.plume.motodrum", c.answer);
        Http::Install(std::move(fake));
        LogCapture log;
        Checked checked = Check();
        EXPECT_EQ(checked.response, nullptr);
        std::vector<std::string> errors;
        for (const LogCapture::Line& line : log.Lines())
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        // Compares the whole list: one error line with exactly this text, and no second one from
        // parsing.
        EXPECT_EQ(errors, std::vector<std::string>{c.line});
    }
}

TEST_F(AdsServerConfigTest, ARefusedConnectionIsLoggedWithTheAddressTheClientNamed) {
    // A port nobody listens on: bound without listening, so connections are refused.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    // Zeroing leaves the port at 0, which lets the system pick a free one; getsockname below reads
    // back which. The socket stays open until the end so that the port remains taken.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int freePort = ntohs(address.sin_port);
    // Two seconds instead of the fixture's half second leave the refusal time to arrive before the
    // limit does.
    UseSettings("http://127.0.0.1:" + std::to_string(freePort), 2);
    LogCapture log;
    Checked checked = Check();
    EXPECT_EQ(checked.response, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[PlumeAds] Config request failed: "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "127.0.0.1")) << "the transfer's own words, address and all";
    ::close(probe);
}

TEST_F(AdsServerConfigTest, AnIdentifierThatIsNotAPlainPackageNameIsNeverSent) {
    // Some of these characters would change the meaning of the address: "&" starts another
    // parameter and "#" cuts off the rest. The others break the name rule: parts between dots must
    // not be empty, must start with a letter, and consist of ASCII letters, digits and
    // underscores.
    for (const char* identifier : {"com.plume/motodrum", "com.plume?x=1", "com.plume&evil=1", "com plume", "com.plume#x",
                                   "", ".com.plume", "com..plume", "com.plume.", "com.9plume", "_com.plume", "com.plüme"}) {
        SCOPED_TRACE(identifier);
        app->identifier = identifier;
        LogCapture log;
        // A refused identifier still calls back with null, so a start waiting for the answer is
        // not left hanging.
        Checked checked = Check();
        EXPECT_EQ(checked.response, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "not a plain package name"));
    }
    EXPECT_TRUE(server.Queries().empty());

    // Underscores and digits are fine after the first letter, and a name without a dot is
    // accepted.
    for (const char* identifier : {"com.plume.moto_drum2", "Motodrum"}) {
        app->identifier = identifier;
        server.Answer(200, Answer(1, "1.2", 1));
        EXPECT_NE(Check().response, nullptr) << identifier;
    }
    EXPECT_EQ(server.Queries(), (std::vector<std::string>{"com.plume.moto_drum2", "Motodrum"}));
}

TEST_F(AdsServerConfigTest, OverlappingChecksEachGetTheirAnswer) {
    server.Answer(200, Answer(1, "1.2", 1));
    int answered = 0;
    // A real answer adds 1 and a null one 100, so a final 2 means two real answers; one null among
    // them would give 101.
    auto count = [&answered](std::shared_ptr<ConfigResponse> r) { answered += r ? 1 : 100; };
    AdsServerConfig::CheckServerConfig(count);
    AdsServerConfig::CheckServerConfig(count);
    EXPECT_TRUE(FramesUntil([&] { return answered >= 2; }));
    // Extra frames, so that a callback delivered twice would raise the count above 2.
    for (int i = 0; i < 5; ++i) rt->Frame(1.0f / 60);
    EXPECT_EQ(answered, 2);
}

TEST_F(AdsServerConfigTest, TheStoredVersionDecidesWhetherToAsk) {
    struct Case {
        std::optional<std::string> stored;
        bool ask;
    };
    // Versions are compared as whole strings: "1.2.0" is not "1.2", so it asks again.
    for (const Case& c : {Case{std::nullopt, true}, Case{"0", true}, Case{"1.1", true}, Case{"1.2.0", true},
                          Case{"1.2", false}}) {
        SCOPED_TRACE(c.stored.value_or("<absent>"));
        Prefs::Install(nullptr);
        if (c.stored) AdsServerConfig::SaveVersionAsChecked(*c.stored);
        EXPECT_EQ(AdsServerConfig::ShouldCheckServerConfig(), c.ask);
    }
    // The last case left "1.2" stored. Deleting it turns the result from "do not ask" back to
    // "ask".
    AdsServerConfig::DeleteCheckedVersion();
    EXPECT_FALSE(Prefs::HasKey(AdsServerConfig::PREFS_ADS_CHECKED_VERSION));
    EXPECT_TRUE(AdsServerConfig::ShouldCheckServerConfig());
}

} // namespace

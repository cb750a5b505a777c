// The sign-in's time query against a real HTTPS server on 127.0.0.1 with a
// certificate made for the test, trusted through the "caFile" setting.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Http.h"
#include "game/progress/GetTimeFromNetwork.h"
#include "game/progress/UIDaySign.h"
#include "game/race/GameDrive.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/ScriptedGetServer.h"
#include "tests/platform/TestCertificate.h"

namespace {

using namespace engine;
using game::DateTime;
using game::GetTimeFromNetwork;
using game::UIDaySign;

// 1700000000 is 2023-11-14 22:13:20 UTC.
constexpr const char* kChina = "CST-8"; // no daylight saving; +8 in 1970 as today

// The time service over TLS with the test's own certificate: "/cgi-bin/gts/time5a.pr",
// recording the "a" parameter.
struct TimeServer : platform_test::ScriptedGetServer<httplib::SSLServer> {
    TimeServer(const std::filesystem::path& cert, const std::filesystem::path& key)
        : ScriptedGetServer("/cgi-bin/gts/time5a.pr", "a", "text/plain", "", cert.c_str(), key.c_str()) {}
    std::string Host() const { return HostAndPort(); }
};

// A date far from the service's 2023 answer, so a delivered value shows by itself which clock it
// came from.
const DateTime kDeviceTime{2024, 3, 9, 8, 30, 0};

// Each test gets its own certificate, server, settings and runtime. The zone, the app services,
// the HTTP layer, the device clock and the sign-in's state are process-wide, so SetUp sets them
// and TearDown puts them back for the next test.
class NetworkTime : public ::testing::Test {
protected:
    platform_test::TempDir dir;
    // Initialised from dir, so it has to stay declared after it. It is empty when no certificate
    // could be made, which SetUp checks before using it.
    std::optional<platform_test::TestCertificate> certificate = platform_test::MakeTestCertificate(dir.Path());
    std::unique_ptr<TimeServer> server;
    std::optional<platform_test::ScopedEnv> zone;
    std::optional<platform_test::ScopedSettings> settings;
    std::unique_ptr<Runtime> rt;
    // Borrowed: the object belongs to App once installed, so the pointer is good only until
    // another Install replaces it.
    FakeAppServices* app = nullptr;

    void SetUp() override {
        // The C library keeps its own copy of the zone, so setting TZ takes reliable effect only
        // with the tzset call that follows.
        zone.emplace("TZ", kChina);
        ::tzset();
        // A failed assertion leaves SetUp at once, before the empty optional is dereferenced. The
        // test body is then skipped, but TearDown still runs.
        ASSERT_TRUE(certificate);
        server = std::make_unique<TimeServer>(certificate->certificateFile, certificate->keyFile);
        ASSERT_TRUE(server->Running());
        UseSettings(server->Host(), certificate->certificateFile.string(), 0.5);
        auto services = std::make_unique<FakeAppServices>();
        app = services.get();
        App::Install(std::move(services));
        Http::Install(nullptr);
        // Makes the fallback predictable: a test can compare with kDeviceTime exactly instead of
        // with the real clock.
        GetTimeFromNetwork::DeviceClock = [] { return kDeviceTime; };
        UIDaySign::ResetForTests();
        rt = std::make_unique<Runtime>();
    }
    void TearDown() override {
        // The runtime is null when SetUp stopped at one of its assertions. Objects and their
        // running sequences go first, while the services and the server they may use still exist.
        if (rt) rt->DestroyAll();
        rt.reset();
        Http::Install(nullptr);
        server.reset();
        GetTimeFromNetwork::DeviceClock = nullptr;
        UIDaySign::ResetForTests();
        App::Install(nullptr);
        settings.reset();
        zone.reset();
        ::tzset();
    }

    void UseSettings(const std::string& host, const std::string& caFile, double timeout) {
        settings.reset();
        // The values are pasted into the JSON unescaped, so host and caFile must hold no quotes or
        // backslashes.
        platform_test::WriteFile(dir / "settings" / "time.json",
                                 "{\"host\":\"" + host + "\",\"caFile\":\"" + caFile +
                                     "\",\"requestTimeoutSeconds\":" + std::to_string(timeout) + "}");
        settings.emplace(dir / "settings");
    }

    // Runs the query on GameDrive, as the start hook does, until it ends or ten seconds pass.
    std::vector<DateTime> Query() {
        // The callback shares ownership of the list, so a delivery that comes after Query has
        // given up still writes to live memory. An empty result means the callback never ran;
        // several entries are in order of delivery.
        auto got = std::make_shared<std::vector<DateTime>>();
        game::GameDrive* drive = game::GameDrive::Instance();
        drive->StartSequence("NetworkTime", GetTimeFromNetwork::GetData([got](DateTime d) { got->push_back(d); }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The limit is measured in real time, while each pass moves game time by a sixtieth of a
        // second and sleeps about 2 ms. Game time can therefore run several times faster than the
        // network, and a limit counted in frames would end too early.
        while (drive->IsSequenceRunning("NetworkTime") && std::chrono::steady_clock::now() < deadline) {
            rt->Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(drive->IsSequenceRunning("NetworkTime")) << "the query never ended";
        return *got;
    }
};

// The cases pin down the reading rule: take the text between the first '=' and the next one or the
// end, and require its first ten characters to be digits. "t=1700000000456=1111111111" gives
// 1700000000, while "17000x0000123" fails at the sixth character. An unreadable answer with status
// 200 delivers nothing, whereas status 500 delivers the device clock.
TEST_F(NetworkTime, AnswersAreReadOrRefusedByTheirText) {
    // 22:13:20 UTC plus eight hours passes midnight, hence the 15th.
    const DateTime kServiceTime{2023, 11, 15, 6, 13, 20};
    const struct {
        const char* name;
        int status;
        std::string body;
        std::vector<DateTime> delivered;
    } cases[] = {
        {"ten digits after the first '='", 200, "data=1700000000", {kServiceTime}},
        {"milliseconds after them are ignored", 200, "data=1700000000123", {kServiceTime}},
        {"the second piece only", 200, "t=1700000000456=1111111111", {kServiceTime}},
        {"a server error: the device clock", 500, "data=1700000000", {kDeviceTime}},
        {"no '=': no date", 200, "<html>busy</html>", {}},
        {"too short: no date", 200, "data=170000000", {}},
        {"short before the next '=': no date", 200, "data=17000=00000000", {}},
        {"not digits: no date", 200, "data=17000x0000123", {}},
        {"empty: no date", 200, "", {}},
        {"a forged log line: no date", 200, "busy\n[error] forged", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->Answer(c.status, c.body);
        // A new capture for each case, so a warning from an earlier case cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(Query(), c.delivered);
        if (c.delivered.empty()) EXPECT_TRUE(log.Contains(LogLevel::Warning, "unreadable answer"));
        // The last case puts a line break in the body. No log entry may contain one, or a server
        // could write what looks like a separate log entry.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    }
    // Every query asked the documented path and query.
    EXPECT_EQ(server->Queries(), std::vector<std::string>(std::size(cases), "2"));
}

TEST_F(NetworkTime, ASilentServerIsGivenUpAtTheTimeLimitAndTheDeviceClockDecides) {
    server->Hang();
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Query(), std::vector<DateTime>{kDeviceTime});
    // Four seconds leaves slack over the half-second limit in the settings, yet stays below the
    // ten at which Query itself would stop waiting.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the device clock decides"));
}

TEST_F(NetworkTime, AnUntrustedCertificateIsRefusedAndTheHostStaysOutOfTheLog) {
    server->Answer(200, "data=1700000000");
    UseSettings(server->Host(), "", 2); // the system's certificates do not know the test's
    LogCapture log;
    EXPECT_EQ(Query(), std::vector<DateTime>{kDeviceTime});
    // The server saw no request at all, so the refusal came while the connection was being set up,
    // before anything was asked.
    EXPECT_TRUE(server->Queries().empty());
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(server->Host()), std::string::npos) << line.text;
}

TEST_F(NetworkTime, OfflineDeliversTheMinimumDateFirst) {
    // Changes the installed services in place, so the next query already sees the device as
    // offline.
    app->reachability = Reachability::NotReachable;
    server->Answer(500, "busy");
    EXPECT_EQ(Query(), std::vector<DateTime>{DateTime::MinValue()}); // no device clock after it
    // A service that still answers replaces the minimum date.
    server->Answer(200, "data=1700000000");
    // Two deliveries from one query, in this order. The outer parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(Query(), (std::vector<DateTime>{DateTime::MinValue(), DateTime{2023, 11, 15, 6, 13, 20}}));
}

// An empty host, one that carries a path and query, and one with a space are treated alike: the
// device clock is delivered once, and an info line is logged.
TEST_F(NetworkTime, WithoutAUsableHostNothingIsAskedAndOneLineSaysSo) {
    for (const char* host : {"", "127.0.0.1/evil?x=", "a b"}) {
        SCOPED_TRACE(host);
        UseSettings(host, certificate->certificateFile.string(), 0.5);
        LogCapture log;
        EXPECT_EQ(Query(), std::vector<DateTime>{kDeviceTime});
        EXPECT_TRUE(log.Contains(LogLevel::Info, "no time service is set; the device clock decides"));
    }
    // Checked after the loop, so it covers all three hosts.
    EXPECT_TRUE(server->Queries().empty());
}

TEST_F(NetworkTime, TheStartHookSetsTheSignInDateOnce) {
    server->Answer(200, "data=1700000000");
    int updates = 0;
    Subscription counted = UIDaySign::ActionDaySignUpdate.Subscribe([&updates] { ++updates; });
    // The minimum date stands for "not yet known" until the first answer arrives.
    EXPECT_EQ(UIDaySign::DateTimeNow, DateTime::MinValue());
    UIDaySign::InitTime();
    UIDaySign::InitTime(); // a second start does not ask again
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Stops at the first update, so the checks below look at the state right after it.
    while (updates == 0 && std::chrono::steady_clock::now() < deadline) {
        rt->Frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(UIDaySign::DateTimeNow, (DateTime{2023, 11, 15, 6, 13, 20}));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(server->Queries().size(), 1u);
}

// Calls the conversion directly, without server or runtime, so it needs no fixture and sets the
// zone itself for each case. 1688212800 is 12:00 UTC on 1 July 2023; the expected 07:00 uses the
// five-hour standard offset, where New York's summer clocks showed 08:00.
TEST(NetworkTimeText, GetTimeUsesTheZoneOffsetOf1970) {
    struct Case {
        const char* zone;
        const char* stamp;
        std::optional<DateTime> expected;
    };
    const Case cases[] = {
        {"UTC0", "0000000000", DateTime{1970, 1, 1, 0, 0, 0}},
        {"CST-8", "1700000000", DateTime{2023, 11, 15, 6, 13, 20}},
        // Standard time was in force on 1 January 1970, so summer dates use it too.
        {"EST5EDT,M3.2.0,M11.1.0", "1688212800", DateTime{2023, 7, 1, 7, 0, 0}},
        {"UTC0", "17000x0000", std::nullopt},
        {"UTC0", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.stamp);
        // Lives for one pass only, so the tzset after the loop runs when the last override has
        // ended.
        platform_test::ScopedEnv zone("TZ", c.zone);
        ::tzset();
        EXPECT_EQ(GetTimeFromNetwork::GetTime(c.stamp), c.expected);
    }
    ::tzset();
}

} // namespace

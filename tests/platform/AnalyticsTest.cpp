/*
 * Tests the analytics queue from recording an event to its upload, against a local collect server
 * and real files. Events are numbered and stored in a folder, sent in batches as JSON once Start
 * has supplied the key, and removed only after the server accepts them. Most tests upload by
 * calling UploadPending directly, so that timing plays no part; two turn on the background
 * uploader. A restart is played by building a second QueuedAnalytics on the same folder. The last
 * test covers the static Analytics front and its fallback recorder.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/App.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/Json.h"
#include "engine/platform/QueuedAnalytics.h"
#include "engine/platform/RecordingAnalytics.h"
#include "tests/platform/CollectServer.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace engine;
using platform_test::CollectServer;
using platform_test::TempDir;
using platform_test::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

constexpr const char* kAppKey = "5f84a2241b75531781732913";

// Reduces events to their ids, in queue order, so that a test can compare order and content in one
// matcher.
std::vector<std::string> Ids(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::string> ids;
    for (const auto& event : events) ids.push_back(event.id);
    return ids;
}

// The event ids of every batch the server received, in arrival order.
std::vector<std::vector<std::string>> BatchIds(const std::vector<CollectServer::Received>& received) {
    std::vector<std::vector<std::string>> batches;
    for (const auto& r : received) {
        // A body that does not parse still adds an empty list, so the number of batches stays
        // equal to the number of requests and the comparison fails visibly.
        auto json = ParseJson(r.body);
        std::vector<std::string> ids;
        if (json)
            for (const auto& e : (*json)["events"]) ids.push_back(e["id"].get<std::string>());
        batches.push_back(ids);
    }
    return batches;
}

// A port that refuses connections: bound for the test, never listened on.
class RefusingPort {
public:
    // The address is zeroed, so bind asks for port 0 and the system picks a free port; getsockname
    // then reads back which one. Without a listen call, connections to it are refused at once
    // instead of running into a timeout.
    RefusingPort() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    // The socket stays open until here, which keeps another program from taking the port and
    // answering during the test.
    ~RefusingPort() { ::close(m_fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/collect"; }

private:
    int m_fd = -1;
    int m_port = 0;
};

class QueuedAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        // The uploads go through the static Http front, so a real client has to be installed
        // before a test sends anything. TearDown takes it out again so that it does not reach into
        // other tests.
        Http::Install(std::make_unique<CurlHttpClient>());
    }
    void TearDown() override { Http::Install(nullptr); }

    // Background upload is off by default here, so a request leaves only when the test calls
    // UploadPending. Every queue built from these options shares the fixture's folder unless the
    // test replaces it.
    QueuedAnalyticsOptions Options(std::string endpoint = {}) const {
        QueuedAnalyticsOptions options;
        options.folder = dir.Path();
        options.endpoint = std::move(endpoint);
        options.uploadInBackground = false;
        return options;
    }

    TempDir dir;
    CollectServer server;
};

TEST_F(QueuedAnalyticsTest, QueueSurvivesARestartInOrderWithLabels) {
    {
        QueuedAnalytics analytics(Options());
        analytics.Event("SplashAd", std::nullopt); // before Start: start hooks run in any order
        analytics.Start(kAppKey, "huawei");
        analytics.Event("DaySign", "True");
        analytics.Event("GameOverCancel", "FullscreenVideoAd");
    }
    // The first queue went out of scope above, so what this one holds can only have come from the
    // folder.
    QueuedAnalytics again(Options());
    const auto events = again.QueuedEvents();
    // Stops the test on a wrong size, because the lines below index the first three events.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_THAT(Ids(events), ElementsAre("SplashAd", "DaySign", "GameOverCancel"));
    EXPECT_EQ(events[0].label, std::nullopt);
    EXPECT_EQ(events[1].label, "True");
    EXPECT_EQ(events[2].label, "FullscreenVideoAd");
    EXPECT_LT(events[0].seq, events[1].seq);

    // Numbering goes on past the restart, so the server can tell resent events apart.
    again.Event("ClickGold", "False");
    // Had the numbering started again at 1, this event would carry the number of one that is
    // already queued.
    EXPECT_GT(again.QueuedEvents().back().seq, events.back().seq);
}

TEST_F(QueuedAnalyticsTest, BatchesLeaveTheQueueOnlyWhenTheServerAnswers2xx) {
    const struct {
        int status;
        bool removed;
    } cases[] = {{200, true}, {204, true}, {500, false}, {404, false}, {302, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Each status gets its own folder and server; events left over from a refused case would
        // otherwise show up in the next one.
        TempDir folder;
        CollectServer answering;
        answering.SetStatus(c.status);
        QueuedAnalyticsOptions options = Options(answering.Url());
        options.folder = folder.Path();
        // Five events in batches of two make three requests on success: a and b, c and d, then e
        // alone.
        options.batchSize = 2;
        {
            QueuedAnalytics analytics(options);
            analytics.Start(kAppKey, "huawei");
            for (const char* id : {"a", "b", "c", "d", "e"}) analytics.Event(id, std::nullopt);
            // The result is true when the whole queue went out and false as soon as a batch is
            // refused.
            EXPECT_EQ(analytics.UploadPending(), c.removed);
        }
        const auto received = answering.ReceivedSoFar();
        if (c.removed) {
            EXPECT_EQ(BatchIds(received), (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d"}, {"e"}}));
        } else {
            // The first refused batch ends the round; nothing after it is tried.
            EXPECT_EQ(BatchIds(received), (std::vector<std::vector<std::string>>{{"a", "b"}}));
        }
        // Reads the queue back from disk, which shows that accepted batches were removed from the
        // file too and not just from memory.
        QueuedAnalytics restarted(options);
        EXPECT_EQ(restarted.QueuedEvents().size(), c.removed ? 0u : 5u);
    }
}

TEST_F(QueuedAnalyticsTest, BatchCarriesKeyChannelInstallIdAndEventsAsJson) {
    QueuedAnalytics analytics(Options(server.Url()));
    analytics.Start(kAppKey, "huawei");
    analytics.Event("StoreRewardEquip", "True");
    ASSERT_TRUE(analytics.UploadPending());

    ASSERT_EQ(server.ReceivedSoFar().size(), 1u);
    const auto received = server.ReceivedSoFar()[0];
    EXPECT_EQ(received.contentType, "application/json");
    auto body = ParseJson(received.body);
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["appKey"], kAppKey);
    EXPECT_EQ((*body)["channel"], "huawei");
    // A random id of the data folder's own, never the device id that keys the saves.
    const std::string installId = body->value("installId", "");
    EXPECT_EQ(installId.size(), 32u);
    EXPECT_NE(installId, App::DeviceUniqueIdentifier());
    // Searches the raw body, so the device id would be found under whatever field name it was
    // sent.
    EXPECT_EQ(received.body.find(App::DeviceUniqueIdentifier()), std::string::npos) << received.body;
    EXPECT_FALSE(body->contains("deviceId"));
    EXPECT_EQ((*body)["appVersion"], App::Version());
    ASSERT_EQ((*body)["events"].size(), 1u);
    EXPECT_EQ((*body)["events"][0]["id"], "StoreRewardEquip");
    EXPECT_EQ((*body)["events"][0]["label"], "True");
    // The bound is high enough that a Unix time counted in seconds would fail; the field has to be
    // in milliseconds.
    EXPECT_GT((*body)["events"][0]["time"].get<std::int64_t>(), 1'600'000'000'000);
}

TEST_F(QueuedAnalyticsTest, TheInstallIdIsKeptForTheOwnerAloneAndStaysTheSame) {
    const auto file = dir / QueuedAnalytics::InstallIdFileName;
    // Each call builds a new QueuedAnalytics on the same folder and so acts as a fresh launch. It
    // sends one event and takes the id from the newest request, since the server keeps the earlier
    // ones as well.
    auto sentId = [&] {
        QueuedAnalytics analytics(Options(server.Url()));
        analytics.Start(kAppKey, "huawei");
        analytics.Event("DaySign", "True");
        EXPECT_TRUE(analytics.UploadPending());
        auto body = ParseJson(server.ReceivedSoFar().back().body);
        return body ? body->value("installId", "") : "";
    };
    const std::string first = sentId();
    EXPECT_EQ(sentId(), first);
    EXPECT_EQ(Files::ReadAll(file), first + "\n");
    // The comparison is exact: read and write for the owner, with no bit set for group or others.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // An id file with unusable content is not an error that stops uploads: a new id is made and a
    // warning is logged.
    WriteFile(file, "not an id\n");
    LogCapture log;
    const std::string remade = sentId();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "install id"));
    EXPECT_EQ(remade.size(), 32u);
    EXPECT_NE(remade, first);
}

TEST_F(QueuedAnalyticsTest, APlainHttpEndpointIsRefusedAndTheEventsStay) {
    LogCapture log;
    QueuedAnalytics analytics(Options("http://192.0.2.1:9/collect"));
    // The endpoint is judged in the constructor, so the error is expected before Start. Later
    // uploads return false and leave the event in the queue.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not https"));
    analytics.Start(kAppKey, "huawei");
    analytics.Event("DaySign", "True");
    EXPECT_FALSE(analytics.UploadPending());
    EXPECT_THAT(Ids(analytics.QueuedEvents()), ElementsAre("DaySign"));
}

TEST_F(QueuedAnalyticsTest, FailedUploadsAreKeptAndRetriedWithAGrowingWait) {
    server.SetStatus(500);
    QueuedAnalyticsOptions options = Options(server.Url());
    // The wait starts at 30 and doubles: 30, 60, then 120 cut down to the limit of 100, where it
    // stays.
    options.retrySeconds = 30;
    options.maxRetrySeconds = 100;
    QueuedAnalytics analytics(options);
    analytics.Start(kAppKey, "huawei");
    analytics.Event("ClickDiamong", "True");

    std::vector<double> waits;
    for (int i = 0; i < 4; ++i) {
        // Calling UploadPending directly does not sit out the delay. Each of the four calls
        // reaches the server, which gives five requests in total with the successful one at the
        // end.
        EXPECT_FALSE(analytics.UploadPending());
        waits.push_back(analytics.CurrentRetryDelay());
    }
    EXPECT_THAT(waits, ElementsAre(30.0, 60.0, 100.0, 100.0));
    EXPECT_EQ(analytics.QueuedEvents().size(), 1u);

    server.SetStatus(200);
    EXPECT_TRUE(analytics.UploadPending());
    EXPECT_TRUE(analytics.QueuedEvents().empty());
    // One success clears the delay, so a later failure begins again at the shortest wait.
    EXPECT_EQ(analytics.CurrentRetryDelay(), 0.0);
    EXPECT_EQ(server.ReceivedSoFar().size(), 5u);
}

TEST_F(QueuedAnalyticsTest, NothingIsSentUnreachableUnstartedOrWithoutEndpoint) {
    RefusingPort refusing;
    // Three different reasons for not sending, with one result: the call returns false and the
    // event stays. The unstarted case points at the live server, so a request sent too early would
    // be seen by the check after the loop.
    const struct {
        const char* name;
        std::string endpoint;
        bool start;
    } cases[] = {
        {"server unreachable", refusing.Url(), true},
        {"not started: no app key yet", server.Url(), false},
        {"no endpoint configured", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        QueuedAnalyticsOptions options = Options(c.endpoint);
        options.folder = folder.Path();
        QueuedAnalytics analytics(options);
        if (c.start) analytics.Start(kAppKey, "huawei");
        analytics.Event("DaySign", "False");
        EXPECT_FALSE(analytics.UploadPending());
        EXPECT_EQ(analytics.QueuedEvents().size(), 1u);
    }
    EXPECT_TRUE(server.ReceivedSoFar().empty());
}

TEST_F(QueuedAnalyticsTest, FullQueueDropsTheOldestWithALogLine) {
    QueuedAnalyticsOptions options = Options();
    options.capacity = 3;
    LogCapture log;
    {
        QueuedAnalytics analytics(options);
        // With room for three, e4 pushes out e1 and e5 pushes out e2. Each drop logs its own line,
        // hence the two warnings counted below. Start is not needed for queuing.
        for (const char* id : {"e1", "e2", "e3", "e4", "e5"}) analytics.Event(id, std::nullopt);
        EXPECT_THAT(Ids(analytics.QueuedEvents()), ElementsAre("e3", "e4", "e5"));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped the 1 oldest event"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    // A smaller capacity on the next start trims what the file holds.
    options.capacity = 2;
    // The file holds e3, e4 and e5; loading it with a capacity of two drops e3, again the oldest.
    QueuedAnalytics smaller(options);
    EXPECT_THAT(Ids(smaller.QueuedEvents()), ElementsAre("e4", "e5"));
    QueuedAnalytics again(options);
    EXPECT_THAT(Ids(again.QueuedEvents()), ElementsAre("e4", "e5"));
}

TEST_F(QueuedAnalyticsTest, DamagedQueueFileIsLoggedSetAsideAndStartedFresh) {
    // Each text breaks a rule that the loader checks. Some are subtle: an event numbered 4 with a
    // next number of 2 would put later events out of order, and 9007199254740993 is 2^53 + 1,
    // which a double cannot hold exactly.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"torn JSON", R"({"format":1,"nextSeq":3,"events":[{"seq":1,"id":"a","ti)"},
        {"not an object", "[]"},
        {"other format", R"({"format":2,"nextSeq":1,"events":[]})"},
        {"no counter", R"({"format":1,"events":[]})"},
        {"event without id", R"({"format":1,"nextSeq":3,"events":[{"seq":1,"time":5}]})"},
        {"label not text", R"({"format":1,"nextSeq":3,"events":[{"seq":1,"id":"a","time":5,"label":7}]})"},
        {"numbers out of order",
         R"({"format":1,"nextSeq":5,"events":[{"seq":2,"id":"a","time":5},{"seq":1,"id":"b","time":5}]})"},
        {"number past the counter", R"({"format":1,"nextSeq":2,"events":[{"seq":4,"id":"a","time":5}]})"},
        {"binary", "\x01\x02\xff\xfe"},
        // A counter at the top of its range wraps on the next event, and the launch after reads the queue as out of order.
        {"counter at its limit", R"({"format":1,"nextSeq":18446744073709551615,"events":[{"seq":1,"id":"a","time":5}]})"},
        {"counter past exact JSON numbers", R"({"format":1,"nextSeq":9007199254740993,"events":[]})"},
        {"counter of zero", R"({"format":1,"nextSeq":0,"events":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const auto file = folder / AnalyticsQueue::FileName;
        WriteFile(file, c.text);
        QueuedAnalyticsOptions options = Options();
        options.folder = folder.Path();
        LogCapture log;
        {
            QueuedAnalytics analytics(options);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
            EXPECT_TRUE(analytics.QueuedEvents().empty());
            // The damaged file is kept byte for byte under the suffixed name, so its content can
            // still be examined after the new queue has started.
            EXPECT_EQ(Files::ReadAll(file.string() + AnalyticsQueue::CorruptSuffix), std::string(c.text));
            analytics.Event("SplashAd", std::nullopt);
        }
        // A second load shows that the file written after the damage is valid again and holds just
        // the new event.
        QueuedAnalytics restarted(options);
        EXPECT_THAT(Ids(restarted.QueuedEvents()), ElementsAre("SplashAd"));
    }
}

TEST_F(QueuedAnalyticsTest, BackgroundUploaderSendsOnItsOwnOnceStarted) {
    QueuedAnalyticsOptions options = Options(server.Url());
    options.uploadInBackground = true;
    QueuedAnalytics analytics(options);
    // Queued before Start, so it has to wait for the key and then go out without any call to
    // UploadPending.
    analytics.Event("SplashAd", std::nullopt);
    analytics.Start(kAppKey, "huawei");
    // Waiting for the first request before adding the second event keeps the two from sharing a
    // batch, so a second request must follow.
    ASSERT_TRUE(server.WaitForRequests(1));
    analytics.Event("GameOverAD", "True");
    ASSERT_TRUE(server.WaitForRequests(2));

    // The server sees a request before the client has handled the answer, so the queue may still
    // hold the batch at this point. The loop waits for it to empty, for at most ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!analytics.QueuedEvents().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(analytics.QueuedEvents().empty());
    std::vector<std::string> sent;
    // The batches are joined into one list, which fails if an event was sent twice or out of
    // order.
    for (const auto& batch : BatchIds(server.ReceivedSoFar())) sent.insert(sent.end(), batch.begin(), batch.end());
    EXPECT_THAT(sent, ElementsAre("SplashAd", "GameOverAD"));
}

TEST_F(QueuedAnalyticsTest, ShuttingDownWithABatchInFlightKeepsItQueued) {
    // The server takes the request but holds back its answer, so the queue is destroyed while the
    // upload is still open.
    server.SetHolding(true);
    QueuedAnalyticsOptions options = Options(server.Url());
    options.uploadInBackground = true;
    {
        QueuedAnalytics analytics(options);
        analytics.Start(kAppKey, "huawei");
        analytics.Event("DaySign", "True");
        ASSERT_TRUE(server.WaitForRequests(1));
    } // must not wait for the held answer
    server.SetHolding(false);
    // With no answer received, the event counts as unsent. This queue has no endpoint, so it only
    // reads what the folder holds.
    QueuedAnalytics restarted(Options());
    EXPECT_THAT(Ids(restarted.QueuedEvents()), ElementsAre("DaySign"));
}

TEST_F(QueuedAnalyticsTest, NeverLogsTheAppKeyOrTheEndpoint) {
    // Fails once and then succeeds, so the messages of both outcomes are searched for the key and
    // the address.
    server.SetStatus(503);
    LogCapture log;
    {
        QueuedAnalytics analytics(Options(server.Url()));
        analytics.SetLogEnabled(true);
        analytics.Start(kAppKey, "huawei");
        analytics.Event("ClickGold", "True");
        EXPECT_FALSE(analytics.UploadPending());
        server.SetStatus(200);
        EXPECT_TRUE(analytics.UploadPending());
    }
    // These two checks prove that the log holds upload and event lines; on an empty log the loop
    // below would pass without testing anything.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ClickGold"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "503"));
    for (const auto& line : log.Lines()) {
        EXPECT_THAT(line.text, ::testing::Not(HasSubstr(kAppKey)));
        EXPECT_THAT(line.text, ::testing::Not(HasSubstr("127.0.0.1")));
    }
}

TEST(AnalyticsFacade, ForwardsToTheInstalledPlugInAndFallsBackToARecorder) {
    auto owned = std::make_unique<RecordingAnalytics>();
    // The pointer is taken before ownership moves into Analytics. It is used only until the next
    // Install call replaces the recorder.
    RecordingAnalytics* recorder = owned.get();
    Analytics::Install(std::move(owned));
    Analytics::Start(kAppKey, "huawei");
    Analytics::SetLogEnabled(true);
    Analytics::Event("SplashAd");
    Analytics::Event("DaySign", "True");
    EXPECT_EQ(recorder->StartCount(), 1);
    EXPECT_EQ(recorder->Channel(), "huawei");
    EXPECT_EQ(recorder->LogEnabled(), true);
    EXPECT_THAT(recorder->Events(), ElementsAre(RecordingAnalytics::Record{"SplashAd", std::nullopt},
                                                RecordingAnalytics::Record{"DaySign", "True"}));

    Analytics::Install(nullptr);
    // After the recorder is taken out, Service must still return a usable object, so callers need
    // no check for a missing plug-in.
    EXPECT_NE(dynamic_cast<RecordingAnalytics*>(&Analytics::Service()), nullptr);
}

} // namespace

/*
 * Tests uploads at three levels: the curl client against a real loopback server, the fake client
 * against its answer table, and the Http facade that forwards to whichever client is installed.
 * The first checks what arrived as well as what came back; the other two need no network. The
 * facade holds process-wide state, so its test has to put that back at the end.
 */
#include <gtest/gtest.h>

#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/Http.h"
#include "tests/platform/CollectServer.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace engine;
using platform_test::CollectServer;
using platform_test::WaitUntilDone;

namespace {

TEST(CurlHttpPost, SendsTheWholeBodyWithItsContentTypeAndKeepsTheAnswer) {
    CollectServer server;
    ASSERT_TRUE(server.Running());
    CurlHttpClient client;
    const struct {
        const char* name;
        std::string body;
        const char* contentType;
        int status;
    } cases[] = {
        {"small JSON", R"({"events":[1,2]})", "application/json", 200},
        // Past 1 KiB curl would otherwise stop to ask for "100 Continue".
        {"large body", std::string(64 * 1024, 'x'), "text/plain", 200},
        {"empty body", "", "application/json", 202},
        {"refused", "{}", "application/json", 500},
    };
    // One server serves all the cases and its list keeps growing, so a size of i + 1 shows that
    // each Post arrived exactly once, with no repeat after the 500.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        server.SetStatus(c.status);
        auto request = client.Post(server.Url(), c.body, c.contentType, {});
        ASSERT_TRUE(WaitUntilDone(*request));
        EXPECT_EQ(request->ResponseCode(), c.status);
        // A 500 is still an answer: Error() stays empty and only IsSuccess() turns false. The
        // integer division picks out the class, so 202 / 100 is 2 and 500 / 100 is 5.
        EXPECT_EQ(request->Error(), "");
        EXPECT_EQ(request->IsSuccess(), c.status / 100 == 2);
        ASSERT_EQ(server.ReceivedSoFar().size(), i + 1);
        const auto received = server.ReceivedSoFar().back();
        EXPECT_EQ(received.body, c.body);
        EXPECT_EQ(received.contentType, c.contentType);
        EXPECT_EQ(received.expect, "");
    }
}

TEST(FakeHttpPost, RecordsMethodAndBodyAndAnswersFromTheUrlTable) {
    FakeHttpClient fake;
    fake.SetAnswer("https://a/collect", {204, "", ""});
    auto posted = fake.Post("https://a/collect", "{\"n\":1}", "application/json", {});
    auto fetched = fake.Get("https://a/collect", {});
    // No answer is set for this address, so the request must fail, yet it still counts among those
    // sent.
    auto unknown = fake.Post("https://a/other", "x", "text/plain", {});

    EXPECT_TRUE(posted->IsSuccess());
    EXPECT_EQ(posted->ResponseCode(), 204);
    EXPECT_TRUE(fetched->IsSuccess());
    EXPECT_FALSE(unknown->IsSuccess());
    const auto sent = fake.RequestsSent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "{\"n\":1}");
    EXPECT_EQ(sent[0].contentType, "application/json");
    EXPECT_EQ(sent[1].method, "GET");
    EXPECT_EQ(sent[1].body, "");
    EXPECT_EQ(fake.RequestedUrls().size(), 3u);
}

TEST(HttpFacadePost, GoesThroughTheInstalledClientAndFailsFastOnceShutDown) {
    auto owned = std::make_unique<FakeHttpClient>();
    // Ownership moves into Http below; this plain pointer is kept to inspect the fake and is used
    // only before Shutdown.
    FakeHttpClient* fake = owned.get();
    fake->SetAnswer("https://a/collect", {200, "ok", ""});
    Http::Install(std::move(owned));
    auto request = Http::Post("https://a/collect", "body", "text/plain");
    EXPECT_TRUE(request->IsSuccess());
    ASSERT_EQ(fake->RequestsSent().size(), 1u);
    EXPECT_EQ(fake->RequestsSent()[0].method, "POST");

    Http::Shutdown();
    // Checked without waiting: after Shutdown the request must come back already finished, with an
    // error.
    auto late = Http::Post("https://a/collect", "body", "text/plain");
    EXPECT_TRUE(late->IsDone());
    EXPECT_FALSE(late->IsSuccess());
    EXPECT_FALSE(late->Error().empty());
    // Clears the shut-down state, which would otherwise make facade requests in later tests fail.
    Http::Install(nullptr);
}

} // namespace

/*
 * Runs the curl client against real HTTP and HTTPS servers on the loopback address, and checks the
 * fake client and the Http facade beside it. The LocalServer routes each provoke one behaviour,
 * such as a redirect, a stall or an oversized body, and the tables pair a route with the status,
 * body and error expected. Requests finish on other threads, so the tests wait for completion
 * before reading results. Timeout and size limits come from the request's options or from an
 * engine.json that a test puts in force for one case.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <condition_variable>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/Http.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/TestCertificate.h"

using namespace engine;
using platform_test::ScopedSettings;
using platform_test::TempDir;
using platform_test::WaitUntilDone;
using platform_test::WriteFile;
using ::testing::HasSubstr;

namespace {

// 48 chunks of 64 KiB, three times the 1 MiB limit the body tests run under, so a client that
// ignored the limit would visibly receive too much.
constexpr size_t kFloodBytes = 3 * 1024 * 1024;

// An HTTP(S) server on 127.0.0.1 only, on a port the system picks.
class LocalServer {
public:
    // Routes are registered before the listening thread starts, so no request can meet a
    // half-filled table. Several handlers capture this, which is why the destructor must join the
    // thread before the members go.
    explicit LocalServer(std::unique_ptr<httplib::Server> server) : m_server(std::move(server)) {
        m_server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        m_server->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        m_server->Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // Redirects to itself, so a client that follows goes round until its own redirect limit
        // stops it.
        m_server->Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // A redirect spelled out in plain http, as a hostile server would send one.
        m_server->Get("/to-plain", [this](const httplib::Request&, httplib::Response& res) {
            // m_port is read when a request comes in, not when the route is registered, so the
            // bound port is already there.
            res.set_redirect("http://127.0.0.1:" + std::to_string(m_port) + "/hello");
        });
        // Answers only once the test lets it (or after a long while), to hold a request open.
        m_server->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            // Counted before the wait, so a test can learn that a request is in flight while it is
            // still held. The wait gives up the mutex, which lets Release and further arrivals in.
            ++m_slowArrivals;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
            res.set_content("late", "text/plain");
        });
        // Spaces, as a hostile config server might send them: chunked, so no length warns in advance.
        m_server->Get("/flood", [](const httplib::Request&, httplib::Response& res) {
            // httplib calls this repeatedly with the number of bytes sent so far; done() ends the
            // body once that reaches kFloodBytes. A failed write returns false, which ends the
            // transfer when the client has hung up.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= kFloodBytes) {
                    sink.done();
                    return true;
                }
                const std::string chunk(64 * 1024, ' ');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // The same amount as /flood, but set_content announces its length in a header, so a client
        // can refuse it before reading the body.
        m_server->Get("/declared", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kFloodBytes, ' '), "text/plain");
        });
        // Exactly 1 MiB, to pin down that the limit itself still passes.
        m_server->Get("/fits", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1024 * 1024, 'f'), "text/plain");
        });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        // After a failed bind no thread is started and Running() answers false, which the fixtures
        // assert on.
        if (m_port <= 0) return;
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // Listening begins on the other thread, so the constructor waits for it, at most 5
        // seconds. Without the wait a test's first request could race the server's start.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Release comes first: a handler held in /slow could otherwise keep the join waiting for up to
    // 20 seconds. The join comes before the members are destroyed, because handlers use the mutex
    // and the condition variable.
    ~LocalServer() {
        Release();
        m_server->stop();
        if (m_thread.joinable()) m_thread.join();
    }

    bool Running() const { return m_port > 0 && m_server->is_running(); }
    std::string Url(const std::string& path, const char* scheme = "http", const char* host = "127.0.0.1") const {
        return std::string(scheme) + "://" + host + ":" + std::to_string(m_port) + path;
    }
    // Lasts for the rest of the server's life: nothing sets m_released back, so later /slow
    // requests answer at once.
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // Gives up after 10 seconds and returns false, so a request that never arrives fails the test
    // instead of hanging it.
    bool WaitForSlowArrivals(int count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_slowArrivals >= count; });
    }

private:
    std::unique_ptr<httplib::Server> m_server;
    // Set before the listening thread starts and not changed afterwards, so handlers read it
    // without the lock.
    int m_port = -1;
    std::thread m_thread;
    // Guards m_released and m_slowArrivals. Both share m_changed, so each change notifies all
    // waiters and every waiter tests its own condition again.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    int m_slowArrivals = 0;
};

class CurlHttp : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Running()); }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void. The request is
    // returned even when the wait ran out, so callers may get one that is unfinished.
    std::shared_ptr<HttpRequest> Fetch(const std::string& url, const HttpOptions& options = {}) {
        auto request = client.Get(url, options);
        EXPECT_TRUE(WaitUntilDone(*request)) << url;
        return request;
    }

    LocalServer server{std::make_unique<httplib::Server>()};
    CurlHttpClient client; // declared last: it stops before the server does
};

// An HTTP status such as 404 is an answer, not a transport error, so Error() stays empty while
// IsSuccess() is false. The loop case has both: the status of the last redirect, 302, and an error
// because the client gave up.
TEST_F(CurlHttp, AnswersKeepTheirStatusAndBody) {
    const struct {
        const char* path;
        long code;
        const char* body;
        const char* errorFragment; // empty: no transport error
        bool success;
    } cases[] = {
        {"/hello", 200, "hello", "", true},
        {"/missing", 404, "no such page", "", false},
        {"/redirect", 200, "hello", "", true},
        {"/loop", 302, "", "redirects", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = Fetch(server.Url(c.path));
        EXPECT_EQ(request->ResponseCode(), c.code);
        EXPECT_EQ(request->Body(), c.body);
        if (*c.errorFragment) {
            EXPECT_THAT(request->Error(), HasSubstr(c.errorFragment));
        } else {
            EXPECT_EQ(request->Error(), "");
        }
        EXPECT_EQ(request->IsSuccess(), c.success);
    }
}

// Plain http is only let through to the loopback address a test's server uses;
// with that off, this server stands for any other host.
TEST_F(CurlHttp, RedirectsAndUploadsGoOverHttpsOnly) {
    HttpOptions strict;
    strict.plainHttpOnLoopback = false;
    strict.timeoutSeconds = 3;

    auto followed = Fetch(server.Url("/to-plain"));
    EXPECT_TRUE(followed->IsSuccess()) << followed->Error();
    EXPECT_EQ(followed->Body(), "hello");
    // The same address as the request above with only the options changed, so the different
    // outcome can be put down to them.
    auto refused = Fetch(server.Url("/to-plain"), strict);
    EXPECT_FALSE(refused->IsSuccess());
    EXPECT_NE(refused->Body(), "hello") << "the redirect to plain http was followed";

    // Refused before any connection: 192.0.2.1 is a documentation address nobody answers on.
    for (const std::string& url : {std::string("http://192.0.2.1:9/collect"), server.Url("/hello")}) {
        SCOPED_TRACE(url);
        auto upload = client.Post(url, "{}", "application/json", strict);
        ASSERT_TRUE(WaitUntilDone(*upload));
        EXPECT_EQ(upload->Error(), CurlHttpClient::UploadNeedsHttpsError);
        // The server has no POST route and would reply with a 404, so a code of 0 shows that the
        // upload got no answer at all.
        EXPECT_EQ(upload->ResponseCode(), 0);
    }
}

TEST(HttpUrls, OnlyPlainHttpToTheLoopbackAddressIsLoopback) {
    const struct {
        const char* url;
        bool loopback;
    } cases[] = {
        {"http://127.0.0.1:8080/collect", true},
        {"http://127.1.2.3/x", true},
        {"HTTP://LOCALHOST:99", true},
        {"http://[::1]:8080/", true},
        {"http://127.0.0.1", true},
        {"https://127.0.0.1/", false}, // https needs no exception
        {"http://127.0.0.1.evil.example/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://evil.example/?127.0.0.1", false},
        {"http://localhost.evil.example/", false},
        {"http://0x7f.0.0.1/", false},
        {"http://127.0.0.256/", false},
        {"http://[::1].evil/", false},
        {"http://10.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsLoopbackHttpUrl(c.url), c.loopback);
        EXPECT_EQ(UploadUrlAllowed(c.url, {}), c.loopback || std::string(c.url).rfind("https://", 0) == 0);
    }
}

TEST_F(CurlHttp, ASequenceWaitingOnARequestResumesOnTheMainThreadWithTheAnswer) {
    struct Fetcher : Component {
        CurlHttpClient* client = nullptr;
        std::string url, body;
        // Stays at -1 until the sequence has resumed. A failed transfer sets it to 0, so the
        // polling loop below ends on failure too.
        long code = -1;
        std::thread::id resumedOn;
        std::uint64_t resumedFrame = 0;
        Sequence Fetch() {
            auto request = client->Get(url, {});
            // Suspends the sequence until the request is done. What follows then runs inside a
            // later frame, which the recorded thread and frame number are there to prove.
            co_await WaitJob(request);
            resumedOn = std::this_thread::get_id();
            resumedFrame = Time::FrameCount();
            code = request->ResponseCode();
            body = request->Body();
        }
    };
    Runtime rt;
    auto* f = GameObject::Create("fetcher")->AddComponent<Fetcher>();
    f->client = &client;
    f->url = server.Url("/hello");
    f->StartSequence("fetch", f->Fetch());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The frames are what resume the sequence, so the test has to keep running them; the short
    // sleep leaves the transfer time to move. Code and body are set in one resume on this same
    // thread, so the loop can't see one without the other.
    while (f->code < 0 && std::chrono::steady_clock::now() < deadline) {
        rt.Frame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(f->code, 200);
    EXPECT_EQ(f->body, "hello");
    EXPECT_EQ(f->resumedOn, std::this_thread::get_id());
    EXPECT_GE(f->resumedFrame, 1u); // never inside StartSequence: the transfer takes a while
}

TEST_F(CurlHttp, RefusedConnectionGivesAnErrorAndNoCode) {
    // Bound but not listening: the port is ours for the test, and connecting is refused.
    int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    // Zeroed, so the port is 0 and the system picks a free one; getsockname below writes the
    // chosen port back in network byte order, hence the ntohs.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length), 0);

    // The socket is closed only after the fetch, so nothing else can take the port and answer in
    // the meantime.
    auto request = Fetch("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    ::close(socketFd);
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_FALSE(request->Error().empty());
    EXPECT_FALSE(request->IsSuccess());
}

TEST_F(CurlHttp, SlowServerRunsIntoTheTimeout) {
    TempDir settingsDir;
    WriteFile(settingsDir / "engine.json", R"({"httpTimeoutSeconds": 0.3})");
    const struct {
        const char* name;
        std::optional<double> option;
        bool fromSettings;
    } cases[] = {
        {"timeout in the options", 0.3, false},
        {"timeout from engine.json", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so the settings of one case are gone before the next
        // begins.
        std::optional<ScopedSettings> settings;
        if (c.fromSettings) settings.emplace(settingsDir.Path());
        HttpOptions options;
        options.timeoutSeconds = c.option;
        auto request = Fetch(server.Url("/slow"), options);
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_THAT(request->Error(), HasSubstr("timed out"));
        EXPECT_EQ(request->Body(), "");
    }
}

// With a single worker, the first request occupies it in /slow and the other two have to queue.
// Waiting for the arrival makes sure that one really is in flight when the client is destroyed.
TEST_F(CurlHttp, ShuttingDownFinishesEveryRequestStillOut) {
    auto oneWorker = std::make_unique<CurlHttpClient>(1);
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 3; ++i) requests.push_back(oneWorker->Get(server.Url("/slow"), {}));
    ASSERT_TRUE(server.WaitForSlowArrivals(1));

    oneWorker.reset(); // one transfer in flight, two queued
    // No wait here on purpose: all three must be finished by the time the destructor returns. The
    // shared pointers keep the requests readable after their client is gone.
    for (const auto& request : requests) {
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Error(), CurlHttpClient::CancelledError);
        EXPECT_EQ(request->ResponseCode(), 0);
    }
}

// The limit is inclusive: /fits sends exactly 1 MiB and passes, yet fails under a limit of 1000
// bytes, where the 5 bytes of /hello still fit. Both ways of exceeding it are covered, with the
// length announced and without.
TEST_F(CurlHttp, AnAnswerPastTheBodyLimitFailsWithoutBeingKept) {
    TempDir settingsDir;
    WriteFile(settingsDir / "engine.json", R"({"httpMaxBodyBytes": 1000})");
    const struct {
        const char* name;
        const char* path;
        bool smallLimitFromSettings; // else the game's own settings (1 MiB)
        bool success;
    } cases[] = {
        {"a stream of spaces", "/flood", false, false},
        {"an announced length past the limit", "/declared", false, false},
        {"exactly the limit", "/fits", false, true},
        {"a small answer under a small limit", "/hello", true, true},
        {"past a small limit", "/fits", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ScopedSettings> settings;
        if (c.smallLimitFromSettings) settings.emplace(settingsDir.Path());
        LogCapture log;
        HttpOptions options;
        options.timeoutSeconds = 5.0;
        auto request = Fetch(server.Url(c.path), options);
        EXPECT_EQ(request->IsSuccess(), c.success);
        if (c.success) {
            EXPECT_EQ(request->Error(), "");
            continue;
        }
        // The bytes received before the limit was hit must be dropped, and the log entry has to
        // name the path so the failing request can be found.
        EXPECT_EQ(request->Body(), "") << "a cut answer would pass for a whole one";
        EXPECT_THAT(request->Error(), HasSubstr("larger than"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.path) + ": the answer is larger than"));
    }
}

// Only a positive number counts at either level. An option of -1 is passed over in favour of the
// setting, giving 7, and a setting of 0 or of text is passed over in favour of 10.
TEST(HttpOptions, TimeoutFallsBackToTheSettingThenTen) {
    const struct {
        const char* name;
        std::optional<double> option;
        const char* engineJson; // null: no engine.json
        double expected;
    } cases[] = {
        {"option wins", 2.5, R"({"httpTimeoutSeconds": 7})", 2.5},
        {"setting", std::nullopt, R"({"httpTimeoutSeconds": 7})", 7.0},
        {"no setting", std::nullopt, nullptr, 10.0},
        {"zero setting", std::nullopt, R"({"httpTimeoutSeconds": 0})", 10.0},
        {"text setting", std::nullopt, R"({"httpTimeoutSeconds": "fast"})", 10.0},
        {"negative option", -1.0, R"({"httpTimeoutSeconds": 7})", 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.engineJson) WriteFile(dir / "engine.json", c.engineJson);
        ScopedSettings settings(dir.Path());
        HttpOptions options;
        options.timeoutSeconds = c.option;
        EXPECT_EQ(options.ResolvedTimeoutSeconds(), c.expected);
    }
}

class CurlHttps : public ::testing::Test {
protected:
    void SetUp() override {
        // Making the certificate can fail and leave this empty, so it is checked before the lines
        // below dereference it.
        ASSERT_TRUE(certificate);
        server.emplace(std::make_unique<httplib::SSLServer>(certificate->certificateFile.c_str(),
                                                            certificate->keyFile.c_str()));
        ASSERT_TRUE(server->Running());
    }
    void TearDown() override {
        // The client goes first, so no transfer is still running while its server stops.
        client.reset();
        server.reset();
    }

    // Must stay above certificate, whose initializer writes into this folder; members are
    // initialized in the order they are declared.
    TempDir dir;
    std::optional<platform_test::TestCertificate> certificate = platform_test::MakeTestCertificate(dir.Path());
    std::optional<LocalServer> server;
    std::optional<CurlHttpClient> client{std::in_place};
};

// Failing without the test's certificate is what shows that checks are on.
TEST_F(CurlHttps, OnlyATrustedCertificateForTheRightHostGetsThrough) {
    // The second case connects without the test certificate as its bundle, so the issuer is
    // unknown. The third trusts it but asks for localhost, a name the certificate doesn't cover,
    // and the error must say which name failed.
    const struct {
        const char* name;
        bool trustTestCertificate;
        const char* host;
        const char* errorFragment; // empty: success
    } cases[] = {
        {"trusted", true, "127.0.0.1", ""},
        {"unknown issuer", false, "127.0.0.1", "certificate"},
        {"wrong host name", true, "localhost", "localhost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpOptions options;
        if (c.trustTestCertificate) options.caBundle = certificate->certificateFile;
        auto request = client->Get(server->Url("/hello", "https", c.host), options);
        ASSERT_TRUE(WaitUntilDone(*request));
        if (*c.errorFragment) {
            EXPECT_THAT(request->Error(), HasSubstr(c.errorFragment));
            // No code and no body: the connection has to fail in the handshake, before any HTTP
            // answer is accepted.
            EXPECT_EQ(request->ResponseCode(), 0);
            EXPECT_EQ(request->Body(), "");
        } else {
            EXPECT_EQ(request->Error(), "");
            EXPECT_TRUE(request->IsSuccess());
            EXPECT_EQ(request->Body(), "hello");
        }
    }
}

// An address missing from the table acts like a transport failure, with code 0 and an error text,
// while a 503 set in the table is an answer without an error.
TEST(FakeHttp, AnswersFromItsTableAtOnce) {
    FakeHttpClient fake;
    fake.SetAnswer("https://a/ok", {200, "body", ""});
    fake.SetAnswer("https://a/down", {503, "busy", ""});
    fake.SetAnswer("https://a/dns", {0, "", "Could not resolve host: a"});

    const struct {
        const char* url;
        long code;
        const char* body;
        bool hasError;
        bool success;
    } cases[] = {
        {"https://a/ok", 200, "body", false, true},
        {"https://a/down", 503, "busy", false, false},
        {"https://a/dns", 0, "", true, false},
        {"https://a/unset", 0, "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = fake.Get(c.url, {});
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->ResponseCode(), c.code);
        EXPECT_EQ(request->Body(), c.body);
        EXPECT_EQ(!request->Error().empty(), c.hasError);
        EXPECT_EQ(request->IsSuccess(), c.success);
    }
    // The unanswered address is recorded too, so the count covers requests made, not requests that
    // succeeded.
    EXPECT_EQ(fake.RequestedUrls().size(), 4u);
}

TEST(FakeHttp, HeldRequestsFinishWhenToldWithTheAnswerSetByThen) {
    FakeHttpClient fake;
    fake.SetCompleteImmediately(false);
    HttpOptions options;
    options.timeoutSeconds = 3.0;
    auto first = fake.Get("https://a/config", options);
    auto second = fake.Get("https://a/config", {});
    EXPECT_FALSE(first->IsDone());
    EXPECT_EQ(fake.PendingCount(), 2u);

    // Set after both requests went out, which shows that the table is consulted on completion, not
    // when Get is called.
    fake.SetAnswer("https://a/config", {200, "{}", ""});
    EXPECT_EQ(fake.CompleteAll(), 2u);
    EXPECT_TRUE(first->IsSuccess());
    EXPECT_EQ(second->Body(), "{}");
    EXPECT_EQ(fake.PendingCount(), 0u);
    // Repeated addresses are kept as separate entries in the order they were requested, and the
    // options list follows the same order, so index 0 belongs to the first request.
    EXPECT_EQ(fake.RequestedUrls(), (std::vector<std::string>{"https://a/config", "https://a/config"}));
    EXPECT_EQ(fake.RequestedOptions().at(0).timeoutSeconds, 3.0);
}

TEST(HttpFacade, GoesThroughTheInstalledClientAndFailsFastOnceShutDown) {
    auto owned = std::make_unique<FakeHttpClient>();
    // Http takes ownership below; the fake is inspected through this pointer only until Shutdown.
    FakeHttpClient* fake = owned.get();
    fake->SetAnswer("https://a/x", {200, "x", ""});
    Http::Install(std::move(owned));
    EXPECT_EQ(Http::Get("https://a/x")->Body(), "x");
    EXPECT_EQ(fake->RequestedUrls(), std::vector<std::string>{"https://a/x"});

    Http::Shutdown();
    auto refused = Http::Get("https://a/x");
    EXPECT_TRUE(refused->IsDone());
    EXPECT_FALSE(refused->Error().empty());

    // Installing nothing brings back a real client on next use.
    LocalServer server(std::make_unique<httplib::Server>());
    ASSERT_TRUE(server.Running());
    Http::Install(nullptr);
    auto real = Http::Get(server.Url("/hello"));
    ASSERT_TRUE(WaitUntilDone(*real));
    EXPECT_EQ(real->Body(), "hello");
    // Shuts the real client down while the local server still exists, then clears the shut-down
    // state so later tests can use the facade.
    Http::Shutdown();
    Http::Install(nullptr);
}

} // namespace

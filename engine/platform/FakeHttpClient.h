// HTTP answers from a table, for tests. Requests finish at once, or wait until
// the test completes them, to exercise code that runs while a request is out.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace engine {

class FakeHttpClient : public HttpClient {
public:
    struct Answer {
        long responseCode = 200;
        std::string body;
        std::string error;
    };

    // Every request for exactly this URL gets this answer from now on. A URL
    // without one gets code 0 and an error, as if no server were there.
    void SetAnswer(const std::string& url, Answer answer);
    // When off, requests stay pending until CompleteAll.
    void SetCompleteImmediately(bool immediately);
    // Finishes every pending request with its URL's answer as set now; returns how many.
    size_t CompleteAll();
    size_t PendingCount() const;

    struct Sent {
        std::string method; // "GET" or "POST"
        std::string url;
        std::string body;
        std::string contentType;
    };

    // What was asked for, in order, GET and POST alike.
    std::vector<std::string> RequestedUrls() const;
    std::vector<HttpOptions> RequestedOptions() const;
    std::vector<Sent> RequestsSent() const;

    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options) override;
    // Answered from the same table as Get, by URL.
    std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body, const std::string& contentType,
                                      const HttpOptions& options) override;

private:
    Answer AnswerFor(const std::string& url) const;
    std::shared_ptr<HttpRequest> Start(Sent sent, const HttpOptions& options);

    mutable std::mutex m_mutex;
    std::map<std::string, Answer> m_answers;
    bool m_completeImmediately = true;
    std::vector<std::shared_ptr<HttpRequest>> m_pending;
    std::vector<std::string> m_urls;
    std::vector<HttpOptions> m_options;
    std::vector<Sent> m_sent;
};

} // namespace engine

#include "engine/platform/FakeHttpClient.h"

namespace engine {

void FakeHttpClient::SetAnswer(const std::string& url, Answer answer) {
    std::lock_guard lock(m_mutex);
    m_answers[url] = std::move(answer);
}

void FakeHttpClient::SetCompleteImmediately(bool immediately) {
    std::lock_guard lock(m_mutex);
    m_completeImmediately = immediately;
}

FakeHttpClient::Answer FakeHttpClient::AnswerFor(const std::string& url) const {
    auto it = m_answers.find(url);
    if (it != m_answers.end()) return it->second;
    return Answer{0, {}, "FakeHttpClient: no answer set for " + url};
}

size_t FakeHttpClient::CompleteAll() {
    std::vector<std::pair<std::shared_ptr<HttpRequest>, Answer>> finishing;
    {
        std::lock_guard lock(m_mutex);
        for (auto& request : m_pending) finishing.emplace_back(request, AnswerFor(request->Url()));
        m_pending.clear();
    }
    for (auto& [request, answer] : finishing)
        request->Finish(answer.responseCode, std::move(answer.body), std::move(answer.error));
    return finishing.size();
}

size_t FakeHttpClient::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

std::vector<std::string> FakeHttpClient::RequestedUrls() const {
    std::lock_guard lock(m_mutex);
    return m_urls;
}

std::vector<HttpOptions> FakeHttpClient::RequestedOptions() const {
    std::lock_guard lock(m_mutex);
    return m_options;
}

std::vector<FakeHttpClient::Sent> FakeHttpClient::RequestsSent() const {
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::shared_ptr<HttpRequest> FakeHttpClient::Get(const std::string& url, const HttpOptions& options) {
    return Start(Sent{"GET", url, {}, {}}, options);
}

std::shared_ptr<HttpRequest> FakeHttpClient::Post(const std::string& url, const std::string& body,
                                                  const std::string& contentType, const HttpOptions& options) {
    return Start(Sent{"POST", url, body, contentType}, options);
}

std::shared_ptr<HttpRequest> FakeHttpClient::Start(Sent sent, const HttpOptions& options) {
    auto request = std::make_shared<HttpRequest>(sent.url);
    Answer answer;
    {
        std::lock_guard lock(m_mutex);
        m_urls.push_back(sent.url);
        m_options.push_back(options);
        m_sent.push_back(std::move(sent));
        if (!m_completeImmediately) {
            m_pending.push_back(request);
            return request;
        }
        answer = AnswerFor(request->Url());
    }
    request->Finish(answer.responseCode, std::move(answer.body), std::move(answer.error));
    return request;
}

} // namespace engine

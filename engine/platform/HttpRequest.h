// One HTTP transfer as a background job. A client fills in the results on its
// worker and marks the job done; the main thread reads them once IsDone().
#pragma once

#include <string>
#include <utility>

#include "engine/core/Job.h"

namespace engine {

class HttpRequest : public Job {
public:
    explicit HttpRequest(std::string url) : m_url(std::move(url)) {}

    const std::string& Url() const { return m_url; }

    // Valid once IsDone(). The status of the answer, or 0 when none came.
    long ResponseCode() const { return m_responseCode; }
    const std::string& Body() const { return m_body; }
    // Empty when the server answered, whatever the status (a 404 is an answer);
    // otherwise what kept the transfer from finishing.
    const std::string& Error() const { return m_error; }
    // Done, answered, and the status is 2xx.
    bool IsSuccess() const;

    // Called exactly once, by the client running the request, from any thread.
    void Finish(long responseCode, std::string body, std::string error);

private:
    std::string m_url;
    long m_responseCode = 0;
    std::string m_body;
    std::string m_error;
};

} // namespace engine

#include "engine/platform/HttpRequest.h"

#include <cassert>

namespace engine {

bool HttpRequest::IsSuccess() const {
    return IsDone() && m_error.empty() && m_responseCode >= 200 && m_responseCode < 300;
}

void HttpRequest::Finish(long responseCode, std::string body, std::string error) {
    assert(!IsDone() && "an HTTP request finished twice");
    m_responseCode = responseCode;
    m_body = std::move(body);
    m_error = std::move(error);
    MarkDone();
}

} // namespace engine

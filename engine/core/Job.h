// Work finished off the main thread (an HTTP transfer, a file load). A timed
// sequence can wait on a job; the main thread resumes it once the job is done.
#pragma once

#include <atomic>

namespace engine {

class Job {
public:
    virtual ~Job() = default;
    // Safe from any thread; once true, the job's results may be read on the main thread.
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }

protected:
    // Called once by the worker after it has written every result field.
    void MarkDone() { m_done.store(true, std::memory_order_release); }

private:
    std::atomic<bool> m_done{false};
};

} // namespace engine

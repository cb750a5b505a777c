// Timed sequences: C++20 coroutines run on a component under a name.
//
//   Sequence Blink(float period) {            // a member function of a component
//       while (true) { Toggle(); co_await WaitSeconds(period); }
//   }
//   StartSequence("Blink", Blink(0.5f));
//
// A body may wait scaled seconds, the next frame, the end of the frame, a
// background Job or a condition. Write sequences as member functions or as
// capture-less lambdas taking their inputs by value: a lambda's captures die
// before the first resume. Parameters taken by reference dangle for the same reason.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Job.h"

namespace engine {

class Component;

namespace detail {

enum class WaitKind { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Job, Until };

struct SequenceState {
    std::coroutine_handle<> handle;
    std::string name;
    std::uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;          // Seconds: scaled clock; SecondsRealtime: unscaled clock
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    std::uint64_t endFrame = 0;   // EndOfFrame: first frame whose end may resume it
    std::shared_ptr<Job> job;
    std::function<bool()> until;
    bool running = false;
    bool finished = false;
    bool cancelled = false;
};

} // namespace detail

class Sequence {
public:
    struct promise_type {
        detail::SequenceState* state = nullptr;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_handle(h) {}
    Sequence(Sequence&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (m_handle) m_handle.destroy();
    }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    Handle m_handle;
};

using SequenceId = std::uint64_t;

// Resumes once the scaled clock has advanced by `seconds` (never in the same frame).
struct WaitSeconds {
    // Spelled out so WaitSeconds(x) also builds with clang 14 (the fuzz tree).
    constexpr WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// As WaitSeconds on the unscaled clock (ignores the time scale).
struct WaitSecondsRealtime {
    constexpr WaitSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after this frame has been drawn (or the next frame's, when already there).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Awaiters that own resources have constructors on purpose: GCC 12 destroys an
// aggregate temporary in a co_await expression twice.

// Resumes on the main thread once the job is done; goes straight on when it already is.
struct WaitJob {
    explicit WaitJob(std::shared_ptr<Job> j) : job(std::move(j)) {}
    std::shared_ptr<Job> job;
    bool await_ready() const noexcept { return !job || job->IsDone(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Checks the condition once per frame (from the next frame on) and resumes when it holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace engine

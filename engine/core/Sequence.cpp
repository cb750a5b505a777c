/*
 * Parks a coroutine until its wait is over: every await_suspend records the kind of wait in the
 * SequenceState its promise points to, and resumes nothing itself. Begin stores what all waits
 * share, then the awaiter adds its wake time, end frame, job or condition if it has one. An
 * exception leaving a body is logged here and goes no further.
 */
#include "engine/core/Sequence.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Needs a current Runtime and a promise whose state is set before the first co_await.
detail::SequenceState& Begin(Sequence::Handle h, detail::WaitKind kind) {
    detail::SequenceState& s = *h.promise().state;
    s.wait = kind;
    s.waitFrame = Runtime::Current()->Clock().frameCount;
    return s;
}
} // namespace

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("sequence '", state ? state->name : "?", "' stopped by an exception: ", e.what());
    } catch (...) {
        Log::Error("sequence '", state ? state->name : "?", "' stopped by an unknown exception");
    }
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    auto& s = Begin(h, detail::WaitKind::Seconds);
    s.wakeTime = Runtime::Current()->Clock().time + seconds;
}

void WaitSecondsRealtime::await_suspend(Sequence::Handle h) const {
    auto& s = Begin(h, detail::WaitKind::SecondsRealtime);
    s.wakeTime = Runtime::Current()->Clock().unscaledTime + seconds;
}

void NextFrame::await_suspend(Sequence::Handle h) const { Begin(h, detail::WaitKind::NextFrame); }

void EndOfFrame::await_suspend(Sequence::Handle h) const {
    auto& s = Begin(h, detail::WaitKind::EndOfFrame);
    // In frame 7 endFrame becomes 7, or 8 when the end phase is already running.
    Runtime* rt = Runtime::Current();
    // Asked for while this frame's end is already being run: take the next one.
    s.endFrame = rt->Clock().frameCount + (rt->InEndOfFramePhase() ? 1 : 0);
}

void WaitJob::await_suspend(Sequence::Handle h) const { Begin(h, detail::WaitKind::Job).job = job; }

void WaitUntil::await_suspend(Sequence::Handle h) const { Begin(h, detail::WaitKind::Until).until = condition; }

} // namespace engine

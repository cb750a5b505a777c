/*
 * Steps a Runtime through frames by hand and checks when coroutine sequences and delayed calls
 * run, by comparing the text or counters they leave behind with an exact expected order. Starting
 * a sequence runs its body at once up to the first wait that is not already satisfied; after that,
 * rt.Frame resumes it. Sequences and calls belong to the component that started them and are found
 * by name within it. The fixture supplies the Runtime and one host, and the parameterised tests
 * reuse it for waits under different time scales.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// A component whose sequences write what they did into `trace`.
class Host : public Component {
public:
    std::vector<std::string> trace;
    int ticks = 0;

    // Writes nothing when started, since the wait comes before the write, so the number of labels
    // equals the number of frames it was resumed in.
    Sequence Counter(std::string label) {
        while (true) {
            co_await NextFrame();
            trace.push_back(label);
        }
    }
    // The label is taken by value because it must live in the coroutine's own storage: the
    // caller's temporary is gone by the time the wait is over.
    Sequence WaitThen(float seconds, std::string label) {
        co_await WaitSeconds(seconds);
        trace.push_back(label);
    }
    Sequence FrameThenEnd() {
        co_await NextFrame();
        trace.push_back("next@" + std::to_string(Time::FrameCount()));
        co_await EndOfFrame();
        trace.push_back("end@" + std::to_string(Time::FrameCount()));
        co_await EndOfFrame();
        trace.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    // Starting another sequence under the name this one runs by cancels it, but that takes hold
    // only at its next wait, so the last line is not reached.
    Sequence RestartsItself() {
        trace.push_back("run");
        co_await NextFrame();
        StartSequence("self", RestartsItself());
        trace.push_back("after restart"); // the old body still finishes its step
        co_await NextFrame();
        trace.push_back("never");
    }
    Sequence Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Sequence WaitsFor(std::shared_ptr<Job> job) {
        co_await WaitJob{job};
        trace.push_back("job@" + std::to_string(Time::FrameCount()));
    }
};

class ManualJob : public Job {
public:
    void Finish() { MarkDone(); }
};

class Sequences : public ::testing::Test {
protected:
    // Declared before host because members are initialised in order, so the Runtime exists by the
    // time the object is created.
    Runtime rt;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
};

TEST_F(Sequences, RestartByNameCancelsTheRunningOneOfThatNameOnly) {
    host->StartSequence("a", host->Counter("a1"));
    host->StartSequence("b", host->Counter("b"));
    Frames(1);
    host->StartSequence("a", host->Counter("a2"));
    Frames(2);
    // Frame 1 gives a1, b. The restarted a2 does not inherit the old place and runs behind b, so
    // frames 2 and 3 each give b, a2.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"a1", "b", "b", "a2", "b", "a2"}));
    EXPECT_TRUE(host->IsSequenceRunning("a"));

    // The same name on another component is a different sequence.
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    other->StartSequence("a", other->Counter("x"));
    Frames(1);
    EXPECT_EQ(host->trace.back(), "a2");
    EXPECT_EQ(other->trace, (std::vector<std::string>{"x"}));
}

// The start writes the first "run". Each of the two frames then resumes the current body, which
// starts a fresh copy (another "run") and carries on to "after restart" before it is dropped.
TEST_F(Sequences, RestartFromInsideItsOwnBodyIsSafe) {
    host->StartSequence("self", host->RestartsItself());
    Frames(2);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"run", "run", "after restart", "run", "after restart"}));
}

// The second end-of-frame wait begins while frame 1 is already ending, so it counts for frame 2
// and does not resume at once. The third frame shows that nothing more is written.
TEST_F(Sequences, EndOfFrameAfterNextFrameResumesWithinTheSameFrame) {
    host->StartSequence("s", host->FrameThenEnd());
    Frames(3);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"next@1", "end@1", "end@2"}));
}

TEST_F(Sequences, EndOfFrameStartedDuringUpdateResumesThatFrame) {
    struct Starter : Component {
        std::vector<std::uint64_t> ends;
        Sequence AtEnd() {
            co_await EndOfFrame();
            ends.push_back(Time::FrameCount());
        }
        void Update() override {
            if (Time::FrameCount() == 2) StartSequence("end", AtEnd());
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    Frames(3);
    EXPECT_EQ(s->ends, (std::vector<std::uint64_t>{2}));
}

struct ScaledCase {
    float timeScale;
    float wait;
    int framesBefore; // frames of 0.02 s wall time that must pass without a resume
};

class ScaledWaits : public Sequences, public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(ScaledWaits, FollowTheTimeScale) {
    const ScaledCase c = GetParam();
    Time::SetTimeScale(c.timeScale);
    host->StartSequence("w", host->WaitThen(c.wait, "done"));
    Frames(c.framesBefore);
    EXPECT_TRUE(host->trace.empty());
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"done"}));
}

// A frame advances scaled time by 0.02 times the scale. At 0.5 that is 0.01, so a 0.1 s wait ends
// in frame 10 after 9 quiet ones; at 2 it is 0.04, so 0.1 s is passed in frame 3 (0.12). A wait of
// 0 still suspends until the next frame.
INSTANTIATE_TEST_SUITE_P(Table, ScaledWaits,
                         ::testing::Values(ScaledCase{1.0f, 0.1f, 4}, ScaledCase{0.5f, 0.1f, 9},
                                           ScaledCase{0.5f, 1.0f, 99}, ScaledCase{2.0f, 0.1f, 2},
                                           ScaledCase{1.0f, 0.0f, 0}));

TEST_F(Sequences, ZeroTimeScaleHoldsScaledWaits) {
    Time::SetTimeScale(0);
    host->StartSequence("w", host->WaitThen(0.01f, "done"));
    Frames(20);
    EXPECT_TRUE(host->trace.empty());
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(host->trace.size(), 1u);
}

TEST_F(Sequences, OfADestroyedComponentNeverResume) {
    struct Outliving : Component {
        // Points at a vector owned by the test, so the record can still be read once the component
        // is gone.
        std::vector<std::string>* journal = nullptr;
        Sequence Tick() {
            while (true) {
                co_await NextFrame();
                journal->push_back("tick");
            }
        }
        Sequence Late() {
            co_await WaitSeconds(0.05f);
            journal->push_back("late");
        }
    };
    std::vector<std::string> journal;
    auto* c = GameObject::Create("c")->AddComponent<Outliving>();
    c->journal = &journal;
    c->StartSequence("tick", c->Tick());
    c->StartSequence("late", c->Late());
    Frames(1);
    Destroy(&c->GetGameObject());
    Frames(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"tick"}));
}

TEST_F(Sequences, StopWhenTheObjectIsDeactivatedAndRefuseToStartThere) {
    host->StartSequence("a", host->Counter("tick"));
    Frames(1);
    host->GetGameObject().SetActive(false);
    host->GetGameObject().SetActive(true);
    Frames(3);
    // Deactivation ends the sequence for good: activating the object again does not bring it back.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"tick"}));

    LogCapture log;
    host->GetGameObject().SetActive(false);
    EXPECT_EQ(host->StartSequence("b", host->Counter("b")), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sequence 'b' not started"));
}

TEST_F(Sequences, StopAllLeavesDelayedCallsAlone) {
    int called = 0;
    host->StartSequence("a", host->Counter("tick"));
    host->Invoke("release", [&called] { ++called; }, 0.05f);
    host->StopAllSequences();
    EXPECT_FALSE(host->IsSequenceRunning("a"));
    EXPECT_TRUE(host->IsInvoking("release"));
    // The call is due at 0.05 s and so runs in frame 3 (0.06 s). Having no repeat interval, it is
    // forgotten afterwards.
    Frames(5);
    EXPECT_TRUE(host->trace.empty());
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(host->IsInvoking("release"));
}

TEST_F(Sequences, DelayedCallsRepeatCancelAndDieWithTheirComponent) {
    int repeats = 0, cancelled = 0;
    host->Invoke("tick", [&repeats] { ++repeats; }, 0.02f, 0.04f);
    host->Invoke("gone", [&cancelled] { ++cancelled; }, 0.02f);
    host->CancelInvoke("gone");
    Frames(5); // due at 0.02, 0.06, 0.10
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(cancelled, 0);
    // Only the component is destroyed, not its object. The next repeats would have fallen at 0.14
    // and 0.18 s, inside the five frames that follow.
    Destroy(host);
    Frames(5);
    EXPECT_EQ(repeats, 3);
}

// Delayed calls made during the pass: one on a component created after the caller
// runs in that same pass, one on a component created before it waits for the next.
TEST_F(Sequences, WorkGainedDuringThePassRunsInItOnlyWhenItsComponentComesLater) {
    Host* earlier = GameObject::Create("earlier")->AddComponent<Host>();
    Host* caller = GameObject::Create("caller")->AddComponent<Host>();
    Host* last = GameObject::Create("last")->AddComponent<Host>();
    std::vector<std::string> calls;
    auto stamp = [&calls](const std::string& who) { calls.push_back(who + "@" + std::to_string(Time::FrameCount())); };
    caller->Invoke(
        "spread",
        [&] {
            stamp("caller");
            // h is captured by value because the loop variable is gone when the call runs, while
            // stamp lives until the end of the test.
            for (Host* h : {host, earlier, last})
                h->Invoke("now", [&stamp, h] { stamp(h->GetGameObject().Name()); }, 0);
        },
        0.01f);
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"caller@1", "last@1", "host@2", "earlier@2"}));
}

TEST_F(Sequences, WaitForABackgroundJobResumeOnTheMainFrameAfterItIsDone) {
    auto job = std::make_shared<ManualJob>();
    host->StartSequence("j", host->WaitsFor(job));
    Frames(3);
    EXPECT_TRUE(host->trace.empty());
    // Joining the thread before the next frame makes the result certain: the job is done by the
    // time frame 4 looks at it.
    std::thread worker([job] { job->Finish(); });
    worker.join();
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"job@4"}));

    // A job that is already done does not wait at all.
    host->StartSequence("j", host->WaitsFor(job));
    EXPECT_EQ(host->trace.back(), "job@4");
    EXPECT_EQ(host->trace.size(), 2u);
}

TEST_F(Sequences, AnExceptionEndsOnlyThatSequenceAndIsLogged) {
    LogCapture log;
    host->StartSequence("bad", host->Throws());
    host->StartSequence("good", host->Counter("ok"));
    // bad throws in frame 1, while good still runs in that frame and the next, which gives its two
    // entries.
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sequence 'bad' stopped by an exception: boom"));
    EXPECT_FALSE(host->IsSequenceRunning("bad"));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"ok", "ok"}));
}

TEST_F(Sequences, WaitUntilChecksEachFrame) {
    struct Gate : Component {
        bool open = false;
        bool passed = false;
        Sequence Pass() {
            // The condition reads the component through this whenever it is checked, so a later
            // change of open is seen.
            co_await WaitUntil{[this] { return open; }};
            passed = true;
        }
    };
    auto* g = GameObject::Create("g")->AddComponent<Gate>();
    g->StartSequence("p", g->Pass());
    Frames(3);
    EXPECT_FALSE(g->passed);
    g->open = true;
    Frames(1);
    EXPECT_TRUE(g->passed);
}

} // namespace

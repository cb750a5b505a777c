// The main-thread dispatcher's drain: order, errors, posts made while draining.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/MainThreadDispatcher.h"

namespace {

using namespace engine;
using Plume::Mob::Internal::MainThreadDispatcher;

// Dispatcher state is static, so it outlives a test: both SetUp and TearDown reset it. The runtime
// is a member, so it exists for the whole test, and TearDown destroys its objects before the
// reset.
class Dispatcher : public ::testing::Test {
protected:
    Runtime rt;
    void SetUp() override { MainThreadDispatcher::ResetForTests(); }
    void TearDown() override {
        rt.DestroyAll();
        MainThreadDispatcher::ResetForTests();
    }
};

TEST_F(Dispatcher, AThrowingActionIsLoggedAndTheRestOfTheFrameStillRuns) {
    MainThreadDispatcher::Init();
    std::vector<int> ran;
    int thrower = 0;
    MainThreadDispatcher::DispatchInMainThread([&] { ran.push_back(1); });
    MainThreadDispatcher::DispatchInMainThread([&] {
        ++thrower;
        throw std::runtime_error("bad report");
    });
    // This action throws an int, which is no std::exception and has no message to log. A drain
    // that caught std::exception alone would let it escape the frame, and the action after it
    // would not run.
    MainThreadDispatcher::DispatchInMainThread([&] {
        ++thrower;
        throw 42;
    });
    MainThreadDispatcher::DispatchInMainThread([&] { ran.push_back(2); });
    LogCapture log;
    rt.Frame(0.1f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invoke action exception: bad report"));
    // One error for each thrower: the first carries the exception's text, the second is only
    // counted.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    rt.Frame(0.1f);
    EXPECT_EQ(thrower, 2) << "a failed action is dropped, not run again";
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(Dispatcher, AnActionPostedDuringTheDrainRunsInTheNextFrame) {
    MainThreadDispatcher::Init();
    std::vector<std::string> ran;
    MainThreadDispatcher::DispatchInMainThread([&] {
        ran.push_back("outer");
        // The inner post happens while the drain is running, so it must neither join that drain
        // nor be lost; the two frames below separate these cases.
        MainThreadDispatcher::DispatchInMainThread([&] { ran.push_back("inner"); });
    });
    rt.Frame(0.1f);
    EXPECT_EQ(ran, std::vector<std::string>{"outer"});
    rt.Frame(0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Dispatcher, InitTwiceLeavesOnePersistentObjectAndPostsBeforeInitWait) {
    std::vector<int> ran;
    MainThreadDispatcher::DispatchInMainThread([&] { ran.push_back(1); });
    // No object drains the queue yet, so this frame runs nothing, but the action has to stay
    // queued until the frame after Init.
    rt.Frame(0.1f);
    EXPECT_TRUE(ran.empty());
    MainThreadDispatcher::Init();
    MainThreadDispatcher::Init();
    EXPECT_EQ(MainThreadDispatcher::Instance(), MainThreadDispatcher::Instance());
    ASSERT_EQ(rt.Objects().size(), 1u);
    EXPECT_EQ(rt.Objects()[0]->Name(), "PlumeMainThreadDispatcher");
    EXPECT_TRUE(rt.Objects()[0]->IsPersistent());
    rt.Frame(0.1f);
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST(DispatcherWithoutRuntime, InitDoesNothingWhenTheGameIsNotRunning) {
    // Precondition: this test uses no fixture, so no Runtime exists unless another one is still
    // alive.
    ASSERT_EQ(Runtime::Current(), nullptr);
    MainThreadDispatcher::Init();
    EXPECT_EQ(MainThreadDispatcher::Instance(), nullptr);
}

} // namespace

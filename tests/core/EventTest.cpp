#include <gtest/gtest.h>

#include "engine/core/Event.h"

using namespace engine;

namespace {

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
};

std::vector<std::string>* g_calls = nullptr;
void FreeListener(int v) { g_calls->push_back("free" + std::to_string(v)); }

class Events : public ::testing::Test {
protected:
    Event<int> event;
    std::vector<std::string> calls;
    void SetUp() override { g_calls = &calls; }
};

TEST_F(Events, RaiseCallsEveryListenerInSubscriptionOrder) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    event.Add(&b, &Listener::OnValue);
    event.Add(FreeListener);
    event.Add(&a, &Listener::OnValue);
    event.Add([this](int v) { calls.push_back("lambda" + std::to_string(v)); });
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b7", "free7", "a7", "lambda7"}));
}

TEST_F(Events, RaisingAnEmptyEventDoesNothing) {
    event.Raise(1);
    event.Clear();
    event.Raise(2);
    EXPECT_TRUE(event.Empty());
}

TEST_F(Events, RemoveByIdentityTakesTheLastMatchingOne) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue); // added twice, called twice
    event.Add(FreeListener);
    event.Remove(&a, &Listener::OnValue);
    event.Remove(FreeListener);
    event.Remove(&b, &Listener::OnValue);
    event.Remove(&b, &Listener::OnValue); // not there any more: no effect
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
}

TEST_F(Events, ListenersOfTheSameMethodOnDifferentObjectsAreDistinct) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Remove(&a, &Listener::OnValue);
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b3"}));
}

TEST_F(Events, RemovalDuringARaiseTakesEffectAtTheNextRaise) {
    ListenerId second = 0;
    event.Add([&](int) {
        calls.push_back("first");
        event.Remove(second);
        event.Add([&](int) { calls.push_back("added"); });
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    event.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    event.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(Events, SubscriptionLeavesWhenDestroyedOrMovedFrom) {
    {
        Subscription s = event.Subscribe([&](int v) { calls.push_back("s" + std::to_string(v)); });
        Subscription moved = std::move(s);
        EXPECT_FALSE(s.Active());
        EXPECT_TRUE(moved.Active());
        event.Raise(1);
    }
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"s1"}));
}

TEST(EventLifetime, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
        EXPECT_TRUE(s.Active());
    }
    EXPECT_FALSE(s.Active());
    s.Reset();
}

} // namespace

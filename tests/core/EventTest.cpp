/*
 * Checks how an event passes a value to its listeners: in what order, how listeners are taken off
 * again, and what a raise does when the list changes under it. Listeners of several kinds write
 * short texts into one list of calls, and the tests mostly compare that whole list, so a wrong
 * order, a missing call and a doubled call all show. The fixture points a file-level pointer at
 * its own list before each test, because a free function carries no state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using namespace engine;

namespace {

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
};

// Null until the fixture's SetUp points it at the running test's list, so FreeListener may only be
// raised inside a test of that fixture.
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
    // b goes in before a, so b7, free7, a7, lambda7 can only come from the order of adding and not
    // from the names.
    event.Add(&b, &Listener::OnValue);
    event.Add(FreeListener);
    event.Add(&a, &Listener::OnValue);
    event.Add([this](int v) { calls.push_back("lambda" + std::to_string(v)); });
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b7", "free7", "a7", "lambda7"}));
}

TEST_F(Events, RaisingWithNoListenersLeftCallsNobodyAndTheEventStillTakesNewOnes) {
    struct Case {
        const char* how;
        // Leaves the event with no listeners; `gone` is the one it may have had.
        std::function<void(Event<int>&, std::function<void(int)> gone)> empty;
    };
    // The fourth case drops the returned Subscription on the spot: the temporary dies at the end
    // of its statement, and that ends the subscription.
    const std::vector<Case> cases{
        {"never had one", [](Event<int>&, std::function<void(int)>) {}},
        {"its last one removed by id", [](Event<int>& e, std::function<void(int)> gone) { e.Remove(e.Add(gone)); }},
        {"its last one removed by identity",
         [](Event<int>& e, std::function<void(int)>) {
             e.Add(FreeListener);
             e.Remove(FreeListener);
         }},
        {"its subscription ended", [](Event<int>& e, std::function<void(int)> gone) { (void)e.Subscribe(gone); }},
        {"cleared",
         [](Event<int>& e, std::function<void(int)> gone) {
             e.Add(gone);
             e.Add(FreeListener);
             e.Clear();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Event<int> e;
        calls.clear();
        // Writes an entry if it is ever called, so an empty list after the raise shows that the
        // listener is really gone.
        c.empty(e, [this](int v) { calls.push_back("gone" + std::to_string(v)); });
        e.Raise(1);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(e.Empty());
        e.Add([this](int v) { calls.push_back("new" + std::to_string(v)); });
        e.Raise(2);
        EXPECT_EQ(calls, std::vector<std::string>{"new2"});
    }
}

TEST_F(Events, AListenerThatLeavesDuringARaiseFinishesItsCallAndTheOthersStillRun) {
    struct Case {
        const char* how;
        bool bySubscription;
    };
    for (const Case& c : {Case{"by id", false}, Case{"by ending its subscription", true}}) {
        SCOPED_TRACE(c.how);
        Event<int> e;
        calls.clear();
        ListenerId self = 0;
        Subscription subscription;
        // Long enough to live on the heap: reading it after leaving shows whether the
        // running listener was destroyed under its own call.
        const std::string label(64, 'x');
        // The label is captured by copy, so it lives and dies with the listener; a reference to
        // the outer string would stay readable and show nothing. The id and the subscription must
        // be captured by reference, as they get their values only after the lambda is handed over.
        auto leaver = [&, label](int v) {
            if (c.bySubscription) subscription.Reset();
            else e.Remove(self);
            calls.push_back(label.substr(0, 5) + std::to_string(v));
        };
        e.Add([this](int v) { calls.push_back("before" + std::to_string(v)); });
        if (c.bySubscription) subscription = e.Subscribe(leaver);
        else self = e.Add(leaver);
        e.Add([this](int v) { calls.push_back("after" + std::to_string(v)); });

        e.Raise(1);
        EXPECT_EQ(calls, (std::vector<std::string>{"before1", "xxxxx1", "after1"}));
        calls.clear();
        e.Raise(2);
        EXPECT_EQ(calls, (std::vector<std::string>{"before2", "after2"}));
        EXPECT_EQ(e.Count(), 2u);
    }
}

TEST_F(Events, RemoveByIdentityTakesTheLastMatchingOne) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue); // added twice, called twice
    event.Add(FreeListener);
    // The list is a, b, a, free at this point. Taking out one a, the free function and b leaves a
    // single a, hence just a1.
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
    // Captures the second id by reference because it is assigned only after this listener has been
    // added.
    event.Add([&](int) {
        calls.push_back("first");
        event.Remove(second);
        event.Add([&](int) { calls.push_back("added"); });
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    // The second listener still runs although the first has just removed it, and the one added
    // meanwhile waits. The next raise adds another, which waits in turn, so "added" shows once
    // there.
    event.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    event.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(Events, SubscriptionLeavesWhenDestroyedOrMovedFrom) {
    {
        Subscription s = event.Subscribe([&](int v) { calls.push_back("s" + std::to_string(v)); });
        // The move hands the listening over, so the raise makes one call and not two, and
        // destroying the emptied source ends nothing.
        Subscription moved = std::move(s);
        EXPECT_FALSE(s.Active());
        EXPECT_TRUE(moved.Active());
        event.Raise(1);
    }
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"s1"}));
}

TEST(EventLifetime, SubscriptionOutlivingItsEventIsHarmless) {
    // Declared outside the block so that it is still there after the event is destroyed.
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

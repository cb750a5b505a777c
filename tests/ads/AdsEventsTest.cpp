// The ads event hub on the main thread: raise order and changes made during a raise.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/ads/AdsEvents.h"

namespace {

using namespace Plume::Mob::Internal::Ads;

// The hub's lists are static, while the handlers below capture locals of the test by reference.
// Clearing before and after each test keeps such a handler from being raised once its locals are
// gone.
class AdsEventHub : public ::testing::Test {
protected:
    void SetUp() override { AdsEvents::ClearAll(); }
    void TearDown() override { AdsEvents::ClearAll(); }
};

TEST_F(AdsEventHub, RaisesInSubscriptionOrderWithTheArguments) {
    std::vector<std::string> seen;
    // Tag, id and error go into one string, so swapped arguments and swapped handlers would both
    // show in the comparison.
    AdsEvents::OnRewardedVideoFailedToLoadEvent.Add(
        [&](const std::string& id, const std::string& error) { seen.push_back("a:" + id + ":" + error); });
    AdsEvents::OnRewardedVideoFailedToLoadEvent.Add(
        [&](const std::string& id, const std::string& error) { seen.push_back("b:" + id + ":" + error); });
    AdsEvents::RaiseRewardedVideoFailedToLoadEvent("rv", "no fill");
    EXPECT_EQ(seen, (std::vector<std::string>{"a:rv:no fill", "b:rv:no fill"}));
    AdsEvents::RaiseSplashCompletedEvent(); // nobody listens: nothing happens
    AdsEvents::RaiseRewardedVideoLoadedEvent("rv");
    EXPECT_EQ(seen.size(), 2u) << "events are separate lists";
}

TEST_F(AdsEventHub, ChangesMadeDuringARaiseTakeEffectAtTheNextRaise) {
    std::vector<std::string> seen;
    std::uint64_t self = 0, later = 0;
    // `self` and `later` are captured by reference because neither id exists yet when this handler
    // is made; both are set by the time of the first raise. That raise gives "self" and "later",
    // and the second one only "added".
    self = AdsEvents::OnSplashFailedEvent.Add([&](const std::string&) {
        seen.push_back("self");
        AdsEvents::OnSplashFailedEvent.Remove(self);
        AdsEvents::OnSplashFailedEvent.Remove(later);
        AdsEvents::OnSplashFailedEvent.Add([&](const std::string&) { seen.push_back("added"); });
    });
    later = AdsEvents::OnSplashFailedEvent.Add([&](const std::string&) { seen.push_back("later"); });
    AdsEvents::RaiseSplashFailedEvent("e");
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "later"})) << "removed handlers still run in this raise";
    AdsEvents::RaiseSplashFailedEvent("e");
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "later", "added"}));
}

TEST_F(AdsEventHub, RemovingAnUnknownIdOrAddingNothingChangesNothing) {
    int calls = 0;
    AdsEvents::OnBannerShownEvent.Add([&](const std::string&) { ++calls; });
    AdsEvents::OnBannerShownEvent.Remove(0);
    AdsEvents::OnBannerShownEvent.Remove(987654321);
    // An empty handler gets the id 0 and does not join the list, so the count below stays at 1.
    EXPECT_EQ(AdsEvents::OnBannerShownEvent.Add(nullptr), 0u);
    AdsEvents::RaiseBannerShownEvent("b");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AdsEvents::OnBannerShownEvent.Count(), 1u);
}

} // namespace

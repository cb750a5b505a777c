// The analytics facade without a vendor: disabled, and the launch counter.
#include "tests/ads/AdsTestSupport.h"

#include "engine/platform/MemoryPreferenceStore.h"
#include "game/ads/PlumeAnalytics.h"

namespace ads_test {
namespace {

using Plume::Mob::Internal::Analytics::AnalyticsConfig;
using Plume::Mob::Internal::Analytics::AnalyticsVendor;

// Counts saves, so "saved at once" is checked, not assumed.
class SaveCountingStore : public MemoryPreferenceStore {
public:
    explicit SaveCountingStore(int* saves) : m_saves(saves) {}
    // Counts first and then forwards, so the base store still does its own work.
    void Save() override {
        ++*m_saves;
        MemoryPreferenceStore::Save();
    }

private:
    // Points at the test's own counter, because the store itself is moved into Prefs; the counter
    // has to outlive any save.
    int* m_saves;
};

using PlumeAnalyticsFacade = AdsTest;

TEST_F(PlumeAnalyticsFacade, EveryVendorStaysDisabledWithoutAnImplementation) {
    for (AnalyticsVendor vendor : {AnalyticsVendor::None, AnalyticsVendor::TalkingData, AnalyticsVendor::Umeng,
                                   AnalyticsVendor::DataRangers}) {
        SCOPED_TRACE(static_cast<int>(vendor));
        PlumeAnalytics::ResetForTests();
        AnalyticsConfig config;
        config.vender = vendor;
        PlumeAnalytics::Init(config);
        EXPECT_FALSE(PlumeAnalytics::IsInited());
        EXPECT_FALSE(PlumeAnalytics::IsEnabled());
        EXPECT_FALSE(PlumeMob::IsAnalyticsEnabled());
        // With no vendor these calls have no result to compare. The check is that they return
        // without throwing while analytics is disabled.
        PlumeMob::TrackCustomEvent("id", "info");
        PlumeMob::OnGameStarted("1");
        PlumeMob::OnGameFinished("1");
        PlumeMob::OnGameFailed("1", "fell");
    }
    // A missing configuration is an error, unlike one whose vendor is None.
    EXPECT_THROW(PlumeAnalytics::Init(std::nullopt), PlumeMobException);
}

TEST_F(PlumeAnalyticsFacade, EachStartCountsOneLaunchAndSavesAtOnce) {
    int saves = 0;
    Prefs::Install(std::make_unique<SaveCountingStore>(&saves));
    EXPECT_EQ(PlumeAnalytics::GetAppLaunchCount(), 0);
    PlumeAnalytics::OnAppStarted();
    EXPECT_EQ(PlumeAnalytics::GetAppLaunchCount(), 1);
    EXPECT_EQ(saves, 1);
    PlumeAnalytics::OnAppStarted();
    // Read by its literal key: a renamed key would lose the count on installed games, and this
    // line would fail.
    EXPECT_EQ(Prefs::GetInt("PlumeMob_AppLaunchCount"), 2);
    EXPECT_EQ(saves, 2);
}

TEST_F(PlumeAnalyticsFacade, ADamagedCounterStartsAgainInsteadOfWrapping) {
    // A stored -5 counts as no launches, so the next start gives 1 and not -4. INT32_MAX stays as
    // it is, since adding one would overflow.
    for (auto [stored, expected] : {std::pair{-5, 1}, std::pair{INT32_MAX, INT32_MAX}}) {
        Prefs::SetInt(PlumeAnalytics::PREFS_LAUNCH_COUNT, stored);
        PlumeAnalytics::OnAppStarted();
        EXPECT_EQ(PlumeAnalytics::GetAppLaunchCount(), expected) << stored;
    }
}

} // namespace
} // namespace ads_test

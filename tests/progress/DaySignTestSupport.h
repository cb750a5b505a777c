// Set-up for the sign-in suites: the screens scene with the main canvas, a fresh
// data folder with an empty inventory, a memory preference store, the device
// clock under the test's hand (no time service is set, so the clock decides),
// and an ads SDK over a stand-in network with a rewarded video loaded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/AdvertisingAndAnalytics.h"
#include "game/ads/INativeAds.h"
#include "game/ads/NativeAdsFactory.h"
#include "game/ads/PlumeMob.h"
#include "game/ads/PlumeSettings.h"
#include "game/content/equipment/EquipPictures.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/progress/GetTimeFromNetwork.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/progress/UIDaySign.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/screens/ScreensTestSupport.h"

namespace game {
// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// DateTime. Failed comparisons then print a readable date.
inline void PrintTo(const DateTime& d, std::ostream* out) { *out << d.ToString(); }
} // namespace game

namespace day_sign_test {

using namespace engine;
using game::DateTime;
using game::PlayerData;
using game::UIDaySign;

// The ad network as far as a rewarded video needs it; the test plays its answers.
class VideoNetwork final : public Plume::Mob::Internal::Ads::INativeAds {
public:
    // Counts the videos asked for. Showing one plays nothing; the test raises the events that a
    // real network would send.
    int shows = 0;
    void Init(const Plume::Mob::Internal::Ads::AdSlots&) override {}
    std::string GetProviderName() override { return "TouTiao"; }
    bool ShouldEnableAutoLoad() override { return true; }
    void LoadRewardedVideoAd(const std::string&) override {}
    void ShowRewardedVideoAd(const std::string&) override { ++shows; }
    void LoadInterstitialAd(const std::string&) override {}
    void ShowInterstitialAd() override {}
    void LoadFullscreenVideoAd(const std::string&) override {}
    void ShowFullscreenVideoAd() override {}
    void DisplayBannerAd(const std::string&, Plume::Mob::Internal::Ads::BannerAdPosition) override {}
    void RemoveBannerAd() override {}
    void ShowSplashAd(const std::string&) override {}
};

// SetUp prepares the services, stores, templates and ads, and the test then drives the days: Store
// sets the saved progress, Launch picks the date, Open brings up the screen and FinishVideo
// answers a video. Much of this is process-wide state, which TearDown clears again.
class DaySignScene : public screens_test::ScreensScene {
protected:
    platform_test::TempDir dir;
    // Not owned: it points into the services handed to App in SetUp and is good only while they
    // stay installed.
    FakeAppServices* app = nullptr;
    std::shared_ptr<VideoNetwork> network = std::make_shared<VideoNetwork>();
    // The clock callback reads this at every call, so a new value moves the device time at once.
    DateTime deviceTime;
    // Off for suites that bring their own main canvas (the menu).
    bool withMainCanvas = true;

    void SetUp() override {
        ScreensScene::SetUp();
        auto services = std::make_unique<FakeAppServices>();
        services->dataPath = dir.Path();
        services->screenWidth = 1080;
        services->screenHeight = 1920;
        // Taken before the move on the next line, which leaves `services` null.
        app = services.get();
        App::Install(std::move(services));
        App::SetScreenSize(1080, 1920);
        Prefs::Install(nullptr);
        PlayerData::ResetCache();
        UIDaySign::ResetForTests();
        game::GetTimeFromNetwork::DeviceClock = [this] { return deviceTime; };
        // The data folder is installed by now, and the empty inventory must be in it before
        // Initialize runs.
        platform_test::WriteFile(dir / "equipData.json", R"({"gameData":[]})");
        game::ReadWriteEquipsData::Initialize();
        game::RegisterEquipPictures();
        game::RegisterProgressPictures();
        game::RegisterProgressUiTypes();
        Resources::Register<AudioClip>("AudioClips/adddaysignreward",
                                       std::make_shared<AudioClip>("adddaysignreward", std::vector<float>(441, 0.1f)));
        UiTemplates::RegisterAll();
        // The flag is read only here, so a derived fixture has to clear it before it calls this
        // SetUp.
        if (withMainCanvas) MakeMainCanvas();
        StartAdsWithAVideo();
    }
    void TearDown() override {
        // The scene goes first, while the clock, the inventory and the ads its objects may use are
        // still in place.
        ScreensScene::TearDown();
        ::PlumeMob::ResetForTests();
        Resources::Register<Plume::Mob::PlumeMobLoader>(Plume::Mob::PlumeMobLoader::DEFAULT_ASSET_NAME, nullptr);
        // The callback captured this fixture; left in place, it would be called on a destroyed
        // object by the next suite that asks for the time.
        game::GetTimeFromNetwork::DeviceClock = nullptr;
        UIDaySign::ResetForTests();
        game::ReadWriteEquipsData::Equips.clear();
        game::ReadWriteEquipsData::FilePath.clear();
        PlayerData::ResetCache();
    }

    void StartAdsWithAVideo() {
        using namespace Plume::Mob;
        ::PlumeMob::ResetForTests();
        // Every request gets the fixture's one network object, so its `shows` counter covers the
        // whole test. This has to be set before InitAdvertising starts the ads.
        Internal::Ads::NativeAdsFactory::Set([this] { return network; });
        auto settings = std::make_shared<PlumeSettings>();
        Internal::Ads::AdSlots slots;
        slots.Provider = Internal::Ads::ProviderType::TouTiao;
        slots.AdsAppId = "5000001";
        slots.RewardVideoAdIds = {"rv0"};
        settings->AndroidAdSlots = slots;
        settings->AndroidAnalytics = Internal::Analytics::AnalyticsConfig{};
        Resources::Register<PlumeMobLoader>(PlumeMobLoader::DEFAULT_ASSET_NAME, std::make_shared<PlumeMobLoader>(settings));
        game::AdvertisingAndAnalytics::InitAdvertising();
        // The id must be the one listed in RewardVideoAdIds above, as the event is what reports
        // that slot's video as loaded.
        Internal::Ads::AdsEvents::RaiseRewardedVideoLoadedEvent("rv0");
    }
    // The network's answers to the video on screen, then the next video loads.
    void FinishVideo(bool rewarded) {
        using Plume::Mob::Internal::Ads::AdsEvents;
        Frame();
        // The reward comes before the close, and a video broken off early is a close alone. The
        // frames before and after let the game deal with the request and then with the answers.
        if (rewarded) AdsEvents::RaiseRewardedVideoGotRewardEvent("rv0");
        AdsEvents::RaiseRewardedVideoClosedEvent("rv0");
        Frame();
        AdsEvents::RaiseRewardedVideoLoadedEvent("rv0");
    }

    // A new launch of the game on the device clock's `date` (the start hook's query).
    void Launch(DateTime date) {
        UIDaySign::ResetForTests();
        deviceTime = date;
        // This asks for the time, so the date is set before it; the frames that follow let the
        // answer arrive before the test goes on.
        UIDaySign::InitTime();
        for (int i = 0; i < 3; ++i) Frame();
    }
    GameObject* Open() {
        GameObject* screen = game::DialogAlert::GetCustomUI("UIDaySign");
        // The failure is recorded but does not stop the test, so a caller can still get null back.
        EXPECT_NE(screen, nullptr);
        Frame();
        return screen;
    }
    static void Store(int lastDay, int index, bool equipsToGive) {
        Prefs::SetInt(UIDaySign::UIDAYSIGN_LAST_DAY_FLAG, lastDay);
        Prefs::SetInt(UIDaySign::UIDAYSIGN_REWARD_INDEX, index);
        // The flag is stored the other way round: 0 while there is equipment to give, 1 when there
        // is none.
        Prefs::SetInt(UIDaySign::UIDAYSIGN_REWARD_EQUIPS_KEY, equipsToGive ? 0 : 1);
    }
    // PlayerData is moved by a difference: holding 30 and wanting 10, it is changed by -20.
    static void SetDiamonds(int count) { PlayerData::ChangeDiamondCount(count - PlayerData::DiamondCount()); }

    // How many step overlays show, and whether they are the first ones.
    static int ClaimedShown(GameObject& screen) {
        int count = 0;
        for (int n = 1; n <= 7; ++n) {
            GameObject* overlay = Node(screen, "Panel/Day" + std::to_string(n) + "/Claimed");
            EXPECT_NE(overlay, nullptr);
            if (overlay && overlay->ActiveInHierarchy()) {
                // The overlays must form an unbroken run from day 1. With days 1, 2 and 4 showing,
                // day 4 finds a count of 2 where 3 is expected, and the check fails.
                EXPECT_EQ(count, n - 1) << "overlay " << n << " shows after a gap";
                ++count;
            }
        }
        return count;
    }
    // A missing panel reads as not shown, so a false here does not prove that the node exists.
    static bool PanelShown(GameObject& screen) {
        GameObject* panel = Node(screen, "Panel/RewardButtonUI");
        return panel && panel->ActiveInHierarchy();
    }
    // The topmost open pop-up of the template, or null.
    static GameObject* Topmost(const std::string& templateName) {
        RectTransform* layer = game::DialogAlert::RectMessage();
        if (!layer) return nullptr;
        const auto& children = layer->GetTransform().Children();
        // Later siblings are drawn over earlier ones, so walking backwards meets the topmost
        // first. Pop-ups already marked for destruction are passed over.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->GetGameObject().Name() == templateName && !(*it)->GetGameObject().DestroyRequested())
                return &(*it)->GetGameObject();
        return nullptr;
    }
    static std::string Caption(GameObject& popup) {
        GameObject* name = Node(popup, "Panel/Name");
        return name && name->GetComponent<Text>() ? name->GetComponent<Text>()->text : "<no caption>";
    }
    // Closes every reward pop-up the claims opened.
    void CloseRewards() {
        for (const char* popup : {"UIAlertTexture", "UIAlertTextureEquip"})
            while (GameObject* open = Topmost(popup)) {
                // Topmost skips a marked pop-up, so each pass finds the next one below and the
                // loop comes to an end.
                Destroy(open);
                Frame();
            }
    }
};

} // namespace day_sign_test

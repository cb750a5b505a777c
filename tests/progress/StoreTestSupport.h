// Shared set-up for the store suites: the headless screens scene (main canvas,
// taps on named nodes) with a fresh data folder holding a small inventory, the
// store, widget and equipment pictures and types, chosen counters, and an ads
// SDK over a recording network whose rewarded video the test loads and answers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/content/equipment/EquipPictures.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/progress/CryptoPrefs.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/progress/UIStore.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/equipment/EquipTestSupport.h"
#include "tests/screens/ScreensTestSupport.h"

namespace store_test {

using namespace engine;
using game::PlayerData;
using game::ReadWriteEquipsData;
using game::UIStore;

class StoreScene : public screens_test::ScreensScene {
protected:
    platform_test::TempDir dir;
    std::shared_ptr<ads_test::RecordingNativeAds> native = std::make_shared<ads_test::RecordingNativeAds>();

    void SetUp() override {
        ScreensScene::SetUp();
        auto services = std::make_unique<FakeAppServices>();
        services->dataPath = dir.Path();
        services->screenWidth = 1080;
        services->screenHeight = 1920;
        App::Install(std::move(services));
        App::SetScreenSize(1080, 1920);
        Prefs::Install(nullptr);
        PlayerData::ResetCache();
        game::ResetEquipProblemReports();
        PlumeMob::ResetForTests();
        game::RegisterEquipPictures();
        game::RegisterProgressPictures();
        game::RegisterProgressUiTypes();
        Resources::Register<AudioClip>("AudioClips/adddaysignreward",
                                       std::make_shared<AudioClip>("adddaysignreward", std::vector<float>(441, 0.1f)));
        UiTemplates::RegisterAll(); // again, now that the store's types are known
        MakeMainCanvas();
        WriteInventory({equip_test::Item(0), equip_test::Item(1, game::EquipType::MotorcycleBody, 1),
                        equip_test::Item(2, game::EquipType::MotorcycleWheel, 2)});
    }
    void TearDown() override {
        ScreensScene::TearDown();
        PlumeMob::ResetForTests();
        ReadWriteEquipsData::Equips.clear();
        ReadWriteEquipsData::FilePath.clear();
        PlayerData::ResetCache();
    }

    std::string InventoryPath() const { return (dir / "equipData.json").string(); }
    std::string FileText() const { return Files::ReadAll(InventoryPath()).value_or("<missing>"); }
    void WriteInventory(const std::vector<game::Equip>& items) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const game::Equip& e : items) array.push_back(e.ToJson());
        ASSERT_TRUE(Files::WriteAtomic(InventoryPath(), DumpJson(nlohmann::ordered_json{{"gameData", array}})));
        ReadWriteEquipsData::Initialize();
    }
    static size_t LiveItems() { return ReadWriteEquipsData::GetEquipsDataCopy().size(); }

    static void SetCounters(int level, int gold, int diamond) {
        game::CryptoPrefs::SetInt(PlayerData::GAME_LEVEL, level);
        game::CryptoPrefs::SetInt(PlayerData::GOLD_COUNT, gold);
        game::CryptoPrefs::SetInt(PlayerData::DIAMOND_COUNT, diamond);
        PlayerData::ResetCache();
    }

    // The ads SDK started over the recording network, with rewarded slot 0 loaded.
    void LoadRewardedVideo() {
        Plume::Mob::Internal::Ads::NativeAdsFactory::Set(
            [this] { return std::static_pointer_cast<Plume::Mob::Internal::Ads::INativeAds>(native); });
        Plume::Mob::Internal::Ads::AdSlots slots = ads_test::Slots({"rv0"});
        slots.UseConfigOnServer = false;
        Plume::Mob::PlumeAds::Init(slots, nullptr);
        Plume::Mob::Internal::Ads::AdsEvents::RaiseRewardedVideoLoadedEvent("rv0");
    }

    // Opens the store through the dialog layer, as the menu's button does, and shows it.
    GameObject* OpenStore() {
        GameObject* store = game::DialogAlert::GetCustomUI(UIStore::kTemplate);
        EXPECT_NE(store, nullptr);
        Frame();
        return store;
    }

    static std::string TextAt(GameObject& root, const std::string& path) {
        GameObject* node = Node(root, path);
        Text* text = node ? node->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
    static std::shared_ptr<Texture> PictureAt(GameObject& root, const std::string& path) {
        GameObject* node = Node(root, path);
        RawImage* image = node ? node->GetComponent<RawImage>() : nullptr;
        return image ? image->texture : nullptr;
    }
    // The live instances of a template in the message layer, bottom first.
    static std::vector<GameObject*> Open(const std::string& templateName) {
        std::vector<GameObject*> found;
        RectTransform* layer = game::DialogAlert::RectMessage();
        if (!layer) return found;
        for (Transform* child : layer->GetTransform().Children())
            if (child->GetGameObject().Name() == templateName && !child->GetGameObject().DestroyRequested())
                found.push_back(&child->GetGameObject());
        return found;
    }
    // Closes everything in the message layer (the store, results, toasts) between cases.
    void ClearLayer() {
        if (RectTransform* layer = game::DialogAlert::RectMessage())
            for (Transform* child : layer->GetTransform().Children()) Destroy(&child->GetGameObject());
        Frame();
    }
    // The texts of the toasts on screen, bottom first.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (GameObject* toast : Open(game::DialogAlert::kToastTemplate)) texts.push_back(TextAt(*toast, "Back/Content"));
        return texts;
    }
};

} // namespace store_test

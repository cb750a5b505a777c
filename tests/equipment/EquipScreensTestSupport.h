// Shared set-up for the equipment and synthesis screen suites: the headless
// screens scene (a main canvas, taps on named nodes), a fresh data folder with
// its own inventory file and preference store, the equipment pictures and
// screen types, and helpers to lay out an inventory and open a screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "game/content/equipment/EquipPictures.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipShow.h"
#include "game/equipment/EquipmentUiTypes.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquips.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "game/content/progress/ProgressPictures.h"
#include "tests/equipment/EquipTestSupport.h"
#include "tests/screens/ScreensTestSupport.h"

namespace equip_screens_test {

using namespace engine;
using equip_test::Item;
using game::EquipData;
using game::EquipLevelType;
using game::EquipType;
using game::ReadWriteEquipsData;
using game::UIEquips;

inline constexpr EquipType kBody = EquipType::MotorcycleBody;
inline constexpr EquipType kWheel = EquipType::MotorcycleWheel;

class EquipScreensScene : public screens_test::ScreensScene {
protected:
    platform_test::TempDir dir;
    FakeAppServices* app = nullptr;

    // Screen shape for PackLineCount; set before SetUp runs (or call SetScreen).
    int screenWidth = 1080, screenHeight = 1920;

    void SetUp() override {
        ScreensScene::SetUp();
        SetScreen(screenWidth, screenHeight);
        Prefs::Install(nullptr);
        Haptics::Install(nullptr);
        game::PlayerData::ResetCache();
        game::ResetEquipProblemReports();
        ReadWriteEquipsData::Equips.clear();
        ReadWriteEquipsData::FilePath.clear();
        game::RegisterEquipPictures();
        game::RegisterProgressPictures();
        game::RegisterProgressUiTypes();
        game::RegisterEquipmentUiTypes();
        game::RegisterToolkitUiTypes();
        for (const char* clip : {"upgradelevel", "adddaysignreward"})
            Resources::Register<AudioClip>(std::string("AudioClips/") + clip,
                                           std::make_shared<AudioClip>(clip, std::vector<float>(441, 0.1f)));
        UiTemplates::RegisterAll();
        MakeMainCanvas();
    }
    void TearDown() override {
        ScreensScene::TearDown();
        UIEquips::packLineCount = -1;
        ReadWriteEquipsData::Equips.clear();
        ReadWriteEquipsData::FilePath.clear();
        game::PlayerData::ResetCache();
        Haptics::Install(nullptr);
    }

    void SetScreen(int width, int height) {
        auto services = std::make_unique<FakeAppServices>();
        services->dataPath = dir.Path();
        services->screenWidth = width;
        services->screenHeight = height;
        app = services.get();
        App::Install(std::move(services));
        App::SetScreenSize(width, height);
        UIEquips::packLineCount = -1;
    }

    std::string InventoryPath() const { return (dir / "equipData.json").string(); }

    // Writes the inventory file and loads it as the game does at start.
    void WriteInventory(const std::vector<game::Equip>& items) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const game::Equip& e : items) array.push_back(e.ToJson());
        ASSERT_TRUE(Files::WriteAtomic(InventoryPath(), DumpJson(nlohmann::ordered_json{{"gameData", array}})));
        ReadWriteEquipsData::Initialize();
    }
    // Equips back wheel, body and front wheel by id (-1 leaves the slot pointing nowhere).
    static void Equip3(int back, int body, int front) {
        EquipData::SetEquip(0, back);
        EquipData::SetEquip(1, body);
        EquipData::SetEquip(2, front);
    }
    static void SetGold(int gold) { game::PlayerData::ChangeGoldCount(gold - game::PlayerData::GoldCount()); }

    std::string FileText() const { return Files::ReadAll(InventoryPath()).value_or("<missing>"); }

    // Opens a template through the dialog layer and runs a frame so it is shown.
    GameObject* Open(const std::string& templateName) {
        GameObject* screen = game::DialogAlert::GetCustomUI(templateName);
        EXPECT_NE(screen, nullptr) << templateName;
        Frame();
        return screen;
    }
    // The topmost open instance of a template in the message layer, or null.
    static GameObject* Topmost(const std::string& templateName) {
        Transform* layer = game::DialogAlert::RectMessage() ? &game::DialogAlert::RectMessage()->GetTransform() : nullptr;
        if (!layer) return nullptr;
        const auto& children = layer->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->GetGameObject().Name() == templateName && !(*it)->GetGameObject().DestroyRequested() &&
                (*it)->GetGameObject().ActiveSelf())
                return &(*it)->GetGameObject();
        return nullptr;
    }
};

} // namespace equip_screens_test

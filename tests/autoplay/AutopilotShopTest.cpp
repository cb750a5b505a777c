// The autopilot's shop visit between races, over the real menu and race scenes:
// back to the menu, the equipment screen, the body's detail, upgrades while they
// are offered, both screens closed, the next race. The equipment screens here are
// stand-ins carrying the node names the autopilot looks for; a missing screen or
// node must cost the visit, never the run.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/audio/SoundEmitter.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/content/dialogs/DialogPictures.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/content/land/LandContent.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/equipment/EquipData.h"
#include "game/equipment/EquipmentUiTypes.h"
#include "game/equipment/ReadWriteEquipsData.h"
#include "game/equipment/UIEquips.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/race/GameCentral.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/RaceScene.h"
#include "game/screens/DialogAlert.h"
#include "game/screens/ScreenTypes.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "tests/scenes/WholeGameSupport.h"

namespace {

using namespace engine;
using game::GameCentral;

// Frame step in game seconds. RunUntil divides its budget by it, so 240 seconds come to about
// 14400 frames.
constexpr float kDt = 1.0f / 60;
constexpr int kUpgradeCost = 30;

struct ShopCase {
    const char* name;
    bool screen = true, slot = true, upgradeButton = true;
    const char* missing = nullptr; // the node the autopilot reports, or none for a full visit
    bool shipped = false;          // the shipped equipment screens over a real inventory, no stand-ins
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is shown by its
// name instead of as raw bytes.
void PrintTo(const ShopCase& c, std::ostream* out) { *out << c.name; }

class AutopilotShop : public ::testing::TestWithParam<ShopCase> {
protected:
    Runtime rt;
    int menuLoads = 0, detailsOpened = 0, upgrades = 0, modelsRaised = 0;
    // -1 means the moment was not reached, which keeps it apart from a real balance of 0 gold.
    int goldAtSlotTap = -1, goldAtClose = -1;
    // Kept as a member because the raises it counts come while the test body runs, long after
    // SetUp has returned.
    Subscription modelsWatch;

    void SetUp() override {
        whole_game_test::InstallFreshApp(1080, 1920);
        whole_game_test::RegisterGame(rt, std::make_shared<InputSystem>());
        RegisterStandIns(GetParam());
        // The menu builder is wrapped to count loads, so a return from the race can be told from
        // the first load.
        whole_game_test::RegisterScenes(rt, [this] {
            ++menuLoads;
            game::BuildMenuScene();
        });
        modelsWatch = game::UIEquips::ActionUpdateEquipsModels.Subscribe([this] { ++modelsRaised; });
        // A fixed seed makes the random draws the same from one run to the next.
        Random::Seed(20261225);
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so rt and the counters that the
        // registered callbacks point at still exist here.
        whole_game_test::ClearGame(rt);
    }

    // Makes a panel that covers its parent. The two screen roots pass a null parent; the "Bike"
    // panel passes the screen.
    static RectTransform* Panel(const std::string& name, Transform* parent) {
        RectTransform* rect = RectTransform::Create(name, parent);
        // Anchors at opposite corners with a zero size delta make the rect exactly as large as its
        // parent.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        rect->GetGameObject().AddComponent<UiImage>(); // takes the taps that miss its buttons
        return rect;
    }
    // Makes a centred 300 by 120 button, moved vertically by y. Buttons that share a screen need
    // offsets more than 120 apart, or one would cover the other. An empty click is allowed for a
    // caller that adds its handler afterwards.
    static Button* StandInButton(RectTransform& parent, const std::string& name, float y, std::function<void()> click) {
        RectTransform* rect = RectTransform::Create(name, &parent.GetTransform());
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({300, 120});
        rect->SetAnchoredPosition({0, y});
        rect->GetGameObject().AddComponent<UiImage>();
        auto* button = rect->GetGameObject().AddComponent<Button>();
        // An empty std::function throws when called, so it must not get into the click list.
        if (click) button->onClick.Add(std::move(click));
        return button;
    }

    // The equipment screen with the body slot two levels down, and the detail
    // whose upgrade spends kUpgradeCost gold and is offered while the gold lasts.
    void RegisterStandIns(const ShopCase& c) {
        // Registers no prefab, so the game's own templates stay in place; these screens need their
        // UI types and the equipment data set up instead.
        if (c.shipped) {
            game::RegisterEquipmentUiTypes();
            game::ReadWriteEquipsData::Initialize();
            return;
        }
        if (!c.screen) {
            // Over the shipped template of that name: a build without the screen.
            Resources::RegisterPrefab("UIEquips", []() -> GameObject* { return nullptr; });
            return;
        }
        // The case is captured by value because the factory runs when the screen is opened, after
        // this function has returned.
        Resources::RegisterPrefab("UIEquips", [this, c] {
            RectTransform* screen = Panel("UIEquips", nullptr);
            // Without the slot the "Bike" panel is left out as well, and the autopilot is still
            // expected to name "SlotBody" as the missing node.
            if (c.slot) {
                RectTransform* bike = Panel("Bike", &screen->GetTransform());
                StandInButton(*bike, "SlotBody", 300, [this] {
                    // Read before the detail opens, so before any upgrade spends gold. The test
                    // derives the expected number of upgrades from this balance.
                    goldAtSlotTap = game::PlayerData::GoldCount();
                    game::DialogAlert::AddCustomUI("UIEquipsEntityInfo");
                });
            }
            GameObject* root = &screen->GetGameObject();
            StandInButton(*screen, "CloseButton", -600, [this, root] {
                // Gold is noted at closing time, after the last upgrade, and is later compared
                // with the second race's line.
                goldAtClose = game::PlayerData::GoldCount();
                Destroy(root);
                game::UIEquips::ActionUpdateEquipsModels.Raise();
            });
            return root;
        });
        Resources::RegisterPrefab("UIEquipsEntityInfo", [this, c] {
            RectTransform* detail = Panel("UIEquipsEntityInfo", nullptr);
            ++detailsOpened;
            if (c.upgradeButton) {
                // Created without a handler, since the handler has to capture the button pointer
                // that this call returns.
                Button* upgrade = StandInButton(*detail, "UpgradeButton", 0, nullptr);
                // Also needed before the first tap: with less than kUpgradeCost gold the button
                // must start out disabled.
                upgrade->SetInteractable(game::PlayerData::GoldCount() >= kUpgradeCost);
                upgrade->onClick.Add([this, upgrade] {
                    game::PlayerData::ChangeGoldCount(-kUpgradeCost);
                    ++upgrades;
                    // Checked again after the gold has been taken. From 70 gold the first tap
                    // leaves 40 and the button stays on; the second leaves 10 and turns it off,
                    // which is the autopilot's sign to stop.
                    upgrade->SetInteractable(game::PlayerData::GoldCount() >= kUpgradeCost);
                });
            }
            GameObject* root = &detail->GetGameObject();
            // Closes the detail alone; the equipment screen has its own close button, and the
            // visit has to use both.
            StandInButton(*detail, "CloseButton", -400, [root] { Destroy(root); });
            return root;
        });
    }

    // Steps the game until done() holds or the budget of game seconds, not wall time, is used up.
    // The condition is tested before each frame and once more after the last, so success on the
    // final frame still counts.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) {
            if (done()) return true;
            rt.Frame(kDt);
        }
        return done();
    }
};

TEST_P(AutopilotShop, VisitsTheEquipmentScreenBetweenRacesOrSkipsTheVisitAndRacesOn) {
    const ShopCase& c = GetParam();
    LogCapture log;
    rt.LoadScene(game::kMenuSceneIndex);
    GameObject* host = GameObject::Create("Autopilot");
    // The run moves from menu to race and back, and the autopilot has to outlive those scene
    // changes.
    host->MarkPersistent();
    auto* pilot = host->AddComponent<game::Autopilot>();
    pilot->races = 2;
    pilot->shop = true;
    std::vector<std::string> lines;
    pilot->output = [&lines](const std::string& line) { lines.push_back(line); };

    ASSERT_TRUE(RunUntil([] { return App::QuitRequested(); }, 240)) << "the run did not end";
    EXPECT_EQ(pilot->Records().size(), 2u);
    // One line for each of the two races, then the summary.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(menuLoads, 2) << "back to the menu once, between the two races";
    // A case with a missing node must still finish both races, as checked above; here it must also
    // have logged the node's name and bought nothing.
    if (c.missing) {
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("no \"") + c.missing + "\"")) << c.missing;
        EXPECT_EQ(upgrades, 0);
    } else {
        EXPECT_FALSE(log.Contains("Autopilot:"));
        EXPECT_EQ(detailsOpened, 1);
        // Guards the division below: -1 / 30 is 0 in integer arithmetic, so a slot that was not
        // tapped would otherwise agree with zero upgrades.
        ASSERT_GE(goldAtSlotTap, 0);
        // Integer division gives the number of whole upgrades the balance pays for: 100 gold gives
        // 3.
        EXPECT_EQ(upgrades, goldAtSlotTap / kUpgradeCost);
        EXPECT_GT(upgrades, 0) << "the first race pays for at least one upgrade";
        EXPECT_LT(goldAtClose, kUpgradeCost);
        EXPECT_EQ(modelsRaised, 1);
        // The second race's line shows what the visit left.
        EXPECT_NE(lines[1].find(" gold=" + std::to_string(goldAtClose)), std::string::npos) << lines[1];
    }
}

using ShippedShop = AutopilotShop;

// The visit through the game's own equipment screens: the equipped body is
// upgraded while the gold lasts, the file keeps it, and the next line shows it.
TEST_P(ShippedShop, UpgradesTheEquippedBodyWhileTheGoldLasts) {
    LogCapture log;
    rt.LoadScene(game::kMenuSceneIndex);
    GameObject* host = GameObject::Create("Autopilot");
    host->MarkPersistent();
    auto* pilot = host->AddComponent<game::Autopilot>();
    pilot->races = 2;
    pilot->shop = true;
    std::vector<std::string> lines;
    pilot->output = [&lines](const std::string& line) { lines.push_back(line); };
    int priceAtClose = -1;
    // Takes gold and the next level's price at the moment the event is raised. Declared after
    // priceAtClose, so it is destroyed before the variable it refers to.
    Subscription closeWatch = game::UIEquips::ActionUpdateEquipsModels.Subscribe([this, &priceAtClose] {
        goldAtClose = game::PlayerData::GoldCount();
        if (auto body = game::EquipData::EquipBody()) priceAtClose = game::PlayerData::UpgradeEquipGold(body->Level + 1);
    });

    ASSERT_TRUE(RunUntil([] { return App::QuitRequested(); }, 240)) << "the run did not end";
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(log.Contains("Autopilot:")) << "a shop step went missing";
    // Both values start at -1, so this also fails if the event was not raised.
    EXPECT_LT(goldAtClose, priceAtClose) << "the visit stopped while gold was left for another upgrade";
    EXPECT_EQ(modelsRaised, 1) << "the equipment screen closed once";
    const std::shared_ptr<game::Equip> body = game::EquipData::EquipBody();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->Level, 0) << "the first race pays for at least one upgrade";
    // Level counts from 0 while the report shows it from 1, so a body at Level 3 must appear as
    // "/L4".
    EXPECT_NE(lines[1].find("body:B" + std::to_string(body->Identify) + "/L" + std::to_string(body->Level + 1)),
              std::string::npos)
        << lines[1];
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedShop, ::testing::Values(ShopCase{"shipped", true, true, true, nullptr, true}),
                         [](const ::testing::TestParamInfo<ShopCase>& info) { return std::string(info.param.name); });

// Case names become part of the test names, where GoogleTest accepts letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, AutopilotShop,
    ::testing::Values(ShopCase{"full"}, ShopCase{"no_equipment_screen", false, true, true, "UIEquips"},
                      ShopCase{"no_body_slot", true, false, true, "SlotBody"},
                      ShopCase{"no_upgrade_button", true, true, false, "UpgradeButton"}),
    [](const ::testing::TestParamInfo<ShopCase>& info) { return std::string(info.param.name); });

} // namespace

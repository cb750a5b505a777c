/*
 * Exercises the gold, diamond and level counters as a player meets them: templates are placed on
 * the main canvas, changes in PlayerData reach their texts through its events, and the plus
 * buttons open reward offers. A test that needs certain balances stores them before it places a
 * widget, because the widget first shows what it finds when it starts. Rewards are tested by
 * tapping through an offer with no video loaded, and by calling the handlers for a finished video
 * directly.
 */
#include <functional>
#include <string>
#include <vector>

#include "../screens/ScreensTestSupport.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/PlumeMob.h"
#include "game/content/progress/ProgressPictures.h"
#include "game/progress/CryptoPrefs.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressUiTypes.h"
#include "game/progress/UIElementDiamond.h"
#include "game/progress/UIElementGold.h"
#include "game/progress/UIElementLevel.h"
#include "game/screens/DialogActionButton.h"

namespace progress_test {
namespace {

using namespace engine;
using game::CryptoPrefs;
using game::PlayerData;

// The menu as far as the widgets need it: the main canvas, the pop-up
// templates and the widget templates; a memory store with chosen balances; an
// ads SDK that never started, so no video is ever loaded.
class CurrencyWidgets : public screens_test::ScreensScene {
protected:
    Canvas* canvas = nullptr;

    void SetUp() override {
        ScreensScene::SetUp();
        // The ads state is shared by the whole process, so it is reset before a test, to forget
        // videos an earlier one loaded, and again after it.
        PlumeMob::ResetForTests();
        game::RegisterProgressUiTypes();
        game::RegisterProgressPictures();
        PlayerData::ResetCache();
        canvas = MakeMainCanvas();
    }
    void TearDown() override {
        ScreensScene::TearDown();
        PlumeMob::ResetForTests();
        PlayerData::ResetCache();
    }

    static void Store(int level, int gold, int diamond) {
        CryptoPrefs::SetInt(PlayerData::GAME_LEVEL, level);
        CryptoPrefs::SetInt(PlayerData::GOLD_COUNT, gold);
        CryptoPrefs::SetInt(PlayerData::DIAMOND_COUNT, diamond);
        // The writes above go past PlayerData, so its cached counters are dropped; otherwise a
        // widget could show the numbers of the previous case.
        PlayerData::ResetCache();
    }
    GameObject* Place(const std::string& widget) {
        GameObject* o = Resources::Instantiate(widget, &canvas->GetGameObject().GetTransform());
        // One frame lets the widget start, so it has subscribed to its event and written its text
        // before a test looks at it.
        Frame();
        return o;
    }
    // A marker text in place of a null makes a failed comparison say what was missing.
    static std::string Shown(GameObject& widget) {
        GameObject* count = Node(widget, "Count");
        return count && count->GetComponent<Text>() ? count->GetComponent<Text>()->text : "<no Count text>";
    }
    static std::string OfferAmount(const std::string& popup) {
        GameObject* o = GameObject::Find(popup);
        GameObject* amount = o ? Node(*o, "Panel/Amount") : nullptr;
        return amount ? amount->GetComponent<Text>()->text : "<no offer>";
    }
};

TEST_F(CurrencyWidgets, TemplatesLoadCleanlyWithPicturesAtTheirPaintedSize) {
    for (const char* name : {"UIElementGold", "UIElementDiamond", "UIElementLevel"}) {
        LogCapture log;
        GameObject* widget = Place(name);
        ASSERT_NE(widget, nullptr) << name;
        // A warning or an error logged while the template is built fails the test; only Info lines
        // pass.
        for (const auto& line : log.Lines())
            if (line.level != LogLevel::Info) ADD_FAILURE() << name << ": " << line.text;
        // The bounds are read straight away, so the layout is brought up to date by hand.
        UiSystem::LayoutAll();
        for (const char* node : {"Pill", "Icon"}) {
            GameObject* o = Node(*widget, node);
            ASSERT_NE(o, nullptr) << name << " " << node;
            auto* image = o->GetComponent<RawImage>();
            ASSERT_TRUE(image && image->texture) << name << " " << node;
            Rect shown = o->GetComponent<RectTransform>()->ScreenBounds();
            // Equal sizes mean one texture pixel for each screen pixel, so neither the template
            // nor the canvas stretches the picture.
            EXPECT_FLOAT_EQ(shown.width, static_cast<float>(image->texture->Width())) << name << " " << node;
            EXPECT_FLOAT_EQ(shown.height, static_cast<float>(image->texture->Height())) << name << " " << node;
        }
    }
}

TEST_F(CurrencyWidgets, WidgetsShowTheCountersAndFollowEveryChangeWithoutReopening) {
    struct Case {
        const char* widget;
        std::string first;
        std::function<void()> change;
        std::string after;
    };
    const std::vector<Case> cases{
        {"UIElementGold", "120", [] { PlayerData::ChangeGoldCount(-50); }, "70"},
        {"UIElementDiamond", "45", [] { PlayerData::ChangeDiamondCount(1000); }, "1045"},
        {"UIElementLevel", "1", [] { PlayerData::AddOneLevel(); }, "2"}, // fresh level 0 shows 1; a win shows 2
    };
    for (const Case& c : cases) {
        // Repeated for each case, because the one before has changed a counter.
        Store(0, 120, 45);
        GameObject* widget = Place(c.widget);
        ASSERT_NE(widget, nullptr) << c.widget;
        EXPECT_EQ(Shown(*widget), c.first) << c.widget;
        c.change();
        // No frame runs between the change and this check, so the text must be written during the
        // event call itself and not in a later update.
        EXPECT_EQ(Shown(*widget), c.after) << c.widget;
        Destroy(widget);
        Frame();
    }
}

TEST_F(CurrencyWidgets, ADestroyedWidgetLeavesTheCounterEvents) {
    // Counted against a starting number, so other listeners on these events do not upset the test.
    const size_t before = PlayerData::ActionGoldUpdate.Count() + PlayerData::ActionDiamongUpdate.Count() +
                          PlayerData::ActionLevelUpdate.Count();
    std::vector<GameObject*> widgets{Place("UIElementGold"), Place("UIElementDiamond"), Place("UIElementLevel")};
    EXPECT_EQ(PlayerData::ActionGoldUpdate.Count() + PlayerData::ActionDiamongUpdate.Count() +
                  PlayerData::ActionLevelUpdate.Count(),
              before + 3);
    for (GameObject* w : widgets) Destroy(w);
    // Destroy only asks for the destruction; the widgets leave their events when the frame carries
    // it out.
    Frame();
    EXPECT_EQ(PlayerData::ActionGoldUpdate.Count() + PlayerData::ActionDiamongUpdate.Count() +
                  PlayerData::ActionLevelUpdate.Count(),
              before);
    PlayerData::ChangeGoldCount(5); // nobody left to write to
    PlayerData::AddOneLevel();
}

TEST_F(CurrencyWidgets, EveryPressOfPlusOpensAnOfferOfThreeRaceRewards) {
    struct Case {
        const char* widget;
        const char* popup;
        int level;
        std::string amount;
    };
    // Gold is three times the race reward: 130 at level 2 gives 390, and 70 at level 0 gives 210.
    // The diamond offer is 30 at level 2 and still 30 at level 7.
    const std::vector<Case> cases{
        {"UIElementGold", "UIAlertRewardGold", 2, "390"},
        {"UIElementGold", "UIAlertRewardGold", 0, "210"},
        {"UIElementDiamond", "UIAlertRewardDiamong", 2, "30"},
        {"UIElementDiamond", "UIAlertRewardDiamong", 7, "30"},
    };
    // The amount written into each live offer, oldest first.
    auto offers = [](const std::string& popup) {
        std::vector<std::string> amounts;
        for (const auto& o : Runtime::Current()->Objects()) {
            // An object marked for destruction can still be listed until a frame has run, so it
            // must not count as an open offer.
            if (o->Name() != popup || o->DestroyRequested()) continue;
            GameObject* amount = Node(*o, "Panel/Amount");
            amounts.push_back(amount ? amount->GetComponent<Text>()->text : "<no amount>");
        }
        return amounts;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.widget) + " at level " + std::to_string(c.level));
        Store(c.level, 0, 0);
        GameObject* widget = Place(c.widget);
        TapNode(*widget, "PlusButton");
        EXPECT_EQ(offers(c.popup), std::vector<std::string>{c.amount});
        // The first offer covers the button, so the second press comes straight to the widget.
        if (auto* gold = widget->GetComponent<game::UIElementGold>()) gold->AddRewardAdvertising();
        // Each widget here carries one of the two components, so just one of these two calls opens
        // the second offer.
        if (auto* diamond = widget->GetComponent<game::UIElementDiamond>()) diamond->AddRewardAdvertising();
        Frame();
        EXPECT_EQ(offers(c.popup), (std::vector<std::string>{c.amount, c.amount})) << "two presses show two offers";
        // Successive cases share a pop-up name, so an offer left open would be counted in the next
        // case.
        for (const auto& o : Runtime::Current()->Objects())
            if (o->Name() == c.popup) Destroy(o.get());
        Destroy(widget);
        Frame();
    }
}

TEST_F(CurrencyWidgets, WatchingWithNoVideoLoadedGrantsNothing) {
    Store(1, 100, 10);
    for (const auto& [widget, popup] : std::vector<std::pair<std::string, std::string>>{
             {"UIElementGold", "UIAlertRewardGold"}, {"UIElementDiamond", "UIAlertRewardDiamong"}}) {
        GameObject* w = Place(widget);
        TapNode(*w, "PlusButton");
        GameObject* offer = GameObject::Find(popup);
        ASSERT_NE(offer, nullptr) << popup;
        TapNode(*offer, "Panel/WatchButton");
        Run(1);
        EXPECT_EQ(LiveObjectsNamed(popup), 0) << popup; // the template closes on its confirm button
        EXPECT_EQ(PlayerData::GoldCount(), 100);
        EXPECT_EQ(PlayerData::DiamondCount(), 10);
        // Stored balance and shown text are checked apart, so a widget that only painted a reward
        // would fail too.
        EXPECT_EQ(Shown(*w), widget == "UIElementGold" ? "100" : "10");
    }
    // Texts other than "click" (the close button's "CloseUI") never ask for a video either.
    game::UIElementGold::ActionButtonClick(game::DialogActionButton::kCloseText);
    // This text does ask for a video, but none is loaded, so this path must end without a payment
    // as well.
    game::UIElementDiamond::ActionButtonClick("click");
    Run(1);
    EXPECT_EQ(PlayerData::GoldCount(), 100);
    EXPECT_EQ(PlayerData::DiamondCount(), 10);
}

TEST_F(CurrencyWidgets, AFinishedVideoPaysTheRewardWorkedOutWhenItEnds) {
    struct Case {
        std::function<void(bool)> playOver;
        bool success;
        int gold, diamond;
    };
    // Level 1 when offered, level 2 (reward 130) by the time the video ends.
    const std::vector<Case> cases{
        {game::UIElementGold::RewardAdvertisingPlayOver, false, 500, 20},
        {game::UIElementGold::RewardAdvertisingPlayOver, true, 500 + 390, 20},
        {game::UIElementDiamond::RewardAdvertisingPlayOver, false, 500, 20},
        {game::UIElementDiamond::RewardAdvertisingPlayOver, true, 500, 20 + 30},
    };
    // Success adds three times 130, taking gold from 500 to 890, or 30 diamonds, taking them from
    // 20 to 50. Failure leaves both as they were.
    for (const Case& c : cases) {
        Store(1, 500, 20);
        GameObject* gold = Place("UIElementGold");
        GameObject* diamond = Place("UIElementDiamond");
        // The level rises from 1 to 2 only after the widgets are up, so a reward fixed at the
        // earlier level would give another sum than 890.
        PlayerData::AddOneLevel();
        Destroy(gold); // a video that ends after the widget has gone still pays
        Frame();
        // The handler is static and needs no widget. The diamond widget is still alive, so its
        // text must follow the payment through the event.
        c.playOver(c.success);
        EXPECT_EQ(PlayerData::GoldCount(), c.gold);
        EXPECT_EQ(PlayerData::DiamondCount(), c.diamond);
        EXPECT_EQ(Shown(*diamond), std::to_string(c.diamond));
        Destroy(diamond);
        Frame();
    }
}

TEST_F(CurrencyWidgets, AWidgetWithoutItsTextFieldUsesTheTextOnItsNodeOrWarns) {
    Store(4, 0, 0);
    GameObject* withText = &RectTransform::Create("LevelLabel", &canvas->GetGameObject().GetTransform())->GetGameObject();
    auto* text = withText->AddComponent<Text>();
    // The widget's text field is left unset on purpose, so it has to fall back on the Text beside
    // it on the same node.
    withText->AddComponent<game::UIElementLevel>();
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<game::UIElementGold>();
    // The components only look for their texts when the frame starts them, so the capture has to
    // be opened before it.
    LogCapture log;
    Frame();
    // The stored level counts from zero and the widget from one, so 4 is shown as 5.
    EXPECT_EQ(text->text, "5");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no TextGold"));
    PlayerData::ChangeGoldCount(3); // nothing to write to, nothing breaks
}

} // namespace
} // namespace progress_test

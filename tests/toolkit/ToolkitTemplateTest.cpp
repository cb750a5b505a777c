/*
 * Checks that UI templates written as JSON build working toolkit components, and that the
 * operations those components register can be called by name. The fixture registers the toolkit
 * types, then each test builds the same shop template and looks objects up by path from its root.
 * One test reads back the settings and runs frames to see them take effect; the other goes through
 * the type registry to invoke operations and then provokes a warning with a bad enumeration name.
 * Registration has to come before the first build, because a template names its component types
 * only as strings.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "engine/ui/UiTypeRegistry.h"
#include "game/toolkit/BScroll.h"
#include "game/toolkit/BSlider.h"
#include "game/toolkit/DestroyForTime.h"
#include "game/toolkit/FitScreen.h"
#include "game/toolkit/StartAlpha.h"
#include "game/toolkit/ToolkitUiTypes.h"
#include "game/toolkit/UITextWriter.h"
#include "tests/toolkit/ToolkitTestSupport.h"

using namespace engine;

namespace {

class BToolTemplates : public toolkit_test::ToolkitScene {
protected:
    // The base fixture comes first: it sets the 1080 x 1920 screen and the FitScreen defaults that
    // the expected positions and scales rest on.
    void SetUp() override {
        ToolkitScene::SetUp();
        game::RegisterToolkitUiTypes();
    }
};

// Neighbouring settings carry different numbers, such as colSpace 4, rowSpace 6 and pageSpace 12,
// so that two swapped fields would fail the test. References are paths from the template's root:
// "Bar/Fill" is the Fill child of Bar, although Slider sits beside Bar. Neither test presses Next;
// the second one calls the two operations it names through the registry instead.
const char* kShop = R"({
  "name": "Shop",
  "components": [ { "type": "Mask" } ],
  "children": [
    { "name": "Title",
      "components": [
        { "type": "Text", "text": "商店" },
        { "type": "FitScreen", "fitType": "UI", "positionY": "Top", "customPositionY": -0.1,
          "scaleX": "Auto", "scaleY": "Screen", "customScaleY": 0.25, "positionXScale": false },
        { "type": "UITextWriter" },
        { "type": "StartAlpha", "toAlpha": 0.25, "time": 0.1, "method": "BackEaseOut", "isRunAfterInit": true }
      ] },
    { "name": "Content",
      "components": [
        { "type": "BScroll", "scrollType": "Page", "itemSize": [80, 60], "colSpace": 4, "rowSpace": 6,
          "pageSpace": 12, "rowCount": 2, "colCount": 3, "pageCount": 4, "dragSpeed": 1.5,
          "touchLimitL": 0.1, "touchLimitR": 0.9, "touchLimitT": 0.8, "touchLimitB": 0.2 }
      ] },
    { "name": "Bar", "components": [ { "type": "Mask" } ],
      "children": [ { "name": "Fill" }, { "name": "Shadow" } ] },
    { "name": "Slider",
      "components": [ { "type": "BSlider", "fill": "Bar/Fill", "fillShadow": "Bar/Shadow",
                        "value0X": -50, "value1X": 150, "value": 0.5 } ] },
    { "name": "Spark", "components": [ { "type": "DestroyForTime", "time": 0.25 } ] },
    { "name": "Next", "components": [ { "type": "Button",
        "onClick": [ { "target": "Content", "component": "BScroll", "method": "NextPage" },
                     { "target": "Title", "component": "UITextWriter", "method": "SetTextNoWriting", "arg": "完" } ] } ] }
  ]
})";

TEST_F(BToolTemplates, EveryToolkitComponentTakesItsSettingsFromATemplate) {
    LogCapture log;
    GameObject* shop = UiTemplates::Build("Shop", UiJson::parse(kShop));
    ASSERT_NE(shop, nullptr);
    // Whatever was logged while building counts as a failure and is printed, so a setting that is
    // rejected with a message shows up here even if no later check reads it.
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;

    GameObject* title = &shop->GetTransform().Find("Title")->GetGameObject();
    auto* fit = title->GetComponent<game::FitScreen>();
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->type, game::FitScreen::Type::UI);
    // Top puts y at half of the 640 height, and customPositionY of -0.1 then takes off a tenth of
    // the whole height: 320 - 64 = 256.
    EXPECT_EQ(fit->positionY, game::FitScreen::PositionY::Top);
    EXPECT_FALSE(fit->positionXScale);
    EXPECT_EQ(fit->scaleY, game::FitScreen::Scale::Screen);
    // Fitted after the fields were set: the portrait interface is 360 x 640 units.
    EXPECT_NEAR(title->GetTransform().LocalPosition().y, 320 - 64, 1e-3);
    // scaleX is Auto, so x follows the factor worked out for y: customScaleY 0.25 x 640 / 100 =
    // 1.6.
    EXPECT_NEAR(title->GetTransform().LocalScale().x, 0.25f * 640 / 100, 1e-4);

    auto* alpha = title->GetComponent<game::StartAlpha>();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->method, game::BTween::EaseType::BackEaseOut);
    // The fade lasts 0.1 s, which is 6 frames, so 10 frames take it past its end, where the alpha
    // must rest exactly on toAlpha.
    Frames(10);
    EXPECT_FLOAT_EQ(title->GetComponent<Text>()->color.a, 0.25f) << "faded on creation";

    auto* scroll = shop->GetTransform().Find("Content")->GetGameObject().GetComponent<game::BScroll>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->type, game::BScroll::Type::Page);
    EXPECT_EQ(scroll->itemSize, (Vector2{80, 60}));
    EXPECT_EQ(scroll->colSpace, 4);
    EXPECT_EQ(scroll->rowSpace, 6);
    EXPECT_EQ(scroll->pageSpace, 12);
    EXPECT_EQ(scroll->rowCount, 2);
    EXPECT_EQ(scroll->colCount, 3);
    EXPECT_EQ(scroll->pageCount, 4);
    EXPECT_EQ(scroll->dragSpeed, 1.5f);
    EXPECT_EQ(scroll->touchLimitL, 0.1f);
    EXPECT_EQ(scroll->touchLimitR, 0.9f);
    EXPECT_EQ(scroll->touchLimitT, 0.8f);
    EXPECT_EQ(scroll->touchLimitB, 0.2f);

    auto* slider = shop->GetTransform().Find("Slider")->GetGameObject().GetComponent<game::BSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->fill.Get(), &shop->GetTransform().Find("Bar/Fill")->GetGameObject());
    EXPECT_EQ(slider->fillShadow.Get(), &shop->GetTransform().Find("Bar/Shadow")->GetGameObject());
    EXPECT_EQ(slider->value, 0.5f);
    // Setting the value places the fill on the line from value0X to value1X: -50 + 0.5 x 200 = 50.
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider->fill->GetTransform().LocalPosition().x, 50) << "the line came from the template's ends";

    // Spark lives for 0.25 s, or 15 frames. The 10 frames run for the fade leave it alive here,
    // and the 10 below bring the total to 20, past its end.
    EXPECT_EQ(shop->GetTransform().Find("Spark")->GetGameObject().GetComponent<game::DestroyForTime>()->time, 0.25f);
    Frames(10);
    EXPECT_EQ(shop->GetTransform().Find("Spark"), nullptr) << "gone after its time";
}

TEST_F(BToolTemplates, OperationsBindAndABadEnumerationNameWarns) {
    GameObject* shop = UiTemplates::Build("Shop", UiJson::parse(kShop));
    ASSERT_NE(shop, nullptr);
    auto* scroll = shop->GetTransform().Find("Content")->GetGameObject().GetComponent<game::BScroll>();
    const UiTypeInfo* info = UiTypeRegistry::Instance().Find("BScroll");
    ASSERT_NE(info, nullptr);
    info->operations.at("NextPage").invoke(*scroll, {});
    // An operation's argument travels as a UiArg. Index 3 is the last of the four pages, and being
    // set outright it does not depend on where NextPage had got to.
    info->operations.at("SetPageIndex").invoke(*scroll, UiArg(3));
    EXPECT_EQ(scroll->CurrentPageIndex(), 3);
    auto* writer = shop->GetTransform().Find("Title")->GetGameObject().GetComponent<game::UITextWriter>();
    UiTypeRegistry::Instance().Find("UITextWriter")->operations.at("SetTextNoWriting").invoke(*writer, UiArg("完"));
    EXPECT_EQ(shop->GetTransform().Find("Title")->GetGameObject().GetComponent<Text>()->text, "完");

    LogCapture log;
    // The warning must list the accepted names, so that whoever wrote the template can correct it
    // from the log alone.
    UiTemplates::Build("Bad", UiJson::parse(R"({ "name": "Bad",
        "components": [ { "type": "FitScreen", "positionX": "Middle" } ] })"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Middle\" is not one of None, Left, Center, Right"));
}

} // namespace

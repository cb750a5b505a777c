/*
 * Checks BSlider by the x positions of its fill and of the shadow bar that trails it. SetValue
 * clamps the value and moves the fill at once, while the shadow changes with the frames that
 * follow: it joins a grown fill immediately and approaches a reduced one at a fixed speed.
 * MakeSlider builds a new bar for each case and points the fixture's fill and shadow at it, so the
 * position helpers read the latest slider.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/BSlider.h"
#include "tests/toolkit/ToolkitTestSupport.h"

using namespace engine;
using game::BSlider;

namespace {

// A masked bar whose fill runs from x = value0X at 0 to x = value1X at 1, with a shadow bar.
class BSliderBar : public toolkit_test::ToolkitScene {
protected:
    GameObject* fill = nullptr;
    GameObject* shadow = nullptr;

    BSlider* MakeSlider(float value0X, float value1X, bool masked = true, bool withShadow = true) {
        RectTransform* bar = RectTransform::Create("Bar");
        if (masked) bar->GetGameObject().AddComponent<Mask>();
        fill = Make("Fill", {value0X, 7, 1}, &bar->GetTransform());
        shadow = withShadow ? Make("Shadow", {value0X, 7, 1}, &bar->GetTransform()) : nullptr;
        // The batch holds Awake back until it is destroyed on return, after the fields below have
        // been assigned. Without it the slider would wake with no fill.
        Runtime::AwakeBatch batch; // fields first, as a template sets them
        auto* slider = Make("Slider")->AddComponent<BSlider>();
        slider->fill = fill;
        slider->fillShadow = shadow;
        slider->value0X = value0X;
        slider->value1X = value1X;
        return slider;
    }
    float FillX() const { return fill->GetTransform().LocalPosition().x; }
    float ShadowX() const { return shadow->GetTransform().LocalPosition().x; }
};

TEST_F(BSliderBar, TheValueIsClampedAndTheFillSlidesAlongTheLineThroughBothEnds) {
    struct Case {
        float value0X, value1X, set, stored, x;
    };
    // The fill's x is value0X + (value1X - value0X) * value: -300 + 300 * 0.25 = -225, and 200 -
    // 300 * 0.5 = 50 for a bar that fills to the left. A set value of 1.5 is stored as 1.
    const Case cases[] = {
        {-300, 0, 0.25f, 0.25f, -225}, {-300, 0, 1.5f, 1, 0},   {-300, 0, -0.2f, 0, -300},
        {200, -100, 0.5f, 0.5f, 50},   {200, -100, 2, 1, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        BSlider* slider = MakeSlider(c.value0X, c.value1X);
        EXPECT_EQ(slider->IsLeftToRight(), c.value0X < c.value1X);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value, c.stored);
        EXPECT_FLOAT_EQ(FillX(), c.x);
        EXPECT_EQ(fill->GetTransform().LocalPosition().y, 7) << "y and z unchanged";
        EXPECT_EQ(fill->GetTransform().LocalPosition().z, 1);
    }
}

TEST_F(BSliderBar, GrowthShowsAtOnceAndADecreaseTrailsFor100Frames) {
    BSlider* slider = MakeSlider(-200, 0);
    Frame(); // the first frame lays the shadow on the fill
    slider->SetValue(1);
    Frame();
    EXPECT_EQ(ShadowX(), 0) << "the shadow takes the grown fill at once";

    slider->SetValue(0.5f);
    // The fill drops from 0 to -100, and that gap spread over 100 frames makes a speed of 1 a
    // frame. The speed then stays the same, so after 99 frames the shadow is at -99.
    EXPECT_FLOAT_EQ(slider->ShadowSpeed(), 1);
    Frame();
    EXPECT_FLOAT_EQ(ShadowX(), -1);
    Frames(98);
    EXPECT_FLOAT_EQ(ShadowX(), -99);
    Frame();
    EXPECT_NEAR(ShadowX(), -100, 1e-3) << "caught up after 100 frames";
}

TEST_F(BSliderBar, AShadowOnTheFillStepsDownOnceThenSnapsBack) {
    struct Case {
        float value0X, value1X, step;
    };
    for (const Case& c : {Case{-200, 0, -1}, Case{0, -200, 1}}) {
        SCOPED_TRACE(c.value0X);
        BSlider* slider = MakeSlider(c.value0X, c.value1X);
        Frame();
        slider->SetValue(0.5f); // 100 units from the shadow: a speed of 1
        // Moving the shadow by hand leaves the speed at 1, which sets up a shadow that has arrived
        // but still has a speed.
        shadow->GetTransform().SetLocalPosition(fill->GetTransform().LocalPosition());
        Frame();
        ASSERT_FLOAT_EQ(slider->ShadowSpeed(), 1);
        EXPECT_FLOAT_EQ(ShadowX(), FillX() + c.step) << "one step toward the low end";
        Frame();
        // One step toward the low end puts the shadow behind the fill, the same position as after
        // growth, so the next frame lays it back on.
        EXPECT_EQ(ShadowX(), FillX()) << "then back on the fill";
        Frame();
        EXPECT_FLOAT_EQ(ShadowX(), FillX() + c.step) << "and so on, while the speed is not 0";
    }
}

TEST_F(BSliderBar, InitShadowWithAnimationOnlyCatchesUpOnTheGrowingSide) {
    BSlider* slider = MakeSlider(-200, 0);
    Frame();
    slider->SetValue(0.5f);
    // The bar fills to the right, so a larger x is ahead. InitShadow acts without a frame in
    // between: with animation it leaves a shadow that is ahead to trail and moves one that is
    // behind.
    shadow->GetTransform().SetLocalPosition({-50, 7, 1}); // ahead of the fill at -100
    slider->InitShadow(true);
    EXPECT_EQ(ShadowX(), -50);
    shadow->GetTransform().SetLocalPosition({-150, 7, 1}); // behind it
    slider->InitShadow(true);
    EXPECT_EQ(ShadowX(), -100);
    shadow->GetTransform().SetLocalPosition({-50, 3, 3});
    slider->InitShadow(false);
    // Without animation the whole position is copied, so y and z return to 7 and 1 too.
    EXPECT_EQ(shadow->GetTransform().LocalPosition(), fill->GetTransform().LocalPosition());
}

TEST_F(BSliderBar, AnUnmaskedFillIsReportedAndStillWorks) {
    LogCapture log;
    BSlider* slider = MakeSlider(-100, 100, false, false);
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Fill的父级应该添加Mask"));
    slider->SetValue(1);
    EXPECT_EQ(FillX(), 100);
    // This slider has no shadow, so a frame after a change of value must also work with a null
    // fillShadow.
    Frame();

    // A second capture starts empty and so does not count the error reported above.
    LogCapture quiet;
    MakeSlider(-100, 100);
    Frame();
    EXPECT_EQ(quiet.Count(LogLevel::Error), 0u);
}

} // namespace

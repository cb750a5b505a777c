/*
 * Drives the small animated widgets with simulated time and compares what they do to their element
 * with expected timings and ranges. Each test puts an element on the main canvas, adds the widget
 * and its settings, then advances the scene with Frame or Run and reads scale, rotation, position,
 * colour or texture. Settings are written before the first frame, because several widgets record
 * their start state then. The last test builds the same widgets from a JSON template and checks
 * that the settings arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "game/screens/UIHideHint.h"
#include "game/screens/UIImageHorizontalMove.h"
#include "game/screens/UIImageShake.h"
#include "game/screens/UIImageWobble.h"
#include "game/screens/UILodaing.h"
#include "game/screens/UIPlayFrame.h"
#include "tests/screens/ScreensTestSupport.h"

namespace screens_test {
namespace {

using game::UIHideHint;
using game::UIImageHorizontalMove;
using game::UIImageShake;
using game::UIImageWobble;
using game::UILodaing;
using game::UIPlayFrame;

// Shared by all the suites below, which are aliases of it so that the tests group under the widget
// they cover. Base setup has to run before the canvas is made.
class WidgetFixture : public ScreensScene {
protected:
    void SetUp() override {
        ScreensScene::SetUp();
        canvas = MakeMainCanvas();
    }
    // A 200 x 100 element at the centre of the canvas.
    GameObject* Element(const std::string& name = "Element") {
        RectTransform* rect = RectTransform::Create(name, &canvas->GetTransform());
        rect->SetSizeDelta({200, 100});
        return &rect->GetGameObject();
    }
    // The parent for every Element(); set in SetUp, so it is not usable before that.
    Canvas* canvas = nullptr;
};

using UIImageShakePulse = WidgetFixture;
using UIImageWobbleMotion = WidgetFixture;
using UIImageHorizontalMovePatrol = WidgetFixture;
using UIHideHintLife = WidgetFixture;
using UILodaingFade = WidgetFixture;
using UIPlayFrameFrames = WidgetFixture;
using ScreenTypesInTemplates = WidgetFixture;

// The usual frame length, 20 frames per second. Several tolerances below are multiples of the
// distance covered in one such frame.
constexpr float kDt = 0.05f;

TEST_F(UIImageShakePulse, PulsesInEvenSecondsAndRestsInOddOnes) {
    GameObject* element = Element();
    element->AddComponent<UIImageShake>();
    struct Window {
        float from, to;
        bool pulses;
    };
    // The windows keep a frame away from the whole seconds.
    const Window windows[] = {{0.1f, 0.9f, true}, {1.1f, 1.9f, false}, {2.1f, 2.9f, true}, {3.1f, 3.9f, false}};
    // t is the simulated time already run, so each window first runs the gap: from 0.9 to 1.1 is
    // 0.2 s, then 0.8 s inside the window.
    float t = 0, maxDeviation = 0;
    for (const Window& w : windows) {
        Run(w.from - t, kDt);
        float before = element->GetTransform().LocalScale().x;
        Run(w.to - w.from, kDt);
        t = w.to;
        Vector3 after = element->GetTransform().LocalScale();
        // Compares the scale at the two ends of the window: it has to differ in an even second and
        // be identical in an odd one.
        EXPECT_EQ(after.x != before, w.pulses) << "between " << w.from << " and " << w.to << " s";
        EXPECT_EQ(after.x, after.y);
        EXPECT_EQ(after.x, after.z);
        maxDeviation = std::max(maxDeviation, std::fabs(after.x - 1));
    }
    // The deviation is sampled at the window ends. The pulse may reach 3 percent either way, plus
    // a little for float rounding.
    EXPECT_LE(maxDeviation, 0.03f + 1e-6f);
}

TEST_F(UIImageShakePulse, ChangeStateFalseFreezesTheScaleAndDisablingRestoresIt) {
    GameObject* element = Element();
    auto* shake = element->AddComponent<UIImageShake>();
    Run(0.3f, kDt);
    float pulsed = element->GetTransform().LocalScale().x;
    // The freeze check further down means something only if the scale has already left 1; a frozen
    // 1 would look the same as a reset.
    ASSERT_NE(pulsed, 1.0f);

    size_t sounds = Plays("BookState");
    // Stopping plays one sound and clears time and r, but leaves the scale where the pulse had it.
    // Only disabling the component brings the scale back to 1.
    shake->ChangeState(false);
    EXPECT_EQ(Plays("BookState"), sounds + 1);
    EXPECT_EQ(shake->time, 0);
    EXPECT_EQ(shake->r, 0);
    Run(0.5f, kDt);
    EXPECT_EQ(element->GetTransform().LocalScale().x, pulsed);

    shake->SetEnabled(false);
    EXPECT_EQ(element->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(shake->time, 0);

    // Switched back on, the clock starts over: the next frame is in an even second again.
    shake->SetEnabled(true);
    shake->ChangeState(true);
    // Counted from re-enabling, the readings fall at 1.2 s and 1.7 s, both in the resting second,
    // and at 2.2 s, in a pulsing one. A clock that had not started over would shift these.
    Run(1.2f, kDt); // rests through 1.0 .. 1.2
    float resting = element->GetTransform().LocalScale().x;
    Run(0.5f, kDt);
    EXPECT_EQ(element->GetTransform().LocalScale().x, resting);
    Run(0.5f, kDt);
    EXPECT_NE(element->GetTransform().LocalScale().x, resting);
}

// Angles about the view axis as signed degrees.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

TEST_F(UIImageWobbleMotion, SwingsAndBobsAsItsSettingsSay) {
    struct Case {
        bool isRotate, loop;
        float low, high; // expected extremes (degrees, or units from where it was shown)
    };
    const Case cases[] = {
        {true, true, -10, 10},
        {true, false, -10, 0},
        {false, true, -10, 10},
        {false, false, 0, 10},
    };
    for (const Case& c : cases) {
        GameObject* element = Element();
        auto* rect = element->GetComponent<RectTransform>();
        // Away from the origin on purpose: the bob has to be relative to where the element was
        // placed, not to zero.
        rect->SetAnchoredPosition({30, 40});
        auto* wobble = element->AddComponent<UIImageWobble>();
        wobble->MoveValue = 10;
        wobble->MoveTime = 1; // 20 per second
        wobble->IsRotate = c.isRotate;
        wobble->Loop = c.loop;
        Frame(kDt); // shown: remembers the placement
        // Starting the extremes inside out lets the first sample replace both.
        float low = 1e9f, high = -1e9f;
        // 200 frames of 0.05 s are 10 s, which at 20 per second is a path of 200, enough for
        // several full passes over the widest range of 20.
        for (int i = 0; i < 200; ++i) {
            Frame(kDt);
            // Signed turns an angle such as 350 into -10, so that a swing below zero can be
            // compared with the lower limit. The bob subtracts the 40 it was placed at.
            float v = c.isRotate ? Signed(element->GetTransform().LocalRotation().EulerAngles().z)
                                 : rect->AnchoredPosition().y - 40;
            low = std::min(low, v);
            high = std::max(high, v);
            // A bob may change y only; x and the size have to stay as placed.
            if (!c.isRotate) {
                EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 30);
                EXPECT_EQ(rect->SizeDelta(), (Vector2{200, 100}));
            }
        }
        // One frame's travel: 20 * 0.05 = 1. The tolerance of 2.5 steps therefore accepts a low
        // between -12.5 and -7.5 where -10 is expected.
        const float step = 20 * kDt;
        const char* label = c.isRotate ? (c.loop ? "swing, loop" : "swing") : (c.loop ? "bob, loop" : "bob");
        // Each turn comes a step or two past the end, as the test reads the angle before moving.
        EXPECT_NEAR(low, c.low, 2.5f * step) << label;
        EXPECT_NEAR(high, c.high, 2.5f * step) << label;
        Destroy(element);
        Frame(kDt);
    }
}

TEST_F(UIImageWobbleMotion, AFullSwingTakesMoveTime) {
    GameObject* element = Element();
    auto* wobble = element->AddComponent<UIImageWobble>();
    wobble->MoveValue = 15;
    wobble->MoveTime = 0.8f;
    wobble->IsRotate = true;
    // Finer than kDt, because turning times can be measured only to the nearest frame and the
    // tolerance is 0.05 s.
    constexpr float kStep = 0.01f;
    std::vector<float> turns; // times at which the direction flips
    float last = 0, direction = 0, t = 0;
    for (int i = 0; i < 500; ++i) {
        Frame(kStep);
        t += kStep;
        float angle = Signed(element->GetTransform().LocalRotation().EulerAngles().z);
        // An unchanged angle keeps the previous direction, so a frame at rest is not taken for a
        // turn.
        float d = angle > last ? 1.0f : angle < last ? -1.0f : direction;
        // Direction is 0 until the first movement, which keeps the start from being counted as a
        // turn.
        if (direction != 0 && d != direction) turns.push_back(t);
        direction = d;
        last = angle;
    }
    // 5 s at 0.8 s per swing leave room for about six turns; four are enough to give three
    // intervals.
    ASSERT_GE(turns.size(), 4u);
    // Only the time between turns is compared, so the first leg, which starts from the resting
    // angle and not from an end, plays no part.
    for (size_t i = 1; i < turns.size(); ++i) EXPECT_NEAR(turns[i] - turns[i - 1], 0.8f, 0.05f);
}

TEST_F(UIImageHorizontalMovePatrol, PatrolsBetweenItsTurningPointsAtItsSpeed) {
    GameObject* widget = Element("Widget");
    GameObject* target = Element("Target");
    // The y of 250 is checked in every frame below: the patrol moves x alone.
    target->GetComponent<RectTransform>()->SetAnchoredPosition({0, 250});
    auto* move = widget->AddComponent<UIImageHorizontalMove>();
    move->speed = 400;
    move->maxPositionPoint = 300;
    // What moves is the target, not the widget, whose own rectangle is taken over by the dialog
    // placement.
    move->RectTransformTarget = target->GetComponent<RectTransform>();
    Frame(kDt);
    // Shown: the widget itself took the dialog placement.
    EXPECT_EQ(widget->GetComponent<RectTransform>()->SizeDelta(), (Vector2{0, 0}));

    float low = 1e9f, high = -1e9f;
    // At 400 per second the target covers 2000 units: 300 to the first end, then 600 for each
    // crossing, which puts the turns at 300, 900 and 1500.
    for (int i = 0; i < 100; ++i) { // 5 s: three turns
        Frame(kDt);
        Vector2 p = target->GetComponent<RectTransform>()->AnchoredPosition();
        EXPECT_FLOAT_EQ(p.y, 250);
        low = std::min(low, p.x);
        high = std::max(high, p.x);
    }
    // A turn may come up to one frame late or be sampled one frame early: 400 * 0.05 = 20 units.
    EXPECT_NEAR(low, -300, 400 * kDt);
    EXPECT_NEAR(high, 300, 400 * kDt);
}

TEST_F(UIImageHorizontalMovePatrol, GoesAwayByItselfOrWhenClosed) {
    struct Case {
        const char* label;
        float closeAt;  // < 0: never closed
        float aliveAt;  // still shown then
        float goneBy;
    };
    // Left alone, the widget goes after about 25 s. Closed early, it stays until about 2 s after
    // it was shown; closed later than that, it goes at once.
    const Case cases[] = {
        {"never closed", -1, 24.9f, 25.1f},
        {"closed at 0.5 s", 0.5f, 1.9f, 2.1f},
        {"closed at 3 s", 3, 3, 3},
    };
    for (const Case& c : cases) {
        GameObject* widget = Element("Widget");
        auto* image = widget->AddComponent<UiImage>();
        auto* move = widget->AddComponent<UIImageHorizontalMove>();
        move->ImageButton = image;
        // The handle turns false once the object is gone, which a raw pointer could not tell.
        Handle<GameObject> handle(widget);
        float t = 0;
        if (c.closeAt >= 0) {
            Run(c.closeAt, kDt);
            t = c.closeAt;
            move->CloseUI();
            if (c.closeAt < 2) {
                // The image stops taking touches at the moment of closing, although the widget
                // stays visible for a while.
                EXPECT_FALSE(image->raycastTarget) << c.label << ": still takes touches";
            }
        }
        // Skipped for the case closed at 3 s, where aliveAt equals the time already run.
        if (c.aliveAt > t) {
            Run(c.aliveAt - t, kDt);
            t = c.aliveAt;
            EXPECT_TRUE(handle && handle->IsAlive()) << c.label << ": gone before " << c.aliveAt << " s";
        }
        Run(c.goneBy - t, kDt);
        Frame(0); // ends the frame in which it asked to go, without more time
        EXPECT_FALSE(handle) << c.label << ": still there at " << c.goneBy << " s";
    }
}

TEST_F(UIHideHintLife, RemovesItselfOneAndAHalfSecondsAfterItIsShown) {
    GameObject* hint = Element("Hint");
    hint->AddComponent<UIHideHint>();
    Handle<GameObject> handle(hint);
    Run(1.4f, kDt);
    EXPECT_TRUE(handle);
    // Brings the total to 1.55 s, one frame past the 1.5 s limit, after 1.4 s showed it still
    // there.
    Run(0.15f, kDt);
    EXPECT_FALSE(handle);
}

TEST_F(UILodaingFade, StaysOpaqueHalfASecondFadesOutThenWaitsForTheNextShowing) {
    GameObject* cover = Element("Cover");
    auto* image = cover->AddComponent<RawImage>();
    auto* loading = cover->AddComponent<UILodaing>();
    loading->RawImageLoading = image;
    struct Step {
        float at;
        float alpha; // of the cover's colour
        bool shown;
    };
    // Times in steps of 0.05 s; the colour is black throughout, back to opaque once hidden.
    const Step steps[] = {{0.25f, 1.5f, true}, {0.5f, 1.0f, true}, {0.75f, 0.5f, true}, {1.05f, 1.0f, false}};
    float t = 0;
    // The second showing repeats the same timings, which works only if hiding puts the countdown
    // and the colour back.
    for (int showing = 0; showing < 2; ++showing) {
        t = 0;
        for (const Step& s : steps) {
            Run(s.at - t, kDt);
            t = s.at;
            EXPECT_NEAR(image->color.a, s.alpha, 1e-4f) << "showing " << showing << " at " << s.at;
            EXPECT_EQ(image->color.r + image->color.g + image->color.b, 0);
            EXPECT_EQ(cover->ActiveSelf(), s.shown) << "showing " << showing << " at " << s.at;
        }
        // The countdown is already reset while the cover is hidden, so showing it again needs no
        // further setup.
        EXPECT_FLOAT_EQ(loading->alpha, 2);
        cover->SetActive(true); // the race screen shows it again on restart
    }
}

// Each texture is a separate object with its own shade of red (0, 1/16, 2/16 and so on). The tests
// compare the pointers, so a repeated texture would hide a wrong frame.
std::vector<std::shared_ptr<Texture>> Frames(int count) {
    std::vector<std::shared_ptr<Texture>> frames;
    for (int i = 0; i < count; ++i) frames.push_back(Texture::Create(Image(2, 2, Color(i / 16.0f, 0, 0))));
    return frames;
}

TEST_F(UIPlayFrameFrames, TwelveFramesInOneSecondLoopBackToTheFirst) {
    GameObject* picture = Element("Picture");
    auto* image = picture->AddComponent<RawImage>();
    auto* play = picture->AddComponent<UIPlayFrame>();
    play->m_RawImage = image;
    play->textures = Frames(12);
    play->loopTime = 1;
    struct Step {
        int frames; // of 1/12 s since the start
        int shown;
    };
    // With 12 textures in 1 s each lasts 1/12 s, so the index is the number of frames modulo 12:
    // 12 gives 0, 13 gives 1 and 30 gives 6.
    const Step steps[] = {{1, 1}, {5, 5}, {11, 11}, {12, 0}, {13, 1}, {24, 0}, {30, 6}};
    int done = 0;
    for (const Step& s : steps) {
        // done carries over between steps; going from 13 to 24 runs 11 more frames, not 24.
        for (; done < s.frames; ++done) Frame(1.0f / 12);
        EXPECT_EQ(play->frame, s.shown) << "after " << s.frames << " frames";
        EXPECT_EQ(image->texture, play->textures[static_cast<size_t>(s.shown)]) << "after " << s.frames << " frames";
    }
}

// The two settings that leave no usable frame length: an empty list, with nothing to wrap around
// in, and a loop time of 0, which would make each frame last no time at all.
TEST_F(UIPlayFrameFrames, WithoutFramesOrLoopTimeItDoesNotRunAway) {
    GameObject* picture = Element("Picture");
    auto* image = picture->AddComponent<RawImage>();
    auto* empty = picture->AddComponent<UIPlayFrame>();
    empty->m_RawImage = image;
    auto* frozen = Element("Frozen")->AddComponent<UIPlayFrame>();
    frozen->m_RawImage = frozen->GetGameObject().AddComponent<RawImage>();
    frozen->textures = Frames(4);
    frozen->loopTime = 0;
    Run(0.5f, kDt);
    EXPECT_EQ(image->texture, nullptr);
    EXPECT_EQ(frozen->frame, 0);
    // With no loop time the first texture is still shown; it just never advances.
    EXPECT_EQ(frozen->m_RawImage->texture, frozen->textures[0]);
}

TEST_F(ScreenTypesInTemplates, TheWidgetsCarryTheirSettings) {
    auto frame = Texture::Create(Image(2, 2, Color::White()));
    // Registered before the template is instantiated, because "textures" refers to it by this
    // name, twice.
    Resources::Register<Texture>("Test/Frame", frame);
    Resources::RegisterText("ui/WidgetSampler", R"({
        "name": "WidgetSampler",
        "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        "children": [
          { "name": "Shake", "components": [ { "type": "UIImageShake", "anim": false } ] },
          { "name": "Wobble", "components": [ { "type": "UIImageWobble", "MoveValue": 12, "MoveTime": 2.5,
                                                "IsRotate": true, "Loop": false } ] },
          { "name": "Move", "components": [ { "type": "Image" },
              { "type": "UIImageHorizontalMove", "speed": 150, "maxPositionPoint": 420,
                "RectTransformTarget": "Move", "ImageButton": "Move" } ] },
          { "name": "Hint", "components": [ { "type": "UIHideHint" } ] },
          { "name": "Cover", "components": [ { "type": "RawImage" },
              { "type": "UILodaing", "RawImageLoading": "Cover" } ] },
          { "name": "Frames", "components": [ { "type": "RawImage" },
              { "type": "UIPlayFrame", "m_RawImage": "Frames", "textures": ["Test/Frame", "Test/Frame"],
                "loopTime": 0.75 } ] }
        ] })");
    UiTemplates::Register("WidgetSampler");
    // Opened just before instantiating, so the warnings counted below are those from building the
    // tree.
    LogCapture log;
    GameObject* root = Resources::Instantiate("WidgetSampler", &canvas->GetTransform());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    EXPECT_FALSE(Node(*root, "Shake")->GetComponent<UIImageShake>()->anim);
    auto* wobble = Node(*root, "Wobble")->GetComponent<UIImageWobble>();
    EXPECT_FLOAT_EQ(wobble->MoveValue, 12);
    EXPECT_FLOAT_EQ(wobble->MoveTime, 2.5f);
    EXPECT_TRUE(wobble->IsRotate);
    EXPECT_FALSE(wobble->Loop);
    auto* move = Node(*root, "Move")->GetComponent<UIImageHorizontalMove>();
    EXPECT_FLOAT_EQ(move->speed, 150);
    EXPECT_FLOAT_EQ(move->maxPositionPoint, 420);
    // The template gives these references as node names. Both name the node that holds the widget,
    // so they have to resolve to components on that same node.
    EXPECT_EQ(move->RectTransformTarget.Get(), Node(*root, "Move")->GetComponent<RectTransform>());
    EXPECT_EQ(move->ImageButton.Get(), Node(*root, "Move")->GetComponent<UiImage>());
    EXPECT_NE(Node(*root, "Hint")->GetComponent<UIHideHint>(), nullptr);
    EXPECT_EQ(Node(*root, "Cover")->GetComponent<UILodaing>()->RawImageLoading.Get(),
              Node(*root, "Cover")->GetComponent<RawImage>());
    auto* frames = Node(*root, "Frames")->GetComponent<UIPlayFrame>();
    // Compares the shared pointers: both entries have to be the registered texture itself.
    EXPECT_EQ(frames->textures, (std::vector<std::shared_ptr<Texture>>{frame, frame}));
    EXPECT_FLOAT_EQ(frames->loopTime, 0.75f);
}

} // namespace
} // namespace screens_test

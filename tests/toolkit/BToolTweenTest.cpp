/*
 * Drives the tweens started through BTool frame by frame and checks the values they show, the step
 * they end on and what happens to their end callbacks. A start call configures a component on the
 * target object, and each Frame() advances it by kFrame, about a sixtieth of a second. The first
 * step shows the start value, so a tween of n frames ends on step n + 1, and the frame counts
 * below rest on that. Counter() supplies a callback that raises the fixture's calls, which tells a
 * finished tween from one that was replaced, stopped or destroyed. Later tests cover what differs
 * by kind: zero times, screen fitting during a scale, and fades over a whole hierarchy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/toolkit/BTool.h"
#include "game/toolkit/FitScreen.h"
#include "game/toolkit/StartAlpha.h"
#include "game/toolkit/StartMove.h"
#include "game/toolkit/StartMoveUIAnchored.h"
#include "game/toolkit/StartScale.h"
#include "tests/toolkit/ToolkitTestSupport.h"

using namespace engine;
using game::BTool;
using game::BTween;
using EaseType = game::BTween::EaseType;

namespace {

class BToolMove : public toolkit_test::ToolkitScene {};
class BToolScale : public toolkit_test::ToolkitScene {};
class BToolAlpha : public toolkit_test::ToolkitScene {};

TEST_F(BToolMove, LinearHalfSecondShowsTheStartFirstAndLandsOnThe31stStep) {
    GameObject* o = Make("Box", {0, 0, 0});
    BTool::Move(o->GetTransform(), {10, 0, 0}, 0.5f, false, EaseType::Linear, Counter());

    // The curve is read before t advances: t in 32-bit floats is 0, dt, 2dt, ... on steps 1, 2, 3, ...
    float t = 0;
    // Step 30 reads the curve at 29 dt, about 0.483, and so shows about 9.67 of 10.
    for (int step = 1; step <= 30; ++step) {
        Frame();
        SCOPED_TRACE(step);
        // Exact equality works only because the test repeats the tween's own arithmetic: time
        // summed in 32-bit floats, the curve evaluated in double, the result narrowed to float.
        // Computing t as step * kFrame would round differently.
        EXPECT_EQ(o->GetTransform().LocalPosition().x, static_cast<float>(BTween::Linear(t, 0, 10, 0.5)));
        EXPECT_EQ(calls, 0);
        t += toolkit_test::kFrame;
    }
    EXPECT_LT(o->GetTransform().LocalPosition().x, 10) << "step 30 is still short of the target";
    EXPECT_FLOAT_EQ(t, 0.50000018f); // what the 31st step sees: past d, so it ends there
    Frame();
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{10, 0, 0}));
    EXPECT_EQ(calls, 1);
    // A finished tween switches its component off but leaves it attached, so the extra frames
    // below cannot call back again.
    EXPECT_FALSE(o->GetComponent<game::StartMove>()->Enabled());
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(BToolMove, TheDefaultCurveOfEachOverload) {
    // After the second step t = dt, so each overload's value there names its curve.
    const float dt = toolkit_test::kFrame;
    struct Case {
        const char* name;
        std::function<void(Transform&)> start;
        std::function<float(Transform&)> read;
        double expected;
    };
    auto x = [](Transform& t) { return t.LocalPosition().x; };
    auto anchoredX = [](Transform& t) { return t.GetGameObject().GetComponent<RectTransform>()->AnchoredPosition().x; };
    auto scaleX = [](Transform& t) { return t.LocalScale().x; };
    auto alpha = [](Transform& t) { return t.GetGameObject().GetComponent<UiImage>()->color.a; };
    // The expected values are start, change and duration, not start and end: scaling 1 to 11 is a
    // change of 10, and fading 1 to 0 is a change of -1.
    const Case cases[] = {
        {"Move(time)", [](Transform& t) { BTool::Move(t, {10, 0, 0}, 1, false); }, x,
         BTween::Expo::EaseOut(dt, 0, 10, 1)},
        {"Move(time, endEvent)", [](Transform& t) { BTool::Move(t, {10, 0, 0}, 1, false, [] {}); }, x,
         BTween::Expo::EaseOut(dt, 0, 10, 1)},
        {"Move(time, method)", [](Transform& t) { BTool::Move(t, {10, 0, 0}, 1, false, EaseType::BackEaseIn); }, x,
         BTween::Back::EaseIn(dt, 0, 10, 1)},
        {"MoveUIAnchored(time)", [](Transform& t) { BTool::MoveUIAnchored(t, {10, 0}, 1); }, anchoredX,
         BTween::Expo::EaseOut(dt, 0, 10, 1)},
        {"MoveUIAnchored(time, endEvent)", [](Transform& t) { BTool::MoveUIAnchored(t, {10, 0}, 1, [] {}); },
         anchoredX, BTween::Expo::EaseOut(dt, 0, 10, 1)},
        {"Scale(time)", [](Transform& t) { BTool::Scale(t, {11, 1, 1}, 1); }, scaleX, BTween::Linear(dt, 1, 10, 1)},
        {"Scale(time, endEvent)", [](Transform& t) { BTool::Scale(t, {11, 1, 1}, 1, [] {}); }, scaleX,
         BTween::Linear(dt, 1, 10, 1)},
        {"Alpha(time)", [](Transform& t) { BTool::Alpha(t, 0, 1); }, alpha, BTween::Linear(dt, 1, -1, 1)},
        {"Alpha(time, endEvent)", [](Transform& t) { BTool::Alpha(t, 0, 1, [] {}); }, alpha,
         BTween::Linear(dt, 1, -1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A RectTransform with an image has a position, an anchored position, a scale and an
        // opacity, so one kind of object serves all the cases.
        RectTransform* rect = RectTransform::Create(c.name);
        rect->GetGameObject().AddComponent<UiImage>();
        c.start(rect->GetTransform());
        Frames(2);
        EXPECT_FLOAT_EQ(c.read(rect->GetTransform()), static_cast<float>(c.expected));
        Destroy(&rect->GetGameObject());
    }
}

TEST_F(BToolMove, AZeroOrNegativeTimeJumpsAtOnceCallsNothingAndLeavesARunningTweenAlone) {
    struct Case {
        const char* name;
        float time;
    };
    for (const Case& c : {Case{"zero", 0.0f}, Case{"negative", -1.0f}}) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture and both cases run within one test, so it starts over
        // here.
        calls = 0;
        GameObject* o = Make(c.name);
        BTool::Move(o->GetTransform(), {0, 0, 8}, 0.5f, false, EaseType::Linear, Counter()); // runs on z
        Frames(3);
        // The last three arguments enable x, y and z. With y off the jump gives (5, 0, 7), and the
        // callback passed here is dropped. The running tween then overwrites z on its next step
        // and still ends at 8.
        BTool::Move(o->GetTransform(), {5, 6, 7}, c.time, false, EaseType::Linear, Counter(), true, false, true);
        EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{5, 0, 7})) << "y was not enabled";
        EXPECT_EQ(calls, 0);
        Frames(40);
        EXPECT_EQ(o->GetTransform().LocalPosition().z, 8) << "the earlier tween went on to its own end";
        EXPECT_EQ(calls, 1) << "only the earlier tween's callback";
    }
}

TEST_F(BToolMove, InstantOverloadsMoveWithoutAFrame) {
    GameObject* parent = Make("Parent", {100, 0, 0});
    GameObject* o = Make("Child", {}, &parent->GetTransform());
    // The final true selects world space: under a parent at x = 100, world x 1 is local x -99.
    BTool::Move(o->GetTransform(), {1, 2, 3}, true);
    EXPECT_EQ(o->GetTransform().Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{-99, 2, 3}));

    RectTransform* rect = RectTransform::Create("Element");
    BTool::MoveUIAnchored(rect->GetTransform(), {30, 40});
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{30, 40}));
    // The two flags enable x and y, so x keeps the 30 set before. A time of 0 takes the same
    // immediate path as the overload without a time, and its callback is not called.
    BTool::MoveUIAnchored(rect->GetTransform(), {1, 2}, 0, EaseType::Linear, Counter(), false, true);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{30, 2}));
    EXPECT_EQ(calls, 0);
}

TEST_F(BToolMove, AMoveToWhereItIsStillTakesItsTimeAndCallsBack) {
    GameObject* o = Make("Still", {1, 2, 3});
    BTool::Move(o->GetTransform(), {1, 2, 3}, 0.25f, false, EaseType::Linear, Counter());
    // A quarter second is 15 frames, so the end comes on step 16. A zero distance must not shorten
    // this, since callers may use the callback as a delay.
    Frames(15);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
}

TEST_F(BToolMove, ADisabledAxisKeepsItsValueDuringAndAfter) {
    GameObject* o = Make("Box", {1, 0, 0});
    // The tween ends around step 13, so the 20 frames check x both while it runs and after the
    // final landing, which must not write the disabled axis either.
    BTool::Move(o->GetTransform(), {9, 9, 9}, 0.2f, false, EaseType::Linear, Counter(), false, true, true);
    for (int i = 0; i < 20; ++i) {
        Frame();
        EXPECT_EQ(o->GetTransform().LocalPosition().x, 1);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vector3{1, 9, 9}));
}

TEST_F(BToolMove, WorldMovesLandOnTheWorldTarget) {
    GameObject* parent = Make("Parent", {0, 10, 0});
    // The parent's offset and scale make local and world values differ: world (4, 4, 4) is local
    // (2, -3, 2), since (4 - 10) / 2 = -3. The conversion rounds, hence the tolerance below.
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* o = Make("Child", {}, &parent->GetTransform());
    BTool::Move(o->GetTransform(), {4, 4, 4}, 0.1f, true, EaseType::ExpoEaseOut, Counter());
    Frames(7);
    EXPECT_EQ(calls, 1);
    const Vector3 p = o->GetTransform().Position();
    EXPECT_NEAR(p.x, 4, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    EXPECT_NEAR(p.z, 4, 1e-5);
}

TEST_F(BToolMove, ASecondMoveReplacesTheFirstFromWhereItGotTo) {
    GameObject* o = Make("Box");
    int first = 0, second = 0;
    BTool::Move(o->GetTransform(), {10, 0, 0}, 1, false, EaseType::Linear, [&] { ++first; });
    // Step 31 reads the curve at 30 dt = 0.5 of 1 second, so x is about 5.
    Frames(31); // half way
    const float reached = o->GetTransform().LocalPosition().x;
    EXPECT_NEAR(reached, 5, 1e-3);
    BTool::Move(o->GetTransform(), {0, 0, 0}, 0.5f, false, EaseType::Linear, [&] { ++second; });
    Frame();
    EXPECT_EQ(o->GetTransform().LocalPosition().x, reached) << "the new tween starts from the current position";
    // Sixteen steps into the second tween t is about 0.25 of 0.5 seconds, which halves the
    // remaining distance to about 2.5. Had the first duration of 1 second been kept, x would still
    // be near 3.75.
    Frames(15);
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, reached / 2, 0.1f) << "with its own duration";
    Frames(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(o->GetComponents<game::StartMove>().size(), 1u) << "one component per kind, reused";
}

TEST_F(BToolMove, CallbacksOfDestroyedObjectsAreNeverCalled) {
    // Each kind of tween on an object that goes away mid-tween.
    const std::function<void(Transform&, BTween::EndHandler)> starts[] = {
        [](Transform& t, BTween::EndHandler e) { BTool::Move(t, {1, 1, 1}, 0.2f, false, std::move(e)); },
        [](Transform& t, BTween::EndHandler e) { BTool::MoveUIAnchored(t, {5, 5}, 0.2f, std::move(e)); },
        [](Transform& t, BTween::EndHandler e) { BTool::Scale(t, {2, 2, 2}, 0.2f, std::move(e)); },
        [](Transform& t, BTween::EndHandler e) { BTool::Alpha(t, 0, 0.2f, std::move(e)); },
        [](Transform& t, BTween::EndHandler e) { BTool::Rotate(t, {0, 90, 0}, 1, false, std::move(e)); },
        [](Transform& t, BTween::EndHandler e) { BTool::Parabola(t, {5, 0, 0}, 2, 5, false, std::move(e)); },
        [](Transform& t, BTween::EndHandler e) { BTool::Shake(t, 1, 0.2f, std::move(e)); },
        [](Transform& t, BTween::EndHandler e) { BTool::Swing(t, 10, 5, 0.2f, std::move(e)); },
    };
    // Three frames put the tween in mid-flight before its object is destroyed, and the 60 that
    // follow would give a callback that outlived the object time to fire.
    for (const auto& start : starts) {
        RectTransform* rect = RectTransform::Create("Doomed");
        rect->GetGameObject().AddComponent<UiImage>();
        start(rect->GetTransform(), Counter());
        Frames(3);
        Destroy(&rect->GetGameObject());
        Frames(60);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(BToolMove, ARestartedMotionDropsTheCallbackOfTheOneItReplaced) {
    struct Case {
        const char* name;
        std::function<void(Transform&, BTween::EndHandler)> start;
    };
    const Case cases[] = {
        {"anchored move", [](Transform& t, BTween::EndHandler e) { BTool::MoveUIAnchored(t, {5, 5}, 0.2f, std::move(e)); }},
        {"scale", [](Transform& t, BTween::EndHandler e) { BTool::Scale(t, {2, 2, 2}, 0.2f, std::move(e)); }},
        {"fade", [](Transform& t, BTween::EndHandler e) { BTool::Alpha(t, 0, 0.2f, std::move(e)); }},
        {"added angle", [](Transform& t, BTween::EndHandler e) { BTool::AddAngle(t, 30, 2, std::move(e)); }},
        {"parabola", [](Transform& t, BTween::EndHandler e) { BTool::Parabola(t, {2, -1, 0}, 1, 5, false, std::move(e)); }},
        {"shake", [](Transform& t, BTween::EndHandler e) { BTool::Shake(t, 1, 0.2f, std::move(e)); }},
        {"swing", [](Transform& t, BTween::EndHandler e) { BTool::Swing(t, 10, 5, 0.2f, std::move(e)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int first = 0, second = 0;
        RectTransform* rect = RectTransform::Create(c.name);
        rect->GetGameObject().AddComponent<UiImage>();
        c.start(rect->GetTransform(), [&] { ++first; });
        Frames(3);
        // The second start reuses the component while the first is still running, so the stored
        // callback has to be replaced, not added to. With both kept, first would also reach 1.
        c.start(rect->GetTransform(), [&] { ++second; });
        Frames(120);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
    }
}

TEST_F(BToolMove, StopOperationsAttachADisabledComponentAndCallNothing) {
    GameObject* o = Make("Idle");
    // Make gives a plain object, so it gets a RectTransform before the anchored stop is tried on
    // it.
    RectTransform::Ensure(*o);
    BTool::StopMove(o->GetTransform());
    BTool::StopMoveUI(o->GetTransform());
    BTool::StopScale(o->GetTransform());
    for (Component* c : std::vector<Component*>{o->GetComponent<game::StartMove>(),
                                                o->GetComponent<game::StartMoveUIAnchored>(),
                                                o->GetComponent<game::StartScale>()}) {
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->Enabled());
    }

    BTool::Move(o->GetTransform(), {3, 0, 0}, 0.5f, false, EaseType::Linear, Counter());
    Frames(10);
    const Vector3 stoppedAt = o->GetTransform().LocalPosition();
    // Stopping freezes the object where it is: it neither jumps to the target nor counts as an
    // end, so the callback stays silent.
    BTool::StopMove(o->GetTransform());
    Frames(40);
    EXPECT_EQ(o->GetTransform().LocalPosition(), stoppedAt);
    EXPECT_EQ(calls, 0);
}

TEST_F(BToolMove, AnInactiveObjectPausesItsTweenAndResumesWhereItWas) {
    GameObject* o = Make("Box");
    BTool::Move(o->GetTransform(), {6, 0, 0}, 0.5f, false, EaseType::Linear, Counter());
    Frames(10);
    const float x = o->GetTransform().LocalPosition().x;
    o->SetActive(false);
    // Sixty frames are more than the whole tween needs, so any time counted while inactive would
    // show as an early end. Of the 31 steps 10 are done, and the callback is due on the 21st after
    // waking.
    Frames(60);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, x);
    o->SetActive(true);
    Frames(20);
    EXPECT_EQ(calls, 0) << "21 steps remained";
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(BToolScale, AZeroTimeLandsOnTheNextFrameAndThenCallsBack) {
    GameObject* o = Make("Box");
    // Unlike a move, a scale with an explicit time of 0 does nothing inside the call. It takes
    // effect on the next step and does call back, so callers can rely on the callback but not on
    // the size right after the call.
    BTool::Scale(o->GetTransform(), {3, 3, 3}, 0, Counter());
    EXPECT_EQ(o->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(o->GetTransform().LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(calls, 1);
}

TEST_F(BToolScale, FitScreenIsOffDuringTheTweenAndBackAfterUnlessScaledToNothing) {
    struct Case {
        const char* name;
        Vector3 to;
        bool fitOnAfter;
    };
    // 5e-6 is not zero, so the middle case shows that the test for nothing has a tolerance.
    const Case cases[] = {
        {"to nothing", {0, 0, 0}, false},
        {"to almost nothing", {0, 5e-6f, 0}, false},
        {"to a size", {2, 2, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Make(c.name);
        auto* fit = o->AddComponent<game::FitScreen>();
        BTool::Scale(o->GetTransform(), c.to, 0.1f, Counter());
        // Fitting is already off before the first frame, so it cannot write the scale between the
        // call and the first step.
        EXPECT_FALSE(fit->Enabled());
        Frames(3);
        EXPECT_FALSE(fit->Enabled());
        // The 0.1 second tween ends on step 7, well within these 13 frames, and fitting is then
        // restored or left off according to the final size.
        Frames(10);
        EXPECT_EQ(o->GetTransform().LocalScale(), c.to);
        EXPECT_EQ(fit->Enabled(), c.fitOnAfter);
    }
}

TEST_F(BToolScale, AnInstantScaleToNothingTurnsFittingOffAndLeavesARunningTweenGoing) {
    GameObject* o = Make("Box");
    auto* fit = o->AddComponent<game::FitScreen>();
    BTool::Scale(o->GetTransform(), {2, 2, 2});
    EXPECT_TRUE(fit->Enabled()) << "only a scale to nothing turns it off";
    EXPECT_EQ(o->GetTransform().LocalScale(), (Vector3{2, 2, 2}));

    BTool::Scale(o->GetTransform(), {4, 4, 4}, 0.1f, Counter());
    Frames(2);
    // This overload writes the scale directly and leaves the running tween's state alone, so the
    // zero lasts only until the next step, and the tween still ends at 4 with its callback.
    BTool::Scale(o->GetTransform(), {0, 0, 0});
    EXPECT_EQ(o->GetTransform().LocalScale(), Vector3::Zero());
    Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o->GetTransform().LocalScale(), (Vector3{4, 4, 4})) << "the tween was not stopped";
}

// An object drawing with all three kinds, texts reading 0.8 and the rest 0.2.
struct Drawables {
    // The scene owns all four, so a pointer is no longer usable once its object or component has
    // been destroyed.
    GameObject* root;
    UiImage* image;
    Text* text;
    SpriteRenderer* sprite;
};

// The image sits on the root, the text and the sprite on children, so a fade has to search the
// hierarchy to reach them all. The unequal opacities reveal which drawable supplied the starting
// value, and the red text reveals a fade that overwrites more than alpha.
Drawables MakeDrawables(const std::string& name) {
    RectTransform* root = RectTransform::Create(name);
    auto* image = root->GetGameObject().AddComponent<UiImage>();
    image->color.a = 0.2f;
    RectTransform* label = RectTransform::Create("Label", &root->GetTransform());
    auto* text = label->GetGameObject().AddComponent<Text>();
    text->color = {1, 0, 0, 0.8f};
    GameObject* spriteObject = GameObject::Create("Sprite", &root->GetTransform());
    auto* sprite = spriteObject->AddComponent<SpriteRenderer>();
    sprite->color.a = 0.2f;
    return {&root->GetGameObject(), image, text, sprite};
}

TEST_F(BToolAlpha, FadesEverythingDrawnFromTheFirstTextsOpacity) {
    Drawables d = MakeDrawables("Panel");
    BTool::Alpha(d.root->GetTransform(), 0, 0.5f, EaseType::Linear, Counter());
    // The first step shows the start value on everything, so the image and sprite jump from 0.2 up
    // to the text's 0.8 before the fade goes down.
    Frame();
    for (float a : {d.image->color.a, d.text->color.a, d.sprite->color.a}) EXPECT_FLOAT_EQ(a, 0.8f);
    EXPECT_EQ(d.text->color.r, 1) << "only the opacity changes";
    Frames(30);
    for (float a : {d.image->color.a, d.text->color.a, d.sprite->color.a}) EXPECT_EQ(a, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(d.root->IsAlive());
}

TEST_F(BToolAlpha, AZeroTimeSetsAtOnceWithoutCallbackOrDestruction) {
    Drawables d = MakeDrawables("Panel");
    // The final true asks for destruction at the end, but a zero time sets the value and finishes
    // inside the call, so neither the callback nor the destruction happens.
    BTool::Alpha(d.root->GetTransform(), 0.5f, 0, EaseType::Linear, Counter(), true);
    for (float a : {d.image->color.a, d.text->color.a, d.sprite->color.a}) EXPECT_EQ(a, 0.5f);
    Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(d.root->IsAlive());
}

TEST_F(BToolAlpha, DestroySelfWhenFinishDestroysRightAfterTheCallback) {
    Drawables d = MakeDrawables("Panel");
    // The handle turns false when its object is destroyed, so it can be tested afterwards, where
    // d.root would be left dangling.
    Handle<GameObject> root(d.root);
    bool aliveInCallback = false;
    BTool::Alpha(d.root->GetTransform(), 0, 0.1f, EaseType::Linear, [&] { aliveInCallback = root->IsAlive(); }, true);
    // A fade of 0.1 seconds ends on step 7, so after six frames the object must still exist.
    Frames(6);
    EXPECT_TRUE(root);
    Frame();
    EXPECT_TRUE(aliveInCallback);
    EXPECT_FALSE(root) << "gone at the end of the frame that called back";
}

TEST_F(BToolAlpha, AFadeAskedOfAnInactiveObjectStartsWhenItBecomesActive) {
    Drawables d = MakeDrawables("Hidden");
    d.root->SetActive(false);
    BTool::Alpha(d.root->GetTransform(), 1, 0.2f, EaseType::Linear, Counter());
    Frames(30);
    EXPECT_EQ(calls, 0);
    // The starting opacity is read when the fade really begins, not when it was asked for: the
    // image shows 0.4, not the 0.8 the text had at the call.
    d.text->color.a = 0.4f; // the opacity it has when it shows
    d.root->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(d.image->color.a, 0.4f);
    Frames(12);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d.image->color.a, 1);

    // An instant fade waits the same way.
    Drawables e = MakeDrawables("HiddenToo");
    e.root->SetActive(false);
    BTool::Alpha(e.root->GetTransform(), 0.3f);
    EXPECT_EQ(e.image->color.a, 0.2f);
    e.root->SetActive(true);
    // No frame runs between activation and this check, so the waiting value is applied by the
    // activation itself.
    EXPECT_EQ(e.image->color.a, 0.3f);
}

TEST_F(BToolAlpha, NothingDrawableStillRunsItsTimeAndCallsBack) {
    GameObject* o = Make("Empty");
    BTool::Alpha(o->GetTransform(), 0, 0.1f, Counter());
    Frames(6);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(BToolAlpha, ADrawableDestroyedMidFadeIsSkipped) {
    Drawables d = MakeDrawables("Panel");
    BTool::Alpha(d.root->GetTransform(), 0, 0.2f, Counter());
    Frames(3);
    // One drawable goes with its whole object and the other as a bare component. The fade must
    // skip both and still finish on the image, which is on the root. The start opacity was taken
    // from the text earlier, so losing the text does not disturb it.
    Destroy(&d.text->GetGameObject());
    Destroy(d.sprite);
    Frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d.image->color.a, 0);
}

} // namespace

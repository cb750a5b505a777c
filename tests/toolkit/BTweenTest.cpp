/*
 * Pins down the easing mathematics and the callback list that the tweens are built on, with no
 * scene and no frames. A curve takes elapsed time, start value, change and duration (t, b, c, d)
 * and returns the value at t, so the tests call the static functions directly and compare numbers.
 * The table of named curves feeds the checks that hold for all of them, while separate tables give
 * exact points and the mapping from EaseType values to curves. The last group treats EndHandler as
 * an ordered list of targets and covers empty, repeated, copied and self-modifying handlers.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/toolkit/BTween.h"

using game::BTween;

namespace {

using Curve = double (*)(double, double, double, double);

// The name is carried along only for failure messages, since a function pointer alone would not
// tell which curve failed.
struct NamedCurve {
    const char* name;
    Curve f;
};

// Linear plus the in, out and in-out forms of ten families. The end-point and scaling tests loop
// over this table, so a new curve gets those checks only when it is added here.
const NamedCurve kCurves[] = {
    {"Linear", BTween::Linear},
    {"Quad.EaseIn", BTween::Quad::EaseIn},       {"Quad.EaseOut", BTween::Quad::EaseOut},
    {"Quad.EaseInOut", BTween::Quad::EaseInOut}, {"Cubic.EaseIn", BTween::Cubic::EaseIn},
    {"Cubic.EaseOut", BTween::Cubic::EaseOut},   {"Cubic.EaseInOut", BTween::Cubic::EaseInOut},
    {"Quart.EaseIn", BTween::Quart::EaseIn},     {"Quart.EaseOut", BTween::Quart::EaseOut},
    {"Quart.EaseInOut", BTween::Quart::EaseInOut}, {"Quint.EaseIn", BTween::Quint::EaseIn},
    {"Quint.EaseOut", BTween::Quint::EaseOut},   {"Quint.EaseInOut", BTween::Quint::EaseInOut},
    {"Sine.EaseIn", BTween::Sine::EaseIn},       {"Sine.EaseOut", BTween::Sine::EaseOut},
    {"Sine.EaseInOut", BTween::Sine::EaseInOut}, {"Expo.EaseIn", BTween::Expo::EaseIn},
    {"Expo.EaseOut", BTween::Expo::EaseOut},     {"Expo.EaseInOut", BTween::Expo::EaseInOut},
    {"Circ.EaseIn", BTween::Circ::EaseIn},       {"Circ.EaseOut", BTween::Circ::EaseOut},
    {"Circ.EaseInOut", BTween::Circ::EaseInOut}, {"Elastic.EaseIn", BTween::Elastic::EaseIn},
    {"Elastic.EaseOut", BTween::Elastic::EaseOut}, {"Elastic.EaseInOut", BTween::Elastic::EaseInOut},
    {"Back.EaseIn", BTween::Back::EaseIn},       {"Back.EaseOut", BTween::Back::EaseOut},
    {"Back.EaseInOut", BTween::Back::EaseInOut}, {"Bounce.EaseIn", BTween::Bounce::EaseIn},
    {"Bounce.EaseOut", BTween::Bounce::EaseOut}, {"Bounce.EaseInOut", BTween::Bounce::EaseInOut},
};

// A start, change and duration that are none of 0 or 1, so a curve that forgets
// one of them (or uses t where it needs t/d) shows it.
constexpr double kB = 3, kC = -5, kD = 2.5;

TEST(EaseCurves, EveryCurveStartsAtBAndEndsAtBPlusCWithinTheLastBit) {
    // Rounding error grows with the size of the operands, so the tolerance scales with |b| + |c| =
    // 8 and comes to about 7e-15. The curves run from 3 down to -2.
    const double tol = 4 * DBL_EPSILON * (std::fabs(kB) + std::fabs(kC));
    for (const NamedCurve& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        EXPECT_NEAR(curve.f(0, kB, kC, kD), kB, tol);
        EXPECT_NEAR(curve.f(kD, kB, kC, kD), kB + kC, tol);
    }
}

TEST(EaseCurves, EndsThatAreExactByConstruction) {
    // 2.2 - 1.2 is one bit above 1 in doubles; the end value shows it.
    EXPECT_EQ(BTween::Back::EaseIn(1, 0, 1, 1), 1.0000000000000002);
    // The last bounce arc lands on exactly 1 at u = 1.
    EXPECT_EQ(BTween::Bounce::EaseOut(1, 0, 1, 1), 1.0);
    // The explicit end tests of the exponential curves, where the formula alone would miss.
    EXPECT_EQ(BTween::Expo::EaseOut(kD, kB, kC, kD), kB + kC);
    EXPECT_EQ(BTween::Expo::EaseInOut(kD, kB, kC, kD), kB + kC);
    // The plain power 2^(10(u - 1)) is 1/1024 at u = 0, not 0. Without the explicit test the curve
    // would start at about 2.995 instead of 3.
    EXPECT_EQ(BTween::Expo::EaseIn(0, kB, kC, kD), kB);
    EXPECT_EQ(BTween::Elastic::EaseIn(kD, kB, kC, kD), kB + kC);
    EXPECT_EQ(BTween::Elastic::EaseOut(kD, kB, kC, kD), kB + kC);
    EXPECT_EQ(BTween::Elastic::EaseInOut(kD, kB, kC, kD), kB + kC);
}

TEST(EaseCurves, ValuesInsideTheCurve) {
    struct Case {
        Curve f;
        const char* name;
        // The fraction of the duration. With d = 1 it is also the time passed in.
        double u;
        double expected; // with b = 0, c = 1, d = 1
    };
    // Most rows follow from the ease-in form: out(u) = 1 - in(1 - u), and in-out is in(2u) / 2 in
    // the first half. Cubic at 0.25 is thus 0.5³ / 2 = 0.0625, and at 0.75 it is 1 - 0.0625.
    // Elastic and Back in-out break the second rule because they use constants of their own:
    // halving Back.EaseIn at 0.5 would give -0.0125, not -0.051875.
    const Case cases[] = {
        {BTween::Linear, "Linear", 0.3, 0.3},
        {BTween::Quad::EaseIn, "Quad.EaseIn", 0.5, 0.25},
        {BTween::Quad::EaseOut, "Quad.EaseOut", 0.5, 0.75},
        {BTween::Quad::EaseInOut, "Quad.EaseInOut", 0.25, 0.125},
        {BTween::Quad::EaseInOut, "Quad.EaseInOut", 0.75, 0.875},
        {BTween::Cubic::EaseIn, "Cubic.EaseIn", 0.5, 0.125},
        {BTween::Cubic::EaseOut, "Cubic.EaseOut", 0.5, 0.875},
        {BTween::Cubic::EaseInOut, "Cubic.EaseInOut", 0.25, 0.0625},
        {BTween::Cubic::EaseInOut, "Cubic.EaseInOut", 0.75, 0.9375},
        {BTween::Quart::EaseIn, "Quart.EaseIn", 0.5, 0.0625},
        {BTween::Quart::EaseOut, "Quart.EaseOut", 0.5, 0.9375},
        {BTween::Quart::EaseInOut, "Quart.EaseInOut", 0.25, 0.03125},
        {BTween::Quart::EaseInOut, "Quart.EaseInOut", 0.75, 0.96875},
        {BTween::Quint::EaseIn, "Quint.EaseIn", 0.5, 0.03125},
        {BTween::Quint::EaseOut, "Quint.EaseOut", 0.5, 0.96875},
        {BTween::Quint::EaseInOut, "Quint.EaseInOut", 0.25, 0.015625},
        {BTween::Quint::EaseInOut, "Quint.EaseInOut", 0.75, 0.984375},
        {BTween::Sine::EaseIn, "Sine.EaseIn", 0.5, 1 - std::sqrt(0.5)},
        {BTween::Sine::EaseOut, "Sine.EaseOut", 0.5, std::sqrt(0.5)},
        {BTween::Sine::EaseInOut, "Sine.EaseInOut", 0.25, (1 - std::sqrt(0.5)) / 2},
        {BTween::Sine::EaseInOut, "Sine.EaseInOut", 0.75, (1 + std::sqrt(0.5)) / 2},
        {BTween::Expo::EaseIn, "Expo.EaseIn", 0.5, 1.0 / 32},
        {BTween::Expo::EaseOut, "Expo.EaseOut", 0.5, 1 - 1.0 / 32},
        {BTween::Expo::EaseInOut, "Expo.EaseInOut", 0.25, 1.0 / 64},
        {BTween::Expo::EaseInOut, "Expo.EaseInOut", 0.5, 0.5},
        {BTween::Expo::EaseInOut, "Expo.EaseInOut", 0.75, 1 - 1.0 / 64},
        {BTween::Circ::EaseIn, "Circ.EaseIn", 0.5, 1 - std::sqrt(0.75)},
        {BTween::Circ::EaseOut, "Circ.EaseOut", 0.5, std::sqrt(0.75)},
        {BTween::Circ::EaseInOut, "Circ.EaseInOut", 0.25, (1 - std::sqrt(0.75)) / 2},
        {BTween::Circ::EaseInOut, "Circ.EaseInOut", 0.75, (1 + std::sqrt(0.75)) / 2},
        // Period 0.3: half way sits a twelfth of a cycle off the crest, amplitude 2^-5.
        {BTween::Elastic::EaseIn, "Elastic.EaseIn", 0.5, -1.0 / 64},
        {BTween::Elastic::EaseOut, "Elastic.EaseOut", 0.5, 1 + 1.0 / 64},
        // Period 0.45 for in-out: sin(-130°) scaled by 2^-5 / 2.
        {BTween::Elastic::EaseInOut, "Elastic.EaseInOut", 0.25, 0.011969444423734025},
        {BTween::Elastic::EaseInOut, "Elastic.EaseInOut", 0.5, 0.5},
        {BTween::Elastic::EaseInOut, "Elastic.EaseInOut", 0.75, 0.988030555576266},
        {BTween::Back::EaseIn, "Back.EaseIn", 0.5, -0.025},
        {BTween::Back::EaseOut, "Back.EaseOut", 0.5, 1.025},
        {BTween::Back::EaseInOut, "Back.EaseInOut", 0.25, -0.051875},
        {BTween::Back::EaseInOut, "Back.EaseInOut", 0.75, 1.051875},
        // One point on each of the four bounce arcs.
        {BTween::Bounce::EaseOut, "Bounce.EaseOut", 0.2, 0.3025},
        {BTween::Bounce::EaseOut, "Bounce.EaseOut", 0.5, 0.765625},
        {BTween::Bounce::EaseOut, "Bounce.EaseOut", 0.8, 0.94},
        {BTween::Bounce::EaseOut, "Bounce.EaseOut", 0.95, 0.98453125},
        {BTween::Bounce::EaseIn, "Bounce.EaseIn", 0.5, 0.234375},
        {BTween::Bounce::EaseInOut, "Bounce.EaseInOut", 0.25, 0.1171875},
        {BTween::Bounce::EaseInOut, "Bounce.EaseInOut", 0.75, 0.8828125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.u));
        EXPECT_NEAR(c.f(c.u, 0, 1, 1), c.expected, 1e-12);
    }
}

TEST(EaseCurves, ScaleWithStartChangeAndDuration) {
    // f(t, b, c, d) = b + c·f(t/d, 0, 1, 1): catches curves that use t where they need t/d.
    for (const NamedCurve& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        // The points lie on both sides of 0.5, so both branches of the in-out curves run, and they
        // touch all four arcs of Bounce.EaseOut. For Quad.EaseIn at u = 0.6 the time is 1.5 and
        // both sides come to 3 - 5 * 0.36 = 1.2.
        for (double u : {0.1, 0.3, 0.45, 0.6, 0.8, 0.97})
            EXPECT_NEAR(curve.f(u * kD, kB, kC, kD), kB + kC * curve.f(u, 0, 1, 1), 1e-12) << "u = " << u;
    }
}

TEST(EaseCurves, BackDipsAndOvershootsByTheGentlerAmount) {
    // Lowest point of u²(2.2u - 1.2) is at u = 4/11; with the usual 1.70158 it would reach -0.1.
    const double dip = BTween::Back::EaseIn(4.0 / 11, 0, 1, 1);
    // (4/11)² * (0.8 - 1.2) is about -0.0529. The two comparisons below show that the curve rises
    // on either side, so this really is the lowest point.
    EXPECT_NEAR(dip, -0.0529, 1e-4);
    EXPECT_LT(dip, BTween::Back::EaseIn(4.0 / 11 - 0.01, 0, 1, 1));
    EXPECT_LT(dip, BTween::Back::EaseIn(4.0 / 11 + 0.01, 0, 1, 1));
    // Out mirrors it above the end value.
    EXPECT_NEAR(BTween::Back::EaseOut(7.0 / 11, 0, 1, 1), 1 - dip, 1e-12);
    // In-out overshoots at both ends, symmetrically.
    const double early = BTween::Back::EaseInOut(0.2, 0, 1, 1);
    // 0.2 and 0.8 lie equally far from the middle, so point symmetry about (0.5, 0.5) makes the
    // two values add up to 1.
    const double late = BTween::Back::EaseInOut(0.8, 0, 1, 1);
    EXPECT_LT(early, 0);
    EXPECT_GT(late, 1);
    EXPECT_NEAR(early + late, 1, 1e-12);
}

TEST(EaseCurves, TimeIsNotClampedAndZeroDurationFollowsIeee) {
    // Ten percent past the end, Linear runs on to 3 - 5.5 = -2.5. Landing on the target is
    // therefore the job of the code that steps the tween, not of the curve.
    EXPECT_DOUBLE_EQ(BTween::Linear(1.1 * kD, kB, kC, kD), kB + 1.1 * kC);
    EXPECT_DOUBLE_EQ(BTween::Quad::EaseIn(2, 0, 1, 1), 4);
    // 0/0 gives NaN without an exception, so a tween of zero length must not take its value from
    // the curve at t = 0.
    EXPECT_TRUE(std::isnan(BTween::Linear(0, kB, kC, 0)));
}

TEST(EaseTypeSelection, EachValueSelectsItsCurveAndAnyOtherGivesExpoEaseOut) {
    // The values below are cast from 32-bit integers, including both extremes, so the enum has to
    // hold that full range.
    static_assert(sizeof(BTween::EaseType) == 4);
    struct Case {
        std::int32_t value;
        Curve expected;
    };
    // Values 0 to 12 are fixed numbers, so reordering the enum breaks this table. The last four
    // rows lie outside that range, just past either end and at the limits, and fall back to
    // Expo.EaseOut instead of failing.
    const Case cases[] = {
        {0, BTween::Linear},
        {1, BTween::Expo::EaseIn},
        {2, BTween::Expo::EaseOut},
        {3, BTween::Expo::EaseInOut},
        {4, BTween::Elastic::EaseIn},
        {5, BTween::Elastic::EaseOut},
        {6, BTween::Elastic::EaseInOut},
        {7, BTween::Back::EaseIn},
        {8, BTween::Back::EaseOut},
        {9, BTween::Back::EaseInOut},
        {10, BTween::Bounce::EaseIn},
        {11, BTween::Bounce::EaseOut},
        {12, BTween::Bounce::EaseInOut},
        {13, BTween::Expo::EaseOut},
        {-1, BTween::Expo::EaseOut},
        {std::numeric_limits<std::int32_t>::max(), BTween::Expo::EaseOut},
        {std::numeric_limits<std::int32_t>::min(), BTween::Expo::EaseOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("EaseType value " + std::to_string(c.value));
        auto ease = BTween::MakeEase(static_cast<BTween::EaseType>(c.value));
        ASSERT_NE(ease, nullptr);
        // The selected object must give exactly what the static curve gives, so the comparison has
        // no tolerance.
        for (double u : {0.0, 0.2, 0.5, 0.7, 1.0})
            EXPECT_EQ(ease->Ease(u * kD, kB, kC, kD), c.expected(u * kD, kB, kC, kD)) << "u = " << u;
    }
}

TEST(EaseTypeSelection, TheBaseEaseHasNoCurve) {
    const BTween base;
    EXPECT_EQ(base.Ease(0, kB, kC, kD), 0);
    EXPECT_EQ(base.Ease(kD, kB, kC, kD), 0);
    // Even a zero duration gives 0 here and not NaN, so the base does no division. A usable curve
    // has to come from MakeEase.
    EXPECT_EQ(base.Ease(1, 1, 1, 0), 0);
}

TEST(BTweenEndHandler, CallsEveryTargetInTheOrderAdded) {
    std::string calls;
    BTween::EndHandler more = [&] { calls += 'd'; };
    more += [&] { calls += 'e'; };

    BTween::EndHandler handler = [&] { calls += 'a'; };
    handler += [&] { calls += 'b'; };
    handler.Add([&] { calls += 'c'; });
    // Adding a handler appends its targets one by one, so d and e count separately: three, plus
    // two, plus the repeated a makes six.
    handler += more;
    handler += [&] { calls += 'a'; }; // the same target twice is called twice
    ASSERT_EQ(handler.Count(), 6u);

    handler();
    EXPECT_EQ(calls, "abcdea");
    handler.Invoke();
    EXPECT_EQ(calls, "abcdeaabcdea");
}

TEST(BTweenEndHandler, EmptyHandlersCallNothing) {
    const BTween::EndHandler unset;
    const BTween::EndHandler null = nullptr;
    // An empty function is dropped, not stored as a target. Calling it would throw
    // std::bad_function_call.
    const BTween::EndHandler emptyFunction = std::function<void()>{};
    for (const BTween::EndHandler* h : {&unset, &null, &emptyFunction}) {
        EXPECT_FALSE(*h);
        EXPECT_EQ(h->Count(), 0u);
        (*h)();
    }
}

TEST(BTweenEndHandler, ATargetMayResetItsHandlerWhileItIsCalled) {
    // What a tween does when its completion starts the next tween on the same component.
    std::string calls;
    BTween::EndHandler handler;
    handler += [&] {
        calls += 'a';
        // This assignment replaces the target list while one of its own targets is running. The
        // call must hold on to the list it began with, or the running lambda would be destroyed
        // under itself and b would be lost.
        handler = [&] { calls += 'n'; };
    };
    handler += [&] { calls += 'b'; };

    handler();
    EXPECT_EQ(calls, "ab"); // the call finishes with the targets it began with
    handler();
    EXPECT_EQ(calls, "abn");
}

TEST(BTweenEndHandler, AddingAHandlerToItselfDoublesItsTargets) {
    int count = 0;
    BTween::EndHandler handler = [&] { ++count; };
    handler += [&] { count += 10; };
    // Source and destination are the same list, so appending must not read from storage that it is
    // growing. The result is 1 + 10 + 1 + 10 = 22.
    handler += handler;
    handler();
    EXPECT_EQ(count, 22);
}

TEST(BTweenEndHandler, CopiesAreIndependent) {
    std::string calls;
    BTween::EndHandler original = [&] { calls += 'a'; };
    BTween::EndHandler copy = original;
    // If the copy shared its list with the original, the call to original below would log ab
    // instead of a.
    copy += [&] { calls += 'b'; };
    original();
    EXPECT_EQ(calls, "a");
    copy();
    EXPECT_EQ(calls, "aab");
}

} // namespace

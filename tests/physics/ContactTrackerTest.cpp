#include <gtest/gtest.h>

#include <string>

#include "engine/physics/ContactTracker.h"

using namespace engine;

namespace {

PairTouch Touch(std::uint64_t a, std::uint64_t b, bool trigger, Vector3 normal = {0, 1, 0}, float distance = 0) {
    PairTouch t;
    t.idA = a;
    t.idB = b;
    t.trigger = trigger;
    t.normal = normal;
    t.relativeVelocity = normal * 2.0f;
    t.distance = distance;
    return t;
}

// Feeds a presence pattern ('1' touching, '0' not) for one pair; returns one
// letter per step: E(nter), S(tay), X (exit) or '-' for no report.
std::string PhaseLetters(const std::string& presence, bool trigger) {
    ContactTracker tracker;
    std::string out;
    for (char c : presence) {
        std::vector<PairTouch> touches;
        if (c == '1') touches.push_back(Touch(1, 2, trigger));
        auto reports = tracker.Step(touches);
        EXPECT_LE(reports.size(), 1u);
        out += reports.empty() ? '-' : "ESX"[static_cast<int>(reports[0].phase)];
    }
    return out;
}

TEST(ContactTracker, PhasesFollowPresenceWithGraceForCollisionsOnly) {
    const struct {
        const char* presence;
        bool trigger;
        const char* expected;
    } cases[] = {
        {"111000", false, "ESSSX-"}, // exit once missing for two steps
        {"11011", false, "ESSSS"},   // one missing step is a flicker, not an exit
        {"10011", false, "ESXES"},   // two missing steps end it; the next touch enters afresh
        {"1", false, "E"},
        {"0", false, "-"},
        {"111000", true, "ESSX--"}, // triggers exit on the first step without overlap
        {"11011", true, "ESXES"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhaseLetters(c.presence, c.trigger), c.expected)
            << c.presence << (c.trigger ? " trigger" : " collision");
}

TEST(ContactTracker, DuplicateTouchesOfAPairMergeIntoTheDeepestSeenFromTheLowerId) {
    ContactTracker tracker;
    // Seen from object 5, the normal points up; the deeper touch is the one from 3's side.
    auto reports = tracker.Step({Touch(5, 3, false, {0, 1, 0}, -0.01f), Touch(3, 5, false, {1, 0, 0}, -0.02f)});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].phase, ReportPhase::Enter);
    EXPECT_EQ(reports[0].touch.idA, 3u);
    EXPECT_EQ(reports[0].touch.normal, (Vector3{1, 0, 0}));

    // Now the one from 5's side is deeper: it is turned round to 3's view.
    reports = tracker.Step({Touch(5, 3, false, {0, 1, 0}, -0.03f), Touch(3, 5, false, {1, 0, 0}, -0.02f)});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].phase, ReportPhase::Stay);
    EXPECT_EQ(reports[0].touch.idA, 3u);
    EXPECT_EQ(reports[0].touch.normal, (Vector3{0, -1, 0}));
    EXPECT_EQ(reports[0].touch.relativeVelocity, (Vector3{0, -2, 0}));
}

TEST(ContactTracker, ForgottenPairsEndSilentlyAndLaterEnterAfresh) {
    ContactTracker tracker;
    tracker.Step({Touch(1, 2, false), Touch(2, 3, true)});
    tracker.Forget(2);
    EXPECT_EQ(tracker.PairCount(), 0u);
    EXPECT_TRUE(tracker.Step({}).empty());
    auto reports = tracker.Step({Touch(1, 2, false)});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].phase, ReportPhase::Enter);
}

} // namespace

/*
 * Turns each step's list of touches into enter, stay and exit reports by keeping the known pairs
 * in m_pairs between calls. Step first folds the touches into their pairs, then reports every pair
 * once and resets its per-step flags.
 */
#include "engine/physics/ContactTracker.h"

namespace engine {

namespace {
// The same touch seen from the other side.
PairTouch Swapped(PairTouch t) {
    std::swap(t.idA, t.idB);
    std::swap(t.a, t.b);
    t.normal = -t.normal;
    t.relativeVelocity = -t.relativeVelocity;
    return t;
}
} // namespace

std::vector<PairReport> ContactTracker::Step(const std::vector<PairTouch>& touches) {
    for (const PairTouch& raw : touches) {
        // Ordering the ids gives a pair one key whichever side it came from: 7, 3 and 3, 7 both
        // land on 3, 7.
        PairTouch touch = raw.idA < raw.idB ? raw : Swapped(raw);
        auto [it, inserted] = m_pairs.try_emplace(Key{touch.idA, touch.idB});
        Tracked& tracked = it->second;
        if (inserted) tracked.entered = true;
        if (tracked.seen && tracked.last.distance <= touch.distance) continue; // keep the deepest
        tracked.last = touch;
        tracked.seen = true;
        tracked.missingSteps = 0;
    }

    std::vector<PairReport> reports;
    reports.reserve(m_pairs.size());
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        Tracked& tracked = it->second;
        ReportPhase phase = ReportPhase::Stay;
        if (tracked.seen) {
            if (tracked.entered) phase = ReportPhase::Enter;
        } else {
            // A trigger exits on its first missed step; a collision still reports Stay with its
            // last touch until it has missed kCollisionExitSteps in a row.
            int exitAfter = tracked.last.trigger ? 1 : kCollisionExitSteps;
            if (++tracked.missingSteps >= exitAfter) phase = ReportPhase::Exit;
        }
        reports.push_back({phase, tracked.last});
        tracked.seen = false;
        tracked.entered = false;
        if (phase == ReportPhase::Exit)
            it = m_pairs.erase(it);
        else
            ++it;
    }
    return reports;
}

void ContactTracker::Forget(std::uint64_t id) {
    // These pairs go without an Exit report.
    std::erase_if(m_pairs, [id](const auto& entry) { return entry.first.first == id || entry.first.second == id; });
}

} // namespace engine

// Turns the touching pairs seen after each physics step into enter/stay/exit
// reports. Collision pairs get one step of grace before they exit, because
// manifold contacts flicker at rest; trigger overlaps exit on the first step they end.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

enum class ReportPhase { Enter, Stay, Exit };

// One pair of collision objects touching after a step, seen from side a.
struct PairTouch {
    std::uint64_t idA = 0, idB = 0; // ids of the collision objects, any order
    bool trigger = false;
    Handle<GameObject> a, b;
    Vector3 point{};
    Vector3 normal{};           // from b towards a
    Vector3 relativeVelocity{}; // a's velocity minus b's
    float distance = 0;         // of the deepest point; the deepest touch wins among duplicates
};

struct PairReport {
    ReportPhase phase = ReportPhase::Enter;
    PairTouch touch; // for Stay and Exit after a missed step, the last touch seen
};

class ContactTracker {
public:
    // Collision pairs exit once missing for this many consecutive steps.
    static constexpr int kCollisionExitSteps = 2;

    // Feeds the touches of one step; returns the step's reports ordered by pair ids.
    std::vector<PairReport> Step(const std::vector<PairTouch>& touches);
    // Drops every pair of a collision object silently (it left the world).
    void Forget(std::uint64_t id);
    void Clear() { m_pairs.clear(); }
    size_t PairCount() const { return m_pairs.size(); }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Tracked {
        PairTouch last;
        int missingSteps = 0;
        bool seen = false;
        bool entered = false;
    };
    std::map<Key, Tracked> m_pairs;
};

} // namespace engine

/*
 * Rates sideways positions on the road by what the props ahead would bring there. Choose puts the
 * current target and then a grid of lanes through Score and keeps the best; no state survives a
 * call.
 */
#include "game/autoplay/LaneChooser.h"

#include <cmath>

namespace game {

namespace {

float Worth(BuffType type) {
    switch (type) {
    case BuffType::Fly:
    case BuffType::SpeedUp:
    case BuffType::Invincible: return 4;
    case BuffType::Bubble:
    case BuffType::Retard: return 3;
    case BuffType::SpeedDown: return 0;
    }
    return 0;
}

} // namespace

float LaneChooser::Score(float lane, float humanX, float speed, const std::vector<PropSighting>& props) {
    float score = -0.15f * std::fabs(lane - humanX);
    const float pace = speed > 1 ? speed : 1;
    for (const PropSighting& p : props) {
        if (p.ahead < 0 || p.ahead > LookAhead) continue;
        // At speed 12 a prop 10 ahead gives 6 * 10 / 12 = 5, so lanes up to 5.2 away still count.
        const float reach = SteerSpeed * p.ahead / pace; // how far across the rider can get before it arrives
        const bool reachable = std::fabs(lane - humanX) <= reach + 0.2f;
        const float closeness = 1 - p.ahead / LookAhead;
        const float overlap = std::fabs(lane - p.x) - (p.halfWidth + RiderHalfWidth);
        if (p.type == BuffType::SpeedDown) {
            // Obstacles count even when out of reach, and from a gap of 0.25; pick-ups need a real
            // overlap of 0.2.
            if (overlap < 0.25f) score -= 6 + 10 * closeness;
        } else if (overlap < -0.2f && reachable) {
            score += Worth(p.type) * (0.5f + closeness);
        }
    }
    return score;
}

float LaneChooser::Choose(float humanX, float speed, const std::vector<PropSighting>& props, float currentTarget) {
    float best = currentTarget;
    float bestScore = Score(currentTarget, humanX, speed, props) + KeepBonus;
    // The small slack keeps the last lane in despite rounding in the repeated additions.
    for (float lane = -LaneLimit; lane <= LaneLimit + 1e-4f; lane += LaneStep) {
        const float s = Score(lane, humanX, speed, props);
        if (s > bestScore) {
            bestScore = s;
            best = lane;
        }
    }
    return best;
}

} // namespace game

// The rider effects "BubbleEffect", "RetardEffect", "InvincibleEffect",
// "ColliderEffect" (transparent glowing shapes) and the exhaust flame "MotoFire".
// The four effects hang under a rider's motorbike model node, whose rotation is
// (0, 180, 180) when upright, so each carries the turn that stands it up again;
// the flame is built upright, for the rider's upright model frame.
#pragma once

namespace game {

constexpr float kRetardEffectLife = 1.2f;
constexpr float kColliderEffectLife = 0.5f;

void RegisterEffectContent();

} // namespace game

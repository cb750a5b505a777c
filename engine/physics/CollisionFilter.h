// Broadphase filter bits of the physics world's collision objects. They decide
// which kinds meet, and so which pairs can report: a pair needs a body (kinematic
// or dynamic) or a body's trigger on one side, kinematic bodies meet only dynamic
// bodies and triggers, and static geometry never meets static triggers.
#pragma once

namespace engine::collision_filter {

enum Group : int {
    Dynamic = 1,
    Static = 2,
    Kinematic = 4,
    StaticTrigger = 8, // a trigger on an object without a Rigidbody
    BodyTrigger = 16,  // a trigger on an object with a Rigidbody
    All = 31,
};

// Symmetric: a meets b exactly when b meets a.
constexpr int MaskFor(Group group) {
    switch (group) {
    case Dynamic: return All;
    case Static: return Dynamic | BodyTrigger;
    case Kinematic: return Dynamic | StaticTrigger | BodyTrigger;
    case StaticTrigger: return Dynamic | Kinematic | BodyTrigger;
    case BodyTrigger: return All;
    default: return 0;
    }
}

// Rays see solid geometry only: they pose as a dynamic object that meets no trigger.
constexpr int RayGroup = Dynamic;
constexpr int RayMask = Dynamic | Static | Kinematic;

} // namespace engine::collision_filter

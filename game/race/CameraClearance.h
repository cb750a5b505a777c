// Keeps the race camera out of the models around the rider: the start swoop
// comes in to two units and the finish zoom to three, close enough to put the
// lens inside a neighbour's bike on the grid, a rival's alongside, or a pillar
// of the finish arch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {
class Mesh;
class MeshRenderer;
} // namespace engine

namespace game {

// OutOfReach's ball radius for each model, kept while nothing that decides it has
// changed (the model's Transform::ReachVersion and its meshes): a race's bikes only
// turn their parts, so the walk over a model's parts is made once, not every frame.
class ReachMemo {
public:
    // As far from `root`'s origin, in its own space, as a part's box can be; negative without parts.
    float Reach(const engine::GameObject& root);

private:
    struct Part {
        const engine::MeshRenderer* renderer;
        const engine::Mesh* mesh;
        std::uint64_t meshVersion;
    };
    struct Entry {
        std::uint64_t root = 0; // instance id
        std::uint64_t version = 0;
        float reach = -1;
        std::vector<Part> parts;
    };
    std::vector<Entry> m_entries;
};

struct CameraClearance {
    // Room kept between the lens and a model's box: more than the near plane
    // reaches at the view's corners, so no polygon of the model is cut open.
    static constexpr float Margin = 0.3f;

    // World box around the enabled mesh renderers under `root`; false when it has none.
    [[nodiscard]] static bool ModelBounds(const engine::GameObject& root, engine::Bounds& out);
    // Appends the world box of each enabled mesh renderer under `root`.
    static void PartBounds(const engine::GameObject& root, std::vector<engine::Bounds>& out);
    // True when the model under `root` is so far across the road from `point` that
    // its ModelBounds box can neither lift `point` nor hold it (KeepOutside would
    // pass it over). Decided from a ball around the model that needs positions and
    // scales only, no matrices: much cheaper than the box, and the camera is far
    // from most riders most of the time. False when unsure.
    [[nodiscard]] static bool OutOfReach(const engine::GameObject& root, engine::Vector3 point, float margin,
                                         ReachMemo* memo = nullptr);
    // A box whose top (plus the margin) is at most this far above the lens is
    // passed over; the lens starts rising LiftBlend before it reaches one.
    static constexpr float MaxLift = 1;
    static constexpr float LiftBlend = 0.8f;

    // `point` kept outside every box grown by `margin`: raised over the low ones
    // it comes near (smoothly, as it moves), then moved the shortest way out of
    // any left, through a side or the top (never down through the road).
    static engine::Vector3 KeepOutside(const std::vector<engine::Bounds>& boxes, engine::Vector3 point,
                                       float margin);
    // KeepOutside's first half: only the rise over the low boxes.
    static engine::Vector3 Lift(const std::vector<engine::Bounds>& boxes, engine::Vector3 point, float margin);
    // Whether `point` is inside any box grown by `margin`.
    static bool InsideAny(const std::vector<engine::Bounds>& boxes, engine::Vector3 point, float margin);
    // Only the shortest way out, through a side or the top; boxes too close
    // together to fit between are passed over. Unchanged when already outside.
    static engine::Vector3 LeaveBoxes(const std::vector<engine::Bounds>& boxes, engine::Vector3 point,
                                      float margin);
};

} // namespace game

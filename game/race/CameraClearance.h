// Keeps the race camera out of the models around the rider: the start swoop
// comes in to two units and the finish zoom to three, close enough to put the
// lens inside a neighbour's bike on the grid, a rival's alongside, or a pillar
// of the finish arch.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {
class Mesh;
class MeshRenderer;
} // namespace engine

namespace game {

// OutOfReach's box for each model, kept while nothing that decides it has changed
// (the model's Transform::ReachVersion and its meshes): a race's bikes only turn
// their parts, so the walk over a model's parts is made once, not every frame.
class ReachMemo {
public:
    // In the root's own space, a box no part box under it reaches out of whatever
    // the parts below its children are turned to, and a ball about its origin that
    // none reaches out of whatever any part is turned to; `any` false when it has no parts.
    struct LocalBox {
        bool any = false;
        engine::Vector3 lo{}, hi{};
        float reach = -1;
    };
    LocalBox Reach(const engine::GameObject& root);

private:
    struct Part {
        const engine::MeshRenderer* renderer;
        const engine::Mesh* mesh;
        std::uint64_t meshVersion;
    };
    struct Entry {
        std::uint64_t version = 0;
        LocalBox box;
        std::vector<Part> parts;
    };
    std::unordered_map<std::uint64_t, Entry> m_entries; // by the root's instance id
};

struct CameraClearance {
    // Room kept between the lens and a model's box: more than the near plane
    // reaches at the view's corners, so no polygon of the model is cut open.
    static constexpr float Margin = 0.3f;

    // World box around the enabled mesh renderers under `root`; false when it has none.
    [[nodiscard]] static bool ModelBounds(const engine::GameObject& root, engine::Bounds& out);
    // Appends the world box of each enabled mesh renderer under `root`.
    static void PartBounds(const engine::GameObject& root, std::vector<engine::Bounds>& out);
    // True when the model under `root` is so far across the road from `point`, or
    // so far below it, that its ModelBounds box can neither lift `point` nor hold
    // it (KeepOutside would pass it over). Decided from a ball about the model's
    // origin that positions and scales place (ReachMemo keeps its radius), not a
    // matrix per part; the camera is far from most riders most of the time. False
    // when unsure.
    [[nodiscard]] static bool OutOfReach(const engine::GameObject& root, engine::Vector3 point, float margin,
                                         ReachMemo* memo = nullptr);
    // PartBounds without the parts of subtrees out of reach of `point` in that sense
    // (the boxes kept are PartBounds' own, in its order): a wide model such as the
    // finish arch is mostly far from the lens. True when something was left out.
    static bool NearPartBounds(const engine::GameObject& root, engine::Vector3 point, float margin,
                               std::vector<engine::Bounds>& out, ReachMemo* memo = nullptr);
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

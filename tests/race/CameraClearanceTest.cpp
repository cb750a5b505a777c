#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/CameraClearance.h"

namespace {

using namespace engine;
using game::CameraClearance;

Bounds Box(Vector3 min, Vector3 max) { return Bounds::FromMinMax(min, max); }

// Two bikes a lane apart (too close for the lens to stand between them) and one off on its own.
const std::vector<Bounds> kRiders{Box({-0.4f, 0, -1}, {0.4f, 1.9f, 1}), Box({0.6f, 0, -1}, {1.4f, 1.9f, 1}),
                                  Box({3.6f, 0, -1}, {4.4f, 1.9f, 1})};

TEST(CameraClearance, LeavesTheNearestWayClearOfEveryBoxNeverThroughTheRoad) {
    struct Case {
        const char* what;
        Vector3 lens, expected;
    };
    const float m = 0.3f;
    const Case cases[] = {
        {"outside every box", {2.5f, 1, 0}, {2.5f, 1, 0}},
        {"just inside the lone bike's side", {3.45f, 1, 0}, {3.6f - m, 1, 0}},
        {"just behind it", {4, 1, -1.2f}, {4, 1, -1 - m}},
        {"near its top", {4, 2.1f, 0.2f}, {4, 1.9f + m, 0.2f}},
        {"low down near its foot: out by the side, not under the road", {3.5f, 0.05f, 0}, {3.6f - m, 0.05f, 0}},
        {"in the gap between two bikes a lane apart: over them", {0.5f, 1.7f, 0}, {0.5f, 1.9f + m, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 out = CameraClearance::KeepOutside(kRiders, c.lens, m);
        EXPECT_NEAR(out.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(out.z, c.expected.z, 1e-3f);
        for (const Bounds& b : kRiders) EXPECT_FALSE(b.Contains(out, m - 1e-3f));
    }
}

// Coming in at head height beside the two close bikes, the lens eases up over
// them rather than jumping when it reaches their boxes.
TEST(CameraClearance, RisesOverLowModelsSmoothlyAsItComesNear) {
    const float m = 0.3f;
    float last = 1.7f, steepest = 0;
    for (int i = 0; i <= 200; ++i) {
        const Vector3 lens{2.5f - 2.0f * static_cast<float>(i) / 200, 1.7f, 0};
        const Vector3 out = CameraClearance::KeepOutside(kRiders, lens, m);
        for (const Bounds& b : kRiders) EXPECT_FALSE(b.Contains(out, m - 1e-3f)) << lens.x;
        EXPECT_FLOAT_EQ(out.x, lens.x) << "over, not aside";
        steepest = std::max(steepest, std::fabs(out.y - last));
        last = out.y;
    }
    EXPECT_NEAR(last, 1.9f + m, 1e-3f);
    EXPECT_LT(steepest, 0.02f) << "no step of the sweep (0.01 across) lifts it more than twice that";
}

TEST(CameraClearance, ModelBoundsCoverEveryShownPartTurnedAndPlaced) {
    Runtime rt;
    GameObject* root = GameObject::Create("Model");
    root->GetTransform().SetPosition({10, 0, 0});
    const auto cube = [] {
        MeshBuilder b;
        b.AddBox({}, {1, 1, 1}, Color::White());
        return b.BuildShared();
    }();
    GameObject* turned = GameObject::Create("Turned", &root->GetTransform());
    turned->GetTransform().SetLocalPosition({0, 2, 0});
    turned->GetTransform().SetLocalEulerAngles({0, 45, 0}); // corners reach 0.707 out
    turned->AddComponent<MeshRenderer>()->mesh = cube;
    GameObject* hidden = GameObject::Create("Hidden", &root->GetTransform());
    hidden->GetTransform().SetLocalPosition({0, 20, 0});
    hidden->AddComponent<MeshRenderer>()->mesh = cube;
    hidden->SetActive(false);

    Bounds box;
    ASSERT_TRUE(CameraClearance::ModelBounds(*root, box));
    EXPECT_NEAR(box.Min().x, 10 - 0.7071f, 1e-3f);
    EXPECT_NEAR(box.Max().y, 2.5f, 1e-3f) << "the hidden part does not count";
    GameObject* empty = GameObject::Create("Empty");
    EXPECT_FALSE(CameraClearance::ModelBounds(*empty, box));
}

} // namespace

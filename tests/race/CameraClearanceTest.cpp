/*
 * Checks how the camera's lens is kept a margin away from the boxes around models, and the
 * shortcuts that skip models or parts too far off to matter. The first tests push single points
 * and a sweep of points through KeepOutside; the next ones build small model trees and compare the
 * shortcuts with the full boxes from ModelBounds and PartBounds. A shortcut may be cautious and
 * keep something that has no effect, but it must not drop a box that would lift or hold the lens.
 * The last test compares a ReachMemo carried through a chain of changes with a new one made at
 * each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// The size is the full edge length, not half of it: a size of 1 around the origin spans -0.5 to
// 0.5.
std::shared_ptr<Mesh> WhiteBoxMesh(Vector3 center, Vector3 size) {
    MeshBuilder b;
    b.AddBox(center, size, Color::White());
    return b.BuildShared();
}

// Two bikes a lane apart (too close for the lens to stand between them) and one off on its own.
const std::vector<Bounds> kRiders{Box({-0.4f, 0, -1}, {0.4f, 1.9f, 1}), Box({0.6f, 0, -1}, {1.4f, 1.9f, 1}),
                                  Box({3.6f, 0, -1}, {4.4f, 1.9f, 1})};

TEST(CameraClearance, LeavesTheNearestWayClearOfEveryBoxNeverThroughTheRoad) {
    struct Case {
        const char* what;
        Vector3 lens, expected;
    };
    // The lens must stay this far outside a box, as if each box were 0.3 larger on every side. The
    // lone bike's side at 3.6 thus acts at 3.3, so a lens at 3.45 is moved back to 3.3. The two
    // close bikes, 0.2 apart, overlap once grown, so between them a step aside only leads into the
    // other box and the way out is up to 2.2.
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
        // The margin is eased by a thousandth because a lens that was moved out lies right on the
        // grown face, where rounding could count it as inside.
        for (const Bounds& b : kRiders) EXPECT_FALSE(b.Contains(out, m - 1e-3f));
    }
}

// Coming in at head height beside the two close bikes, the lens eases up over
// them rather than jumping when it reaches their boxes.
TEST(CameraClearance, RisesOverLowModelsSmoothlyAsItComesNear) {
    const float m = 0.3f;
    // Starts at the lens's own height, so a lift already present at the first sample would count
    // as a step too.
    float last = 1.7f, steepest = 0;
    for (int i = 0; i <= 200; ++i) {
        // Moves from x = 2.5 to x = 0.5 in 200 steps of 0.01, ending in the gap between the two
        // close bikes.
        const Vector3 lens{2.5f - 2.0f * static_cast<float>(i) / 200, 1.7f, 0};
        const Vector3 out = CameraClearance::KeepOutside(kRiders, lens, m);
        for (const Bounds& b : kRiders) EXPECT_FALSE(b.Contains(out, m - 1e-3f)) << lens.x;
        EXPECT_FLOAT_EQ(out.x, lens.x) << "over, not aside";
        // The whole rise is 0.5, from 1.7 to 2.2. Done only on reaching the grown box at x = 1.7,
        // it would come as one step of 0.5; below 0.02 a step, it has to be spread over more than
        // 25 steps.
        steepest = std::max(steepest, std::fabs(out.y - last));
        last = out.y;
    }
    // Makes sure the lens did end up above the bikes, since a sweep that lifted nothing would pass
    // the smoothness check.
    EXPECT_NEAR(last, 1.9f + m, 1e-3f);
    EXPECT_LT(steepest, 0.02f) << "no step of the sweep (0.01 across) lifts it more than twice that";
}

TEST(CameraClearance, ModelBoundsCoverEveryShownPartTurnedAndPlaced) {
    Runtime rt;
    GameObject* root = GameObject::Create("Model");
    root->GetTransform().SetPosition({10, 0, 0});
    const auto cube = WhiteBoxMesh({}, {1, 1, 1});
    GameObject* turned = GameObject::Create("Turned", &root->GetTransform());
    turned->GetTransform().SetLocalPosition({0, 2, 0});
    turned->GetTransform().SetLocalEulerAngles({0, 45, 0}); // corners reach 0.707 out
    turned->AddComponent<MeshRenderer>()->mesh = cube;
    GameObject* hidden = GameObject::Create("Hidden", &root->GetTransform());
    hidden->GetTransform().SetLocalPosition({0, 20, 0});
    hidden->AddComponent<MeshRenderer>()->mesh = cube;
    // If counted, this part would put the top of the box at 20.5 instead of 2.5.
    hidden->SetActive(false);

    Bounds box;
    // The result tells whether there was anything to measure. The box is meaningful only when it
    // is true, which is why this is an assertion and the empty model below expects false.
    ASSERT_TRUE(CameraClearance::ModelBounds(*root, box));
    EXPECT_NEAR(box.Min().x, 10 - 0.7071f, 1e-3f);
    EXPECT_NEAR(box.Max().y, 2.5f, 1e-3f) << "the hidden part does not count";
    GameObject* empty = GameObject::Create("Empty");
    EXPECT_FALSE(CameraClearance::ModelBounds(*empty, box));
}

// A model of turned, scaled and offset parts, swept around at several heights and
// spins: wherever OutOfReach says so, its box can neither lift nor hold the lens;
// and well away from it OutOfReach does say so.
TEST(CameraClearance, OutOfReachOnlyWhereTheModelsBoxCannotMatter) {
    Runtime rt;
    const auto cube = WhiteBoxMesh({0.2f, 0.5f, 0}, {1, 1, 2});
    GameObject* root = GameObject::Create("Model");
    root->GetTransform().SetPosition({10, 0, 5});
    root->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    GameObject* body = GameObject::Create("Body", &root->GetTransform());
    body->GetTransform().SetLocalPosition({0, 0.5f, 0.3f});
    body->AddComponent<MeshRenderer>()->mesh = cube;
    GameObject* arm = GameObject::Create("Arm", &body->GetTransform());
    arm->GetTransform().SetLocalPosition({0.8f, 1, -0.4f});
    // Uneven scale with a mirrored z axis, under a parent that is scaled as well and with its own
    // turn set below: a reach worked out from offsets alone would come out wrong here.
    arm->GetTransform().SetLocalScale({1.2f, 0.5f, -1});
    GameObject* wheel = GameObject::Create("Wheel", &arm->GetTransform());
    wheel->GetTransform().SetLocalPosition({0.5f, 0, 1});
    wheel->AddComponent<MeshRenderer>()->mesh = cube;

    // And one part stretched far past its offset: its box is as big as the ball allows.
    GameObject* pole = GameObject::Create("Pole");
    pole->GetTransform().SetPosition({10, 0, 5});
    GameObject* stretched = GameObject::Create("Stretched", &pole->GetTransform());
    // The mesh is 2 long in z, so this part runs 9 units each way from the pole's origin although
    // its own offset is zero.
    stretched->GetTransform().SetLocalScale({1, 1, 9});
    stretched->AddComponent<MeshRenderer>()->mesh = cube;

    const float m = CameraClearance::Margin;
    int outOfReach = 0;
    for (const float spin : {0.0f, 37.0f, 90.0f, 211.0f})
        for (GameObject* model : {root, pole}) {
            // Both models are turned on each pass, whichever of them is being measured, and the
            // box is taken after the turns so that it fits the current pose.
            root->GetTransform().SetLocalEulerAngles({0, spin, 0});
            arm->GetTransform().SetLocalEulerAngles({spin, 0, spin / 2});
            wheel->GetTransform().SetLocalEulerAngles({0, 0, spin * 3});
            pole->GetTransform().SetLocalEulerAngles({0, spin, 0});
            Bounds box;
            ASSERT_TRUE(CameraClearance::ModelBounds(*model, box));
            const std::vector<Bounds> boxes{box};
            // The grid reaches 14 units each way from the models' shared origin at x = 10, z = 5,
            // so it covers points close by as well as points far off.
            for (float x = -4; x <= 24; x += 0.25f)
                for (float z = -9; z <= 19; z += 0.25f)
                    for (const float y : {0.5f, 2.0f, 3.5f}) {
                        const Vector3 lens{x, y, z};
                        // Only one direction is tested: a false answer is allowed anywhere, since
                        // it merely costs the full check, while a true one has to be borne out
                        // below.
                        if (!CameraClearance::OutOfReach(*model, lens, m)) continue;
                        ++outOfReach;
                        const Vector3 lifted = CameraClearance::Lift(boxes, lens, m);
                        ASSERT_EQ(lifted.y, lens.y) << x << ", " << z << " spin " << spin;
                        ASSERT_FALSE(CameraClearance::InsideAny(boxes, lens, m)) << x << ", " << z;
                    }
            // Asked of root alone, because the pole's stretched part comes too near this distance
            // to promise the same for it.
            const Vector3 far{10 + 10, 1, 5};
            EXPECT_TRUE(CameraClearance::OutOfReach(*root, far, m)) << "ten units off the model's origin";
            // The middle of a model's own box must count as within reach, which rules out an
            // OutOfReach that always says yes.
            EXPECT_FALSE(CameraClearance::OutOfReach(*model, box.center, m));
        }
    // Guards against an empty pass: if OutOfReach always said no, the checks inside the loops
    // would not run at all.
    EXPECT_GT(outOfReach, 1000);

    GameObject* bare = GameObject::Create("Bare");
    EXPECT_TRUE(CameraClearance::OutOfReach(*bare, {0, 0, 0}, m)) << "no parts, no box";
}

// A wide model (an arch of pillars around a turned, offset pivot): the parts kept
// near a lens are PartBounds' own boxes in its order, and every part left out could
// neither lift nor hold the lens.
TEST(CameraClearance, NearPartBoundsLeavesOutOnlyPartsThatCannotMatter) {
    Runtime rt;
    const auto pillar = WhiteBoxMesh({0, 2, 0}, {0.6f, 4, 0.6f});
    GameObject* arch = GameObject::Create("Arch");
    arch->GetTransform().SetPosition({0, -20, 30});
    arch->GetTransform().SetLocalEulerAngles({60, 10, 0});
    for (int i = 0; i < 12; ++i) {
        GameObject* post = GameObject::Create("Post", &arch->GetTransform());
        // Posts stand 2 apart from x = -11 to 11 and 20 up from the pivot, with z cycling through
        // 0, 1 and 2. The parts are therefore far from the model's origin, and a distance to that
        // origin says little about them.
        post->GetTransform().SetLocalPosition({-11.0f + 2 * static_cast<float>(i), 20, static_cast<float>(i % 3)});
        post->GetTransform().SetLocalEulerAngles({0, 30.0f * static_cast<float>(i), 0});
        post->AddComponent<MeshRenderer>()->mesh = pillar;
        GameObject* cap = GameObject::Create("Cap", &post->GetTransform());
        // The pillar mesh spans 0 to 4 in y, so the cap sits on top of its post, and its place
        // depends on the turns of two parents.
        cap->GetTransform().SetLocalPosition({0, 4, 0});
        cap->AddComponent<MeshRenderer>()->mesh = pillar;
    }
    std::vector<Bounds> all;
    CameraClearance::PartBounds(*arch, all);
    // Twelve posts and twelve caps, one box each.
    ASSERT_EQ(all.size(), 24u);
    // Compared exactly and not within a tolerance, since the kept boxes are meant to be the same
    // values that PartBounds gives.
    const auto same = [](const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; };
    const float m = CameraClearance::Margin;
    // Shared by the whole sweep. The arch stands still, so what it stores at one lens position has
    // to hold for the next ones.
    game::ReachMemo memo;
    // Swept over the posts and a little beyond, at their mid height.
    Vector3 lo = all[0].Min(), hi = all[0].Max();
    for (const Bounds& b : all) {
        lo = {std::min(lo.x, b.Min().x), std::min(lo.y, b.Min().y), std::min(lo.z, b.Min().z)};
        hi = {std::max(hi.x, b.Max().x), std::max(hi.y, b.Max().y), std::max(hi.z, b.Max().z)};
    }
    int leftOutSomewhere = 0, keptSomewhere = 0;
    for (float x = lo.x - 4; x <= hi.x + 4; x += 0.25f)
        for (float z = lo.z - 4; z <= hi.z + 4; z += 0.25f) {
            const Vector3 lens{x, (lo.y + hi.y) / 2, z};
            std::vector<Bounds> near;
            const bool leftOut = CameraClearance::NearPartBounds(*arch, lens, m, near, &memo);
            // The returned flag has to agree with the list: true exactly when at least one part is
            // missing from it.
            ASSERT_EQ(leftOut, near.size() < all.size());
            leftOutSomewhere += leftOut;
            // Walks both lists at once. With parts A, B, C and kept boxes A, C, k goes to 1 at A,
            // B is checked as left out, and C takes k to 2. A kept box that is changed or out of
            // order is not matched, so k stops short of the kept count.
            size_t k = 0;
            for (const Bounds& b : all) {
                if (k < near.size() && same(near[k], b)) {
                    ++k;
                    continue;
                }
                const std::vector<Bounds> one{b};
                ASSERT_EQ(CameraClearance::Lift(one, lens, m).y, lens.y) << x << ", " << z;
                ASSERT_FALSE(CameraClearance::InsideAny(one, lens, m)) << x << ", " << z;
            }
            ASSERT_EQ(k, near.size()) << "the kept boxes are PartBounds' own, in order";
            keptSomewhere += !near.empty();
        }
    // Both outcomes have to occur often, or the sweep would have tested only one side of the
    // choice.
    EXPECT_GT(leftOutSomewhere, 100);
    EXPECT_GT(keptSomewhere, 100);
}

// The memo keeps a model's reach across frames; every change that could move it
// must be seen, and turning parts (every frame in a race) must not cost a walk.
TEST(CameraClearance, TheReachMemoFollowsEveryChangeThatMovesTheReach) {
    Runtime rt;
    const auto small = WhiteBoxMesh({}, {1, 1, 1}), large = WhiteBoxMesh({}, {3, 3, 3});
    GameObject* root = GameObject::Create("Model");
    GameObject* arm = GameObject::Create("Arm", &root->GetTransform());
    arm->GetTransform().SetLocalPosition({1, 0, 0});
    GameObject* hand = GameObject::Create("Hand", &arm->GetTransform());
    hand->GetTransform().SetLocalPosition({1, 0, 0});
    MeshRenderer* renderer = hand->AddComponent<MeshRenderer>();
    renderer->mesh = small;
    GameObject* spare = GameObject::Create("Spare");
    // Far away and outside the model, so it has no part in the reach until a case below makes it a
    // child of the arm.
    spare->GetTransform().SetLocalPosition({50, 0, 0});
    spare->AddComponent<MeshRenderer>()->mesh = small;

    struct Case {
        const char* what;
        std::function<void()> change;
        // Whether the change should alter the reach. Only the turned part is marked false: the
        // reach has to hold for a part however it is turned.
        bool moves;
    };
    // The cases run in order and build on each other: the mesh is edited after it was swapped in,
    // and the renderer is enabled after it was disabled. Reordering them, or dropping one, can
    // alter what a later case starts from.
    const Case cases[] = {
        {"a part turned", [&] { arm->GetTransform().SetLocalEulerAngles({0, 40, 10}); }, false},
        {"a part moved out", [&] { hand->GetTransform().SetLocalPosition({4, 0, 0}); }, true},
        {"a part scaled", [&] { arm->GetTransform().SetLocalScale({2, 2, 2}); }, true},
        {"its mesh swapped", [&] { renderer->mesh = large; }, true},
        {"its mesh edited", [&] { large->SetPositions({{0, 0, 0}, {9, 0, 0}, {0, 1, 0}}); }, true},
        {"its renderer disabled", [&] { renderer->SetEnabled(false); }, true},
        {"its renderer enabled again", [&] { renderer->SetEnabled(true); }, true},
        {"its object switched off", [&] { hand->SetActive(false); }, true},
        {"and on", [&] { hand->SetActive(true); }, true},
        {"a part added", [&] { hand->AddComponent<MeshRenderer>()->mesh = WhiteBoxMesh({}, {20, 20, 20}); }, true},
        {"a part brought in from outside", [&] { spare->GetTransform().SetParent(&arm->GetTransform(), false); }, true},
        {"that part moved out again", [&] { spare->GetTransform().SetParent(nullptr, false); }, true},
        {"a part destroyed", [&] { Destroy(hand); }, true},
    };
    using Box = game::ReachMemo::LocalBox;
    const auto same = [](const Box& a, const Box& b) { return a.any == b.any && a.lo == b.lo && a.hi == b.hi; };
    game::ReachMemo memo;
    // Fills the memo before the first change, so each later call has a stored result that could be
    // out of date.
    Box last = memo.Reach(*root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // A memo made on the spot has nothing stored, so its answer serves as the reference. No
        // frame runs between the change and this check, so the long-lived memo has to notice the
        // change on its very next call.
        const Box fresh = game::ReachMemo().Reach(*root);
        EXPECT_TRUE(same(memo.Reach(*root), fresh));
        // Checks the case itself: a change marked as moving the reach must really move it, or the
        // agreement above would prove nothing about stale results.
        EXPECT_EQ(!same(fresh, last), c.moves);
        last = fresh;
    }
}

} // namespace

/*
 * Instantiates the registered land chunks and the finish point and measures their geometry against
 * the drum that the race code uses. Each test gets its own runtime with physics and a fresh
 * registration. Geometry is gathered from the child renderers in the root's space and judged by
 * angle and distance around the drum's axis, which runs along x. The last test compares the road
 * colours where neighbouring chunks meet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/land/LandContent.h"
#include "game/props/BuffCreater.h"
#include "game/race/FinishPoint.h"
#include "game/race/SceneControl.h"

using namespace engine;

namespace {

// Taken from the race code, so the geometry is held to the radius the riders really use.
constexpr float kR = game::SceneControl::LANDRADIUS;

class LandContent : public ::testing::Test {
protected:
    Runtime rt;
    void SetUp() override {
        // Physics is in place before a test instantiates the finish point with its box collider.
        rt.AddSystem(std::make_shared<PhysicsWorld>());
        game::RegisterLandContent();
    }
    // Objects go first, then the resources their renderers draw from.
    void TearDown() override {
        rt.DestroyAll();
        Resources::Clear();
    }
    // Every renderer's mesh positions in the root's space (the root stays at the origin).
    static std::vector<Vector3> Vertices(GameObject& root, int* triangles, int* renderers) {
        std::vector<Vector3> out;
        *triangles = 0;
        *renderers = 0;
        for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
            ++*renderers;
            *triangles += r->mesh->TriangleCount();
            // Mesh positions are local to their renderer's object. With the root at the origin,
            // world space and root space are the same.
            const Matrix4 place = r->GetTransform().LocalToWorldMatrix();
            for (Vector3 p : r->mesh->Positions()) out.push_back(place.MultiplyPoint(p));
        }
        return out;
    }
};

// Checks cost, shape and look of each chunk: few renderers and a bounded triangle count, all
// vertices inside the slice, the road at riding height, and a mean colour that differs from the
// other chunks'.
TEST_F(LandContent, EveryChunkIsACheapSliceOfTheDrumWithItsPropSpawner) {
    std::vector<Color> looks;
    for (int i = 0; i < game::LandChunkCount; ++i) {
        SCOPED_TRACE(i);
        GameObject* chunk = Resources::Instantiate("Land/City" + std::to_string(i));
        ASSERT_NE(chunk, nullptr);
        EXPECT_NE(chunk->GetComponent<game::BuffCreater>(), nullptr) << "on the root, where props are hung";
        int triangles = 0, renderers = 0;
        const std::vector<Vector3> vertices = Vertices(*chunk, &triangles, &renderers);
        EXPECT_LE(renderers, 3) << "merged into few meshes";
        EXPECT_GE(triangles, 400);
        EXPECT_LE(triangles, 3000);

        float roadTop = 0;
        for (const Vector3& p : vertices) {
            // Angle around the x axis, 0 at the top of the drum (y = R, z = 0) and growing towards
            // +z. A slice is centred on the top, so 22.5 degrees reach 11.25 to either side.
            const float angle = std::atan2(p.z, p.y) * kRad2Deg;
            ASSERT_LE(std::fabs(angle), game::SceneControl::LANDANGLE / 2 + 0.01f) << "outside its 22.5-degree slice";
            ASSERT_LE(std::fabs(p.x), 33.0f) << "wider than the drum";
            ASSERT_GT(p.y, 0.0f) << "below the drum axis";
            // Only vertices within the road's edges at x = 4 and near the chunk's middle count,
            // which keeps scenery beside the road out of the height. hypot gives the distance from
            // the axis, as the surface is curved.
            if (std::fabs(p.x) < 3.99f && std::fabs(p.z) < 2.5f) roadTop = std::max(roadTop, std::hypot(p.y, p.z));
        }
        // The riders ride at radius R: the road's top (markings included) sits on it.
        EXPECT_NEAR(roadTop, kR, 0.08f);

        // A signature of the look: the mean vertex colour of the chunk.
        Color mean{0, 0, 0, 0};
        int n = 0;
        for (MeshRenderer* r : chunk->GetComponentsInChildren<MeshRenderer>(true))
            for (const Color& c : r->mesh->Colors()) {
                // Sums red, green and blue and leaves alpha out; the division by n follows after
                // the loop.
                mean = {mean.r + c.r, mean.g + c.g, mean.b + c.b, 0};
                ++n;
            }
        looks.push_back({mean.r / n, mean.g / n, mean.b / n});
    }
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            // Sum of the differences per channel: 0.02 in red and 0.02 in green make 0.04 and
            // pass.
            const float d = std::fabs(looks[a].r - looks[b].r) + std::fabs(looks[a].g - looks[b].g) +
                            std::fabs(looks[a].b - looks[b].b);
            EXPECT_GT(d, 0.03f) << "chunks " << a << " and " << b << " look alike";
        }
}

// The trigger must sit on the same object as the FinishPoint component, and both the box and the
// centre marker must be placed by the drum radius.
TEST_F(LandContent, FinishPointCarriesItsTriggerAndLineAtTheDrumTop) {
    GameObject* finish = Resources::Instantiate("FinishPoint");
    ASSERT_NE(finish, nullptr);
    auto* point = finish->GetComponent<game::FinishPoint>();
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(point->m_BoxCollider);
    EXPECT_TRUE(point->m_BoxCollider->IsTrigger());
    EXPECT_EQ(point->m_BoxCollider->GetGameObject().InstanceId(), finish->InstanceId()) << "reports reach the component";
    const Vector3 box = point->m_BoxCollider->Center();
    // Centre minus half the height is the underside: a box 4 high has to be centred at R + 2.
    EXPECT_NEAR(box.y - point->m_BoxCollider->Size().y / 2, kR, 1e-3f) << "the box stands on the road";
    EXPECT_GE(point->m_BoxCollider->Size().x, 8.0f) << "spans the road";
    ASSERT_TRUE(point->FinishPointCenter);
    EXPECT_EQ(point->FinishPointCenter->GetTransform().LocalPosition(), (Vector3{0, kR, 0}));
    int triangles = 0, renderers = 0;
    EXPECT_FALSE(Vertices(*finish, &triangles, &renderers).empty());
    EXPECT_LE(triangles, 1000);
}

} // namespace

namespace {

// The asphalt's colour at the near (-) or far (+) end of a chunk: the top face's
// vertices on the road edge at the drum's outer radius.
Color RoadEndColour(GameObject& chunk, float side) {
    Transform* ground = chunk.GetTransform().Find("Ground");
    // Without a Ground child both ends get the same default colour. The seam check would then
    // pass, but the check on largestStep in the test below would fail.
    if (!ground) return {};
    auto* renderer = ground->GetGameObject().GetComponent<MeshRenderer>();
    const Mesh& mesh = *renderer->mesh;
    // Starting at 0 admits only vertices on the wanted side of the chunk's middle.
    float best = 0;
    Color colour{};
    for (size_t i = 0; i < mesh.Positions().size(); ++i) {
        const Vector3 p = mesh.Positions()[i], n = mesh.Normals()[i];
        const float r = std::sqrt(p.y * p.y + p.z * p.z);
        // Keeps vertices on the road's edge (x = 4 or -4) and on the drum's radius, and drops
        // those whose normal points sideways, which belong to side faces.
        if (std::fabs(std::fabs(p.x) - 4) > 1e-3f || std::fabs(r - kR) > 1e-3f || std::fabs(n.x) > 0.5f) continue;
        // Multiplying by side makes the near end's negative angles positive, so one search for the
        // largest serves both ends.
        const float angle = std::atan2(p.z, p.y) * side;
        if (angle > best) {
            best = angle;
            colour = mesh.Colors()[i];
        }
    }
    return colour;
}

// Ignores alpha, like the look comparison above.
float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

} // namespace

// The pool lays chunk i + 1 ahead of chunk i (the last before the first): the
// road must run on from one district's asphalt into the next without a hard edge.
TEST_F(LandContent, NeighbouringChunksRoadsMeetInOneColour) {
    // All chunks are made before comparing, because each one is checked against its successor.
    std::vector<GameObject*> chunks;
    for (int i = 0; i < game::LandChunkCount; ++i) {
        chunks.push_back(Resources::Instantiate("Land/City" + std::to_string(i)));
        ASSERT_NE(chunks.back(), nullptr);
    }
    float largestStep = 0;
    for (int i = 0; i < game::LandChunkCount; ++i) {
        GameObject& here = *chunks[static_cast<size_t>(i)];
        // The remainder pairs the last chunk with chunk 0, closing the ring.
        GameObject& next = *chunks[static_cast<size_t>((i + 1) % game::LandChunkCount)];
        const Color farEnd = RoadEndColour(here, 1), nearEnd = RoadEndColour(next, -1);
        // Across the chunk, the road goes from one end colour to the other.
        largestStep = std::max(largestStep, Distance(RoadEndColour(here, -1), farEnd));
        EXPECT_LT(Distance(farEnd, nearEnd), 0.03f) << "between chunk " << i << " and the next: " << Distance(farEnd, nearEnd);
    }
    EXPECT_GT(largestStep, 0.03f) << "the districts' asphalts differ, so the seam test means something";
}

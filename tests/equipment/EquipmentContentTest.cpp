/*
 * Checks the registered equipment pictures and the bike body and wheel prefabs by loading them by
 * name, as the game would. The fixture registers the content before each test and destroys the
 * objects created from it afterwards. Pictures are judged by their pixels: size, painted share,
 * distinctness and colour. Prefabs are instantiated and judged by their mesh, mount points and
 * spin component, and the last test joins a wheel to a body and asks for identities that do not
 * exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/content/equipment/EquipPictures.h"
#include "game/content/equipment/EquipmentContent.h"
#include "game/content/equipment/MotorbikeBodyDesign.h"
#include "game/equipment/EquipFixedProperty.h"
#include "game/riders/WheelRotateSelf.h"

using namespace game;
using namespace engine;

namespace {

// The runtime is a member, so it exists before SetUp registers the content and is still there when
// TearDown destroys the instances.
class EquipmentContent : public ::testing::Test {
protected:
    Runtime rt;
    void SetUp() override { RegisterEquipmentContent(); }
    void TearDown() override { rt.DestroyAll(); }

    static std::string BodyName(int i) { return kMotorbikeBodyPrefabPrefix + std::to_string(i); }
    static std::string WheelName(int i) { return kMotorbikeWheelPrefabPrefix + std::to_string(i); }
};

// Copies the raw pixel bytes into a string, so two pictures are equal only if they match byte for
// byte.
std::string PixelsOf(const Texture& t) {
    const Image& image = t.Pixels();
    return std::string(reinterpret_cast<const char*>(image.Data()), image.ByteSize());
}

// Share of pixels with anything painted on them.
float Coverage(const Image& image) {
    // A pixel counts as painted when its alpha exceeds 0.05, and the comparison adds 1 or 0. The
    // image must have pixels, since an empty one would divide zero by zero.
    int covered = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) covered += image.GetPixel(x, y).a > 0.05f;
    return float(covered) / float(image.Width() * image.Height());
}

} // namespace

TEST_F(EquipmentContent, EveryPictureTheCatalogueAndScreensNameIsRegisteredAndDistinct) {
    // Icon names come from the same path function that serves catalogue items, so a change of
    // naming there without matching pictures fails here.
    std::vector<std::string> names;
    for (int i = 0; i < EquipFixedProperty::MotorcycleBodyCount; ++i) {
        Equip e = EquipFixedProperty::MotorcycleBody(i);
        names.push_back(EquipFixedProperty::GetEquipIconPath(&e));
    }
    for (int i = 0; i < EquipFixedProperty::MotorcycleWheelCount; ++i) {
        Equip e = EquipFixedProperty::MotorcycleWheel(i);
        names.push_back(EquipFixedProperty::GetEquipIconPath(&e));
    }
    // The -1 pictures belong to no catalogue entry. They are what a record with an unusable number
    // falls back to, so they are added by hand.
    names.push_back("Equips/MotorcycleBody_-1");
    names.push_back("Equips/MotorcycleWheel_-1");
    for (EquipLevelType q : kEquipLevelTypes) names.push_back("Equips/EquipsBackground_" + std::string(EquipLevelTypeName(q)));

    // Holds the pixels of the pictures seen so far. An insert that reports no new element means
    // two names share one look.
    std::set<std::string> looks;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Resources::Has<Texture>(name));
        auto texture = Resources::Load<Texture>(name);
        EXPECT_EQ(texture->Width(), kEquipPictureSize);
        EXPECT_EQ(texture->Height(), kEquipPictureSize);
        EXPECT_GT(Coverage(texture->Pixels()), 0.05f);
        EXPECT_TRUE(looks.insert(PixelsOf(*texture)).second) << "looks like another picture";
    }
}

TEST_F(EquipmentContent, IconsLeaveTheQualityBackgroundShowingAroundThem) {
    auto wheel = Resources::Load<Texture>("Equips/MotorcycleWheel_0");
    auto body = Resources::Load<Texture>("Equips/MotorcycleBody_0");
    auto background = Resources::Load<Texture>("Equips/EquipsBackground_Rare");
    // A pixel near the corner must be clear, or the icon would hide the quality colour behind it.
    EXPECT_LT(wheel->Pixels().GetPixel(2, 2).a, 0.01f);
    EXPECT_LT(body->Pixels().GetPixel(2, 2).a, 0.01f);
    EXPECT_LT(Coverage(body->Pixels()), 0.6f);
    EXPECT_GT(Coverage(background->Pixels()), 0.9f);
}

TEST_F(EquipmentContent, EachQualityBackgroundIsPaintedInThatQualitysOwnColour) {
    // Below the gloss, the background's colour must be nearer its own quality's
    // colour than any other's: a name paired with the wrong quality, or two
    // qualities sharing a colour, fails here.
    auto distance = [](const Color& a, const Color& b) {
        // Straight-line distance between two colours in red, green and blue; alpha plays no part.
        return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
    };
    for (EquipLevelType quality : kEquipLevelTypes) {
        const std::string name = "Equips/EquipsBackground_" + std::string(EquipLevelTypeName(quality));
        SCOPED_TRACE(name);
        auto texture = Resources::Load<Texture>(name);
        ASSERT_NE(texture, nullptr);
        // Multiplying before dividing keeps the integer arithmetic right: a 128 pixel picture
        // would sample row 89, whereas 7 / 10 on its own is 0.
        const Color shown = texture->Pixels().GetPixel(kEquipPictureSize / 2, kEquipPictureSize * 7 / 10);
        const float own = distance(shown, EquipQualityColor(quality));
        for (EquipLevelType other : kEquipLevelTypes) {
            if (other == quality) continue;
            EXPECT_LT(own, distance(shown, EquipQualityColor(other))) << "nearer " << EquipLevelTypeName(other);
        }
    }
}

TEST_F(EquipmentContent, BodiesStandOnTheGroundFacingForwardWithBothWheelPoints) {
    // 0-2 are the catalogue's; the computer riders ride 2-6 (rider index + 1).
    std::set<std::size_t> meshes;
    for (int i = 0; i < kMotorbikeBodyDesignCount; ++i) {
        SCOPED_TRACE(BodyName(i));
        GameObject* body = Resources::Instantiate(BodyName(i));
        ASSERT_NE(body, nullptr);
        Transform* front = body->GetTransform().Find(kWheelFrontPointName);
        Transform* back = body->GetTransform().Find(kWheelBackPointName);
        ASSERT_TRUE(front && back);
        // A wheel centred one radius above the ground just touches it, so both mount points must
        // sit at exactly that height.
        EXPECT_FLOAT_EQ(front->LocalPosition().y, kWheelRadius);
        EXPECT_FLOAT_EQ(back->LocalPosition().y, kWheelRadius);
        // Front must lie further along positive z than back, which fixes the forward direction as
        // well as the wheelbase.
        EXPECT_GT(front->LocalPosition().z - back->LocalPosition().z, 1.0f);

        auto* renderer = body->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh);
        std::string why;
        EXPECT_TRUE(renderer->mesh->Validate(&why)) << why;
        const Bounds bounds = renderer->mesh->GetBounds();
        EXPECT_NEAR(bounds.Max().y, 0.9f, 0.1f);
        EXPECT_GE(bounds.Min().y, 0.0f);
        EXPECT_LE(renderer->mesh->TriangleCount(), 700);
        // Hashes the vertex colours rather than the positions, so bodies that share a shape still
        // count as different when they are painted differently.
        meshes.insert(std::hash<std::string>{}(std::string(reinterpret_cast<const char*>(renderer->mesh->Colors().data()),
                                                          renderer->mesh->Colors().size() * sizeof(Color))));
    }
    EXPECT_EQ(meshes.size(), size_t(kMotorbikeBodyDesignCount));
}

TEST_F(EquipmentContent, WheelsSpinAboutTheirAxleAndTheirTreadFacesOutward) {
    for (int i = 0; i < EquipFixedProperty::MotorcycleWheelCount; ++i) {
        SCOPED_TRACE(WheelName(i));
        GameObject* wheel = Resources::Instantiate(WheelName(i));
        ASSERT_NE(wheel, nullptr);
        auto* spinner = wheel->GetComponent<WheelRotateSelf>();
        ASSERT_NE(spinner, nullptr);
        // The axle runs along x, so a spin about y or z would make the wheel wobble or steer.
        EXPECT_TRUE(spinner->RotateAxialX);
        EXPECT_FALSE(spinner->RotateAxialY || spinner->RotateAxialZ);
        EXPECT_EQ(spinner->m_Transform.Get(), wheel);

        const Mesh& mesh = *wheel->GetComponent<MeshRenderer>()->mesh;
        std::string why;
        ASSERT_TRUE(mesh.Validate(&why)) << why;
        EXPECT_LE(mesh.TriangleCount(), 400);
        EXPECT_NEAR(mesh.GetBounds().Max().y, kWheelRadius, 0.005f);
        // Triangles on the tread (at the full radius) must face away from the axle.
        int tread = 0;
        const auto& p = mesh.Positions();
        const auto& idx = mesh.Indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vector3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
            // The centroid's distance from the axle ignores x, because x runs along the axle.
            const Vector3 mid = (a + b + c) * (1.0f / 3);
            const float radius = std::sqrt(mid.y * mid.y + mid.z * mid.z);
            // The centroid of a flat facet lies slightly inside the full radius, hence the 0.96.
            // The limit on x leaves out triangles towards the sides, which need not face outward.
            if (radius < kWheelRadius * 0.96f || std::fabs(mid.x) > 0.04f) continue;
            ++tread;
            // The cross product gives the side the winding faces. A positive dot product with the
            // direction away from the axle means that side is the outer one.
            EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), Vector3{0, mid.y, mid.z}), 0) << "triangle " << t / 3;
        }
        // Without this the loop could skip every triangle and the test would pass having checked
        // nothing.
        EXPECT_GT(tread, 0);
    }
}

TEST_F(EquipmentContent, WheelsMountOnABodyAndAbsentIdentitiesResolveToNothing) {
    GameObject* body = Resources::Instantiate(BodyName(1));
    Transform* point = body->GetTransform().Find(kWheelFrontPointName);
    GameObject* wheel = Resources::Instantiate(WheelName(17), point, false);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetTransform().Parent(), point);
    // The body stands at the origin, so the mounted wheel's world height is that of the mount
    // point. An added offset would show here.
    EXPECT_NEAR(wheel->GetTransform().Position().y, kWheelRadius, 1e-5f);

    LogCapture log; // an absent item has identity -1
    EXPECT_EQ(Resources::Instantiate(BodyName(-1)), nullptr);
    EXPECT_EQ(Resources::Instantiate(WheelName(-1)), nullptr);
    // Wheel 17 was found above, so 18 tests the first number past the end.
    EXPECT_EQ(Resources::Instantiate(WheelName(18)), nullptr);
}

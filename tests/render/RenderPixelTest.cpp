// Pixel tests of the GL path: scenes drawn into a small offscreen window and read back.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiDrawList.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

// Passes false as the second argument of Create, which keeps scene lights out of the result, so a
// test can expect the exact colour it passed. An alpha below 1 does not set the transparent flag
// here; callers that want blending pass true as well.
std::shared_ptr<Material> Unlit(Color color, bool transparent = false) {
    auto m = Material::Create(color, false);
    m->transparent = transparent;
    return m;
}

// Row 0 is the top of the image, so red and green are the upper pair and blue and white the lower.
// Nearest filtering keeps each quarter one flat colour, so a probe away from the seams reads an
// exact texel.
std::shared_ptr<Texture> Quadrants() {
    Image img(2, 2);
    img.SetPixel(0, 0, Color::Red());
    img.SetPixel(1, 0, Color::Green());
    img.SetPixel(0, 1, Color::Blue());
    img.SetPixel(1, 1, Color::White());
    return Texture::Create(std::move(img), TextureFilter::Nearest);
}

class RenderPixels : public GlTest {};

struct LightCase {
    const char* name;
    Vector3 lightEuler;
    float boxYaw;
    float expectedRed; // ambient 0.35 + 0.5 * max(0, n . towardsLight)
};
// GoogleTest finds this overload through the parameter's namespace and prints the case name in
// failure messages instead of a dump of the struct's bytes.
void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class LitBox : public GlTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LitBox, RedBoxIsLitByTheLightFacingItAndTheClearColourFillsTheCorner) {
    AddCamera();
    // At half intensity the brightest case stays at 0.35 + 0.5 = 0.85. Full intensity would give
    // 1.35, which clamps to 1 and would hide an error in the sum.
    AddLight(GetParam().lightEuler, 0.5f);
    // AddBox takes no rotation, so the yaw is set on the object afterwards. The mesh is centred on
    // its own origin, so the box turns in place and stays over the middle of the screen.
    AddBox({0, 0, 0}, {1.5f, 1.5f, 1.5f}, Material::Create(Color::Red()))
        ->GetGameObject()
        .GetTransform()
        .SetLocalEulerAngles({0, GetParam().boxYaw, 0});
    Image frame = Frame();
    // The probes below are worked out from kWidth and kHeight, so a frame of another width has to
    // stop the test before they are read.
    ASSERT_EQ(frame.Width(), kWidth);
    EXPECT_TRUE(Near(ScreenPixel(frame, kWidth / 2, kHeight / 2), {GetParam().expectedRed, 0, 0, 1}, 0.02f));
    EXPECT_TRUE(Near(ScreenPixel(frame, 0, 0), Color::Blue(), 0.01f));
    EXPECT_TRUE(Near(ScreenPixel(frame, kWidth - 1, kHeight - 1), Color::Blue(), 0.01f));
}

// The ambient 0.35 is the floor. A light tilted 60 degrees adds 0.5 * cos 60 = 0.25, giving 0.60;
// one from behind has a negative dot product, clamped to 0, so only the floor remains.
INSTANTIATE_TEST_SUITE_P(Directions, LitBox,
                         ::testing::Values(LightCase{"HeadOn", {0, 0, 0}, 0, 0.85f},
                                           LightCase{"FromAbove", {60, 0, 0}, 0, 0.60f},
                                           LightCase{"FromBehind", {0, 180, 0}, 0, 0.35f},
                                           LightCase{"Grazing", {0, 90, 0}, 0, 0.35f},
                                           // Its faces turn with it: both visible ones at 45 degrees to the light.
                                           LightCase{"TurnedBox", {0, 0, 0}, 45, 0.35f + 0.5f * 0.7071f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UvCase {
    const char* name;
    // The offset's y counts down from the top of the texture. Offset (0.5, 0) with scale (0.5,
    // 0.5) shows u from 0.5 to 1 and v from 0 to 0.5, the green quarter, while (0, 0.5) selects
    // the blue one.
    Vector2 offset, scale;
    Color topLeft, topRight, bottomLeft, bottomRight;
};
void PrintTo(const UvCase& c, std::ostream* os) { *os << c.name; }

class TexturedQuad : public GlTest, public ::testing::WithParamInterface<UvCase> {};

TEST_P(TexturedQuad, UnlitQuadShowsTheTextureTheRightWayUp) {
    AddCamera();
    AddLight({0, 180, 0}); // unlit: a light from behind must not darken it
    auto material = Material::Create(Color::White(), false);
    material->mainTexture = Quadrants();
    material->mainTextureOffset = GetParam().offset;
    material->mainTextureScale = GetParam().scale;
    MeshBuilder b;
    b.AddQuad({2, 2}, Color::White());
    AddMesh({}, b.BuildShared(), material);
    Image frame = Frame();
    // Each probe lies 20 pixels from the centre both ways, inside one quarter of the quad and well
    // off the seams where texels meet.
    const int cx = kWidth / 2, cy = kHeight / 2, d = 20;
    EXPECT_TRUE(Near(ScreenPixel(frame, cx - d, cy + d), GetParam().topLeft, 0.01f));
    EXPECT_TRUE(Near(ScreenPixel(frame, cx + d, cy + d), GetParam().topRight, 0.01f));
    EXPECT_TRUE(Near(ScreenPixel(frame, cx - d, cy - d), GetParam().bottomLeft, 0.01f));
    EXPECT_TRUE(Near(ScreenPixel(frame, cx + d, cy - d), GetParam().bottomRight, 0.01f));
}

// The two offset cases expect one colour at all four probes: a scale of a half stretches a single
// texel over the whole quad, so any other colour means the offset or scale went wrong.
INSTANTIATE_TEST_SUITE_P(
    OffsetAndScale, TexturedQuad,
    ::testing::Values(UvCase{"Whole", {0, 0}, {1, 1}, Color::Red(), Color::Green(), Color::Blue(), Color::White()},
                      UvCase{"OffsetToTopRight", {0.5f, 0}, {0.5f, 0.5f}, Color::Green(), Color::Green(),
                             Color::Green(), Color::Green()},
                      UvCase{"OffsetToBottomLeft", {0, 0.5f}, {0.5f, 0.5f}, Color::Blue(), Color::Blue(),
                             Color::Blue(), Color::Blue()}),
    [](const auto& info) { return std::string(info.param.name); });

struct FogCase {
    const char* name;
    bool on;
    FogMode mode;
    // Linear cases use start and end and leave density at 0; the exponential ones use density and
    // leave start and end at 0.
    float start, end, density;
    float distance;      // to the box's front face
    float expectedGreen; // white mixed towards red fog by the fog factor
};
void PrintTo(const FogCase& c, std::ostream* os) { *os << c.name; }

class Fog : public GlTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(Fog, TintsAnObjectTowardTheFogColourByDistance) {
    const FogCase& c = GetParam();
    RenderSettings::fog = c.on;
    RenderSettings::fogMode = c.mode;
    RenderSettings::fogColor = Color::Red();
    RenderSettings::fogStartDistance = c.start;
    RenderSettings::fogEndDistance = c.end;
    RenderSettings::fogDensity = c.density;
    // With the camera at the origin, the box's z is also its distance. The black background makes
    // a box that failed to draw show up as a red channel of 0.
    AddCamera({0, 0, 0}, Color::Black());
    float size = c.distance * 0.1f; // the same screen size at every distance
    // The centre is pushed back by half the size so that the front face lies at the stated
    // distance. For 70 the size is 7, the centre is at 73.5 and the face at 70.
    AddBox({0, 0, c.distance + size / 2}, {size, size, size}, Unlit(Color::White()));
    Color centre = ScreenPixel(Frame(), kWidth / 2, kHeight / 2);
    // White and the red fog both have full red, so this channel stays 1 at every fog factor; only
    // green and blue carry the measurement.
    EXPECT_NEAR(centre.r, 1, 0.01f);
    EXPECT_NEAR(centre.g, c.expectedGreen, 0.02f);
    EXPECT_NEAR(centre.b, c.expectedGreen, 0.02f);
}

// Linear keeps (end - distance) / (end - start): (100 - 70) / 100 = 0.30, while (50 - 70) / 40 is
// negative and clamps to 0. Exponential keeps exp(-0.02 * 50) = 0.368, and its square form
// exp(-(0.02 * 30)^2) = exp(-0.36) = 0.698.
INSTANTIATE_TEST_SUITE_P(Modes, Fog,
                         ::testing::Values(FogCase{"LinearNear", true, FogMode::Linear, 0, 100, 0, 10, 0.90f},
                                           FogCase{"LinearFar", true, FogMode::Linear, 0, 100, 0, 70, 0.30f},
                                           FogCase{"LinearBeyondEnd", true, FogMode::Linear, 10, 50, 0, 70, 0.0f},
                                           FogCase{"Exponential", true, FogMode::Exponential, 0, 0, 0.02f, 50, 0.368f},
                                           FogCase{"ExponentialSquared", true, FogMode::ExponentialSquared, 0, 0,
                                                   0.02f, 30, 0.698f},
                                           FogCase{"Off", false, FogMode::Linear, 0, 100, 0, 70, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderPixels, UiQuadsLandOnTheirPixelRectsInsideTheirScissor) {
    UiDrawList list;
    // The clip cuts the green quad, which spans x 10 to 50, down to x 30 to 50. That makes x = 20
    // a test of the clip and x = 55 a test of the quad's own edge.
    list.PushClip({30, 0, 100, 200});
    list.AddQuad(10, 20, 50, 60, 0, 0, 1, 1, Color::Green(), nullptr);
    list.PopClip();
    Image stripes(1, 2);
    stripes.SetPixel(0, 0, Color::Red());
    stripes.SetPixel(0, 1, Color::Blue());
    // The quad spans y 100 to 150, so its two texels meet at y = 125: the probe at 140 reads row
    // 0, red, and the one at 110 reads row 1, blue. The white tint leaves the texels unchanged.
    list.AddQuad(60, 100, 90, 150, 0, 0, 1, 1, Color::White(), Texture::Create(std::move(stripes), TextureFilter::Nearest));
    list.AddQuad(60, 10, 90, 40, 0, 0, 1, 1, Color::Green().WithAlpha(0.5f), nullptr);
    // The provider hands out a pointer to a local list captured by reference, so no frame may be
    // drawn through it once this body has returned.
    render->SetUiDrawListProvider([&] { return &list; });

    Image frame = Frame(); // no camera: the screen clears to black under the UI
    EXPECT_TRUE(Near(ScreenPixel(frame, 40, 40), Color::Green(), 0.01f));
    EXPECT_TRUE(Near(ScreenPixel(frame, 20, 40), Color::Black(), 0.01f)) << "left of the scissor";
    EXPECT_TRUE(Near(ScreenPixel(frame, 55, 40), Color::Black(), 0.01f)) << "right of the quad";
    EXPECT_TRUE(Near(ScreenPixel(frame, 40, 65), Color::Black(), 0.01f)) << "above the quad";
    EXPECT_TRUE(Near(ScreenPixel(frame, 75, 140), Color::Red(), 0.01f)) << "texture top at the quad's top";
    EXPECT_TRUE(Near(ScreenPixel(frame, 75, 110), Color::Blue(), 0.01f));
    EXPECT_TRUE(Near(ScreenPixel(frame, 75, 25), {0, 0.5f, 0, 1}, 0.02f)) << "alpha-blended over black";
}

// Each expected colour depends on the order of blending, so a wrong sort changes the numbers and
// not just the look. All materials are unlit, which leaves only the blend arithmetic in the
// result.
TEST_F(RenderPixels, TransparentObjectsBlendBackToFrontOverOpaqueOnes) {
    Camera* camera = AddCamera({0, 0, -5}, Color::Black());
    camera->fieldOfView = 90;
    MeshBuilder b;
    b.AddQuad({3, 3}, Color::White());
    auto quad = b.BuildShared();
    // Two half-transparent quads above the axis, created near-first so only sorting puts the far one first.
    AddMesh({0, 1, -1}, quad, Unlit(Color::Green().WithAlpha(0.5f), true));
    // Seen from z = -5, the ray through the probe at height 1.5 on the near quad reaches this one
    // at 1.5 * 6 / 4 = 2.25. The quad spans -0.5 to 2.5, so both quads cover that pixel.
    AddMesh({0, 1, 1}, quad, Unlit(Color::Red().WithAlpha(0.5f), true));
    // Below the axis: an opaque box seen through a half-transparent quad created before it.
    AddMesh({0, -2, 0}, quad, Unlit(Color::Red().WithAlpha(0.5f), true));
    // Created after the glass in front of it, so drawing in creation order would not leave the box
    // underneath. Opaque objects have to come first whatever their age.
    AddBox({0, -2, 3}, {1, 1, 1}, Unlit(Color::Blue()));
    Image frame = Frame();
    // Projects a world point to the pixel it lands on. The projection's y runs upwards, as
    // ScreenPixel expects, so the result is passed on without a flip.
    auto at = [&](Vector3 world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return ScreenPixel(frame, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Red at half alpha over black gives (0.5, 0, 0), and green over that gives (0.25, 0.5, 0).
    // The reverse order would give (0.5, 0.25, 0), far outside the tolerance.
    EXPECT_TRUE(Near(at({0, 1.5f, -1}), {0.25f, 0.5f, 0, 1}, 0.02f)) << "red first, then green over it";
    EXPECT_TRUE(Near(at({0, -2, 2.5f}), {0.5f, 0, 0.5f, 1}, 0.02f)) << "blue box, then red over it";
}

TEST_F(RenderPixels, SkyboxIsAGradientFromTheFogColourUpToTheBackground) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = {1, 1, 0, 1};
    // AddCamera sets a solid clear, so the skybox has to be chosen afterwards. The background
    // colour passed in then serves as the top of the gradient.
    AddCamera({0, 0, 0}, Color::Blue())->clearFlags = CameraClear::Skybox;
    Image frame = Frame();
    EXPECT_TRUE(Near(ScreenPixel(frame, 10, kHeight - 1), Color::Blue(), 0.02f));
    EXPECT_TRUE(Near(ScreenPixel(frame, 10, 0), {1, 1, 0, 1}, 0.02f));
    // Halfway up, the sky is the mean of its ends: yellow (1, 1, 0) and blue (0, 0, 1) average to
    // (0.5, 0.5, 0.5).
    EXPECT_TRUE(Near(ScreenPixel(frame, 10, kHeight / 2), {0.5f, 0.5f, 0.5f, 1}, 0.03f));
}

// The sky is drawn after the opaque meshes, on the far plane: it must fill only what
// they leave empty, and the transparent ones must still blend over it.
TEST_F(RenderPixels, TheSkyStaysBehindOpaqueMeshesAndUnderTransparentOnes) {
    RenderSettings::fog = false;
    Camera* camera = AddCamera({0, 0, -5}, Color::Blue());
    camera->clearFlags = CameraClear::Skybox;
    auto at = [&](const Image& frame, Vector3 world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return ScreenPixel(frame, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Vector3 glassAt{0, -1.5f, 0};
    // The sky is measured at the glass's pixel before any mesh exists. The expected blend is then
    // built from what was drawn there, not from a second copy of the gradient formula.
    const Color sky = at(Frame(), glassAt);

    AddBox({0, 1.5f, 0}, {1, 1, 1}, Unlit(Color::Red()));
    MeshBuilder b;
    b.AddQuad({1, 1}, Color::White());
    AddMesh(glassAt, b.BuildShared(), Unlit(Color::Green().WithAlpha(0.5f), true));
    Image frame = Frame();
    // The probe is on the box's front face, half a unit nearer than its centre, so the projected
    // pixel belongs to the surface the camera sees.
    EXPECT_TRUE(Near(at(frame, {0, 1.5f, -0.5f}), Color::Red(), 0.01f)) << "the sky drew over an opaque box";
    // Half of the green glass plus half of the sky measured earlier. If the sky were drawn after
    // the glass, the sky's share would not be halved like this.
    const Color blended{sky.r * 0.5f, 0.5f + sky.g * 0.5f, sky.b * 0.5f, 1};
    EXPECT_TRUE(Near(at(frame, glassAt), blended, 0.02f)) << "the glass is not blended over the sky";
    EXPECT_TRUE(Near(ScreenPixel(frame, 0, 0), ScreenPixel(Frame(), 0, 0), 0.01f));
}

TEST_F(RenderPixels, CamerasDrawInDepthOrderInsideTheirViewports) {
    // Created first but given the higher depth, so creation order and depth order disagree. Drawn
    // in creation order, the full-screen red camera would wipe out the green half.
    Camera* right = AddCamera({0, 0, 0}, Color::Green());
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    AddCamera({0, 0, 0}, Color::Red())->depth = 0; // full screen, drawn first
    Image frame = Frame();
    // This pixel also shows that the right camera's clear stays inside its viewport: it starts at
    // x = 48, and a clear of the whole window would turn x = 10 green.
    EXPECT_TRUE(Near(ScreenPixel(frame, 10, 80), Color::Red(), 0.01f));
    EXPECT_TRUE(Near(ScreenPixel(frame, kWidth - 10, 80), Color::Green(), 0.01f));
}

TEST_F(RenderPixels, RenderToTextureDrawsOnlyTheCameraLayersTopRowFirst) {
    constexpr int kIconLayer = 5;
    GameObject* camObject = GameObject::Create("icon camera");
    camObject->GetTransform().SetPosition({100, 0, -5});
    auto* icon = camObject->AddComponent<Camera>();
    icon->SetEnabled(false); // only drawn on request
    icon->orthographic = true;
    // Half the view's height, so 32 rows cover 3 units, about 10.7 rows a unit. The red box, from
    // y = 0.2 to 1.2, fills roughly rows 3 to 14, and the green one rows 18 to 29.
    icon->orthographicSize = 1.5f;
    icon->clearFlags = CameraClear::SolidColor;
    icon->backgroundColor = Color::Clear();
    // The mask has one bit per layer, so 1 << 5 admits layer 5 alone. Both coloured boxes have to
    // be moved to that layer or the picture stays empty.
    icon->cullingMask = 1u << kIconLayer;
    AddBox({100, 0.7f, 0}, {1, 1, 1}, Unlit(Color::Red()))->GetGameObject().SetLayer(kIconLayer);
    AddBox({100, -0.7f, 0}, {1, 1, 1}, Unlit(Color::Green()))->GetGameObject().SetLayer(kIconLayer);
    // At 5 units square it fills the whole 3-unit view behind the others, so if the mask were
    // ignored, white would appear in the gap and in the corner.
    AddBox({100, 0, 2}, {5, 5, 1}, Unlit(Color::White())); // default layer: left out

    Image image = render->RenderToImage(*icon, 32, 32);
    ASSERT_EQ(image.Width(), 32);
    EXPECT_TRUE(Near(image.GetPixel(16, 6), Color::Red(), 0.01f)) << "row 0 is the top";
    EXPECT_TRUE(Near(image.GetPixel(16, 25), Color::Green(), 0.01f));
    EXPECT_TRUE(Near(image.GetPixel(16, 16), Color::Clear(), 0.01f)) << "the gap shows no other layer";
    EXPECT_TRUE(Near(image.GetPixel(0, 0), Color::Clear(), 0.01f));

    // The target's texture draws like any texture: the right way up.
    auto target = RenderTexture::Create(32, 32);
    ASSERT_TRUE(render->RenderCameraToTexture(*icon, *target));
    UiDrawList list;
    // The icon camera is disabled, so this quad is all the frame shows. Stretching 32 rows over
    // 160 pixels makes each row 5 pixels high: red covers about 16 to 69 pixels from the top,
    // which includes the probe 30 below it.
    list.AddQuad(0, 0, kWidth, kHeight, 0, 0, 1, 1, Color::White(), target->ColorTexture());
    render->SetUiDrawListProvider([&] { return &list; });
    Image frame = Frame();
    EXPECT_TRUE(Near(ScreenPixel(frame, kWidth / 2, kHeight - 30), Color::Red(), 0.01f));
    EXPECT_TRUE(Near(ScreenPixel(frame, kWidth / 2, 30), Color::Green(), 0.01f));
}

TEST_F(RenderPixels, EditedMeshesAndTexturesReachTheScreenOnTheNextFrame) {
    AddCamera({0, 0, -5}, Color::Black());
    MeshBuilder b;
    b.AddQuad({1, 1}, Color::Red());
    auto mesh = b.BuildShared();
    AddMesh({-0.5f, 0, 0}, mesh, Unlit(Color::White()));
    auto texture = Texture::Create(Image(1, 1, Color::Green()));
    auto textured = Unlit(Color::White());
    textured->mainTexture = texture;
    AddMesh({0.5f, 0, 0}, mesh, textured); // red vertices times green texels: black at first
    Vector3 left = Camera::AllCameras()[0]->WorldToScreenPoint({-0.5f, 0, 0});
    Vector3 right = Camera::AllCameras()[0]->WorldToScreenPoint({0.5f, 0, 0});
    // Takes the frame as an argument because the same two points are read before and after the
    // edits. Each is the centre of its quad, well away from the edge the two quads share at x = 0.
    auto at = [&](const Image& f, Vector3 p) { return ScreenPixel(f, static_cast<int>(p.x), static_cast<int>(p.y)); };

    Image before = Frame();
    EXPECT_TRUE(Near(at(before, left), Color::Red(), 0.01f));
    EXPECT_TRUE(Near(at(before, right), Color::Black(), 0.01f));
    // Both objects share this mesh, so one edit changes both. The right quad needs both edits to
    // turn blue: new vertices alone would show green, and new texels alone would leave red times
    // blue, which is black.
    for (Color& c : mesh->EditColors()) c = Color::White();
    texture->EditPixels().Fill(Color::Blue());
    Image after = Frame();
    EXPECT_TRUE(Near(at(after, left), Color::White(), 0.01f));
    EXPECT_TRUE(Near(at(after, right), Color::Blue(), 0.01f));
}

TEST_F(RenderPixels, APictureUploadedInBandsReachesTheScreenRowForRowInItsOwnColours) {
    // Wide enough that a band holds 7 rows, so 160 rows end on a part band; every row
    // its own colour with red and blue apart, so a swapped channel, a band at the
    // wrong height or a dropped last band shows.
    constexpr int kPictureWidth = 2100;
    // Each channel is a whole number over 255, so it survives 8-bit storage exactly. Row 0 is (0,
    // 255, 40) and row 159 is (159, 96, 129), the blue wrapping at 256.
    auto colourOf = [](int row) {
        return Color(static_cast<float>(row) / 255, static_cast<float>(255 - row) / 255,
                     static_cast<float>((row * 7 + 40) & 0xFF) / 255);
    };
    // The picture is as tall as the window, so each picture row lands on one screen row. In bands
    // of 7, its 160 rows make 22 full bands and a last one of 6.
    Image picture(kPictureWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) picture.SetPixel(x, y, colourOf(y));
    auto texture = Texture::Create(std::move(picture), TextureFilter::Nearest);
    UiDrawList list;
    // The right edge samples u = 96 / 2100, so the 96 columns on screen show 96 texels at their
    // own size and nothing is scaled either way.
    list.AddQuad(0, 0, kWidth, kHeight, 0, 0, static_cast<float>(kWidth) / kPictureWidth, 1, Color::White(), texture);
    render->SetUiDrawListProvider([&] { return &list; });
    const Image shown = Frame();
    for (int y = 0; y < kHeight; ++y) {
        SCOPED_TRACE(y);
        // Reads with GetPixel, whose rows count from the top like the picture's own. A tolerance
        // of half an 8-bit level allows no rounding error: each byte has to match.
        EXPECT_TRUE(Near(shown.GetPixel(kWidth / 2, y), colourOf(y), 0.5f / 255));
    }
}

TEST_F(RenderPixels, PicturesUploadedDuringTheFrameLeaveItAsWhenTheyWereAlreadyUploaded) {
    // The first frame reads and uploads its pictures between draws: the UI's first ones
    // while the 3D view rasterises, each large later one after handing the draws before
    // it to the rasteriser. Blending, scissors and bound textures must carry over, so the
    // first frame equals the next, which has nothing to upload.
    auto picture = [](int side, float blue, int* reads) {
        Image image(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.SetPixel(x, y, Color(static_cast<float>(x) / side, static_cast<float>(y) / side, blue, 0.75f));
        // The source lambda keeps its own copy of the image and counts each call through the
        // pointer, so the counter has to outlive every draw that might read the picture.
        return Texture::CreateFromSource(side, side, [reads, image] {
            ++*reads;
            return image;
        });
    };
    struct Case {
        const char* name;
        bool depthBuffer;
        bool view3d; // through the scene buffer when the window has no depth buffer
    };
    for (const Case& c : {Case{"UI alone", true, false}, Case{"3D view copied from the scene buffer", false, true}}) {
        SCOPED_TRACE(c.name);
        Runtime own;
        if (c.view3d) {
            AddCamera({0, 1, -5}, Color::Blue());
            AddLight({30, 20, 0}, 0.6f);
            AddBox({0, 0, 0}, {2, 2, 2}, Material::Create(Color::Red()));
        }
        int reads = 0;
        UiDrawList list;
        list.AddQuad(0, 0, kWidth, kHeight, 0, 0, 1, 1, Color::Black().WithAlpha(0.4f), nullptr);
        list.AddQuad(10, 10, 70, 70, 0, 0, 1, 1, Color::White(), Quadrants());
        // The picture's texels have alpha 0.75 and the tint 0.8, so what was drawn beneath still
        // shows through at 40 percent. Losing earlier draws or the blend state during the upload
        // would change the bytes.
        list.AddQuad(0, 0, kWidth, kHeight / 2, 0, 0, 1, 1, Color::White().WithAlpha(0.8f), picture(900, 0.2f, &reads));
        list.PushClip({20, 30, 60, 100});
        list.AddQuad(5, 40, 90, 90, 0, 0, 1, 1, Color::Red().WithAlpha(0.3f), nullptr);
        list.AddQuad(0, 0, kWidth, kHeight, 0, 0, 1, 1, Color::White().WithAlpha(0.9f), picture(300, 0.7f, &reads));
        list.PopClip();
        list.AddQuad(30, 120, 80, 150, 0, 0, 1, 1, Color::Green().WithAlpha(0.5f), nullptr);
        std::shared_ptr<Window> window = Window::Create({.title = "uploads", .width = kWidth, .height = kHeight,
                                                         .resizable = false, .vsync = false, .hidden = true,
                                                         .depthBuffer = c.depthBuffer});
        ASSERT_TRUE(window);
        // This local hides the fixture's member of the same name, so every call on render down to
        // the end of the loop acts on the new window.
        RenderSystem render(window);
        render.SetUiDrawListProvider([&] { return &list; });
        render.SetPartialRedraw(false); // the second frame is drawn whole too
        render.DrawFrame();
        const Image first = render.ReadPixels();
        // Both pictures are read during the first frame. The second check of the count, after
        // another frame, shows that nothing was read again.
        EXPECT_EQ(reads, 2);
        render.DrawFrame();
        const Image second = render.ReadPixels();
        EXPECT_EQ(reads, 2) << "each picture read once";
        // memcmp reads the same number of bytes from both images, so their sizes have to agree
        // first. The comparison itself allows no difference at all.
        ASSERT_EQ(first.ByteSize(), second.ByteSize());
        EXPECT_EQ(std::memcmp(first.Data(), second.Data(), first.ByteSize()), 0);
        // Two frames that both lack the picture would also compare equal. In the UI-only case this
        // pixel's blue comes from the picture alone: 0.7 * 0.75 * 0.9, about 0.47.
        EXPECT_GT(ScreenPixel(first, 50, 100).b, 0.4f) << "the clipped picture shows";
    }
    // GL calls go to whichever context is current, and the windows made in the loop took that
    // place. The fixture's renderer and the next tests need the shared window's context back.
    SharedWindow()->MakeCurrent();
}

TEST_F(RenderPixels, AnUploadedTextureWithASourceStaysWithoutItsCpuCopyOverLaterFrames) {
    // A picture that can be read back (a cache file) is let go after its upload;
    // drawing it again must neither read it back nor keep it.
    int reads = 0;
    auto texture = Texture::Create(Image(4, 4, Color::Green()), TextureFilter::Nearest);
    // The texture already holds its pixels when it gets this source, so the first upload needs no
    // read. Any call counted here means the pixels were fetched again.
    texture->SetPixelSource([&reads] {
        ++reads;
        return Image(4, 4, Color::Green());
    });
    UiDrawList list;
    list.AddQuad(0, 0, kWidth, kHeight, 0, 0, 1, 1, Color::White(), texture);
    render->SetUiDrawListProvider([&] { return &list; });
    render->SetPartialRedraw(false); // every frame drawn whole, as in a race
    for (int frame = 0; frame < 3; ++frame) {
        Image shown = Frame();
        EXPECT_TRUE(Near(ScreenPixel(shown, kWidth / 2, kHeight / 2), Color::Green(), 0.01f)) << "frame " << frame;
        // Checked after each frame, not only the last, so a copy kept by the upload or brought
        // back by a later draw is caught where it happens.
        EXPECT_FALSE(texture->HoldsPixels()) << "frame " << frame;
    }
    EXPECT_EQ(reads, 0);
}

TEST_F(RenderPixels, AWindowWithoutADepthBufferDrawsTheSameDepthTestedPicture) {
    // Two boxes through each other: which one shows where depends on the depth test.
    AddCamera({0, 1.5f, -5}, Color::Blue())->GetGameObject().GetTransform().SetLocalEulerAngles({15, 0, 0});
    AddLight({30, 20, 0}, 0.6f);
    AddBox({0, 0, 0}, {2, 2, 2}, Material::Create(Color::Red()))
        ->GetGameObject()
        .GetTransform()
        .SetLocalEulerAngles({0, 40, 0});
    AddBox({0.2f, 0.3f, 0}, {3, 0.8f, 0.8f}, Material::Create(Color::Green()))
        ->GetGameObject()
        .GetTransform()
        .SetLocalEulerAngles({0, -25, 10});
    // Each window gets a renderer of its own, gone before the next one draws: a
    // device owns what it uploaded (the suite's shared renderer draws nothing here).
    auto draw = [](bool depthBuffer, float scale) {
        std::shared_ptr<Window> window = Window::Create({.title = "depth", .width = kWidth, .height = kHeight,
                                                         .resizable = false, .vsync = false, .hidden = true,
                                                         .depthBuffer = depthBuffer});
        // GoogleTest's ASSERT macros return void and cannot be used in a lambda that returns an
        // image. An empty image reports the failure instead, and the caller asserts on it.
        if (!window) return Image();
        if (depthBuffer) EXPECT_TRUE(window->HasDepthBuffer());
        RenderSystem own(window);
        own.SetPartialRedraw(false);
        own.SetSceneScale(scale);
        own.DrawFrame();
        return own.ReadPixels();
    };
    // A scale of 1 compares the plain copy of the scene; 0.5 draws the scene smaller and stretches
    // it to the window, so the scaling step is compared too.
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        const Image bare = draw(false, scale), withDepth = draw(true, scale);
        ASSERT_FALSE(bare.Empty());
        ASSERT_EQ(bare.Width(), withDepth.Width());
        ASSERT_EQ(bare.Height(), withDepth.Height());
        // At 1:1 the scene buffer's copy is exact. Stretched, a window without a depth
        // buffer lets llvmpipe take its 8-bit linear path for the stretch, whose bilinear
        // weights round a level or two off the float path's.
        const int allowed = scale == 1.0f ? 0 : 2;
        // Holds the largest difference in any single byte, so one wrong pixel is enough to fail
        // and cannot be averaged away. The bytes are widened to int before subtracting so that the
        // difference keeps its sign.
        int worst = 0;
        for (size_t i = 0; i < withDepth.ByteSize(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(bare.Data()[i]) - static_cast<int>(withDepth.Data()[i])));
        EXPECT_LE(worst, allowed) << "not the picture a window with a depth buffer shows";
    }
    SharedWindow()->MakeCurrent();
}

TEST_F(RenderPixels, MeshesBeyondSixteenBitIndicesDrawWhole) {
    GameObject* camObject = GameObject::Create("camera");
    camObject->GetTransform().SetPosition({0, 5, 0});
    camObject->GetTransform().SetLocalEulerAngles({90, 0, 0}); // looking down, +z up the screen
    auto* camera = camObject->AddComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::Black();
    camera->fieldOfView = 40;
    MeshBuilder b;
    // A grid of about 300 by 300 has some 90,000 vertices, more than the 65,536 that a 16-bit
    // index can address.
    b.AddPlane({4, 4}, 300, Color::Green());
    auto plane = b.BuildShared();
    // Without 32-bit indices the rest of the test would pass without touching the case it is for,
    // so it stops here if the builder picked the smaller format.
    ASSERT_EQ(plane->GetIndexFormat(), IndexFormat::UInt32);
    AddMesh({}, plane, Unlit(Color::White()));
    Image frame = Frame();
    // The far rows of the plane (-z, the bottom of the screen) use indices above 65535.
    for (float z : {1.5f, 0.0f, -1.5f}) {
        // Probes the top, middle and bottom of the plane. Indices cut to 16 bits would wrap round
        // to earlier vertices and leave part of it undrawn, showing black.
        Vector3 p = camera->WorldToScreenPoint({0.3f, 0, z});
        EXPECT_TRUE(Near(ScreenPixel(frame, static_cast<int>(p.x), static_cast<int>(p.y)), Color::Green(), 0.01f))
            << "z = " << z;
    }
}

TEST_F(RenderPixels, BadMeshDataIsReportedOnceAndTheRestStillDraws) {
    AddCamera({0, 0, -5}, Color::Black());
    auto bad = std::make_shared<Mesh>();
    bad->name = "broken";
    bad->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three vertices allow indices 0 to 2, so 7 points past the end of the vertex data.
    bad->SetIndices({0, 1, 7});
    AddMesh({}, bad, Unlit(Color::Red()));
    AddBox({0, 0, 1}, {1, 1, 1}, Unlit(Color::Green()));
    // Started after the scene is built and before the first frame, so the count covers the drawing
    // alone.
    LogCapture log;
    Image frame;
    // Three frames, because a warning repeated per frame would look correct after just one. The
    // count over all of them has to be exactly 1.
    for (int i = 0; i < 3; ++i) frame = Frame();
    EXPECT_TRUE(Near(ScreenPixel(frame, kWidth / 2, kHeight / 2), Color::Green(), 0.01f));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "broken"));
}

struct SpriteCase {
    const char* name;
    Vector2 pivot;
    int left, bottom; // expected screen pixel rect of a 40 x 20 pixel sprite
};
void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }

class Sprites : public GlTest, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(Sprites, CoverTheirPixelSizeOverPixelsPerUnitAroundThePivot) {
    Camera* camera = AddCamera({0, 0, -5}, Color::Black());
    camera->orthographic = true;
    camera->orthographicSize = 1; // 80 screen pixels per unit
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->texture = Texture::Create(Image(50, 25, Color::White())); // 0.5 x 0.25 units at 100 per unit
    sprite->pivot = GetParam().pivot;
    Image frame = Frame();
    // The limits start inverted, so that the first bright pixel sets all four. If nothing is
    // drawn, the width comes out as -1 - 96 + 1 = -96 and the size checks fail.
    int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (ScreenPixel(frame, x, y).r > 0.5f) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_EQ(maxX - minX + 1, 40);
    EXPECT_EQ(maxY - minY + 1, 20);
    EXPECT_EQ(minX, GetParam().left);
    EXPECT_EQ(minY, GetParam().bottom);
}

// The sprite's pivot sits at the screen centre, (48, 80). A centred pivot puts the left edge at 48
// - 20 = 28 and the bottom at 80 - 10 = 70; a bottom-left pivot puts them at 48 and 80.
INSTANTIATE_TEST_SUITE_P(Pivots, Sprites,
                         ::testing::Values(SpriteCase{"Centre", {0.5f, 0.5f}, 28, 70},
                                           SpriteCase{"BottomLeft", {0, 0}, 48, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderPixels, ScreenshotsAreTopRowFirstAndOpaqueAndFramesSaveOnRequest) {
    UiDrawList list;
    // Covers the top ten rows of the window at half alpha, so a saved file shows both which way up
    // it is and whether the quad's alpha leaked into it.
    list.AddQuad(0, kHeight - 10, kWidth, kHeight, 0, 0, 1, 1, Color::Red().WithAlpha(0.5f), nullptr);
    render->SetUiDrawListProvider([&] { return &list; });
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "motodrum_render_shots";
    std::filesystem::create_directories(dir);
    const std::string requested = (dir / "requested.png").string();
    // This only records the path. The file is written while the next frame is rendered, so it is
    // looked for after runtime.Frame.
    render->RequestScreenshot(requested);
    runtime.Frame(0.02f); // Render: draw, save, present
    ASSERT_TRUE(std::filesystem::exists(requested));

    // The second route: draw without going through the runtime, then save what was just drawn.
    // Both files have to pass the same checks.
    render->DrawFrame();
    const std::string direct = (dir / "direct.png").string();
    ASSERT_TRUE(render->SaveScreenshot(direct));
    for (const std::string& path : {requested, direct}) {
        std::optional<Image> shot = Image::LoadPng(path);
        ASSERT_TRUE(shot) << path;
        ASSERT_EQ(shot->Width(), kWidth);
        ASSERT_EQ(shot->Height(), kHeight);
        EXPECT_TRUE(Near(shot->GetPixel(5, 2), {0.5f, 0, 0, 1}, 0.02f)) << path;
        EXPECT_TRUE(Near(shot->GetPixel(5, kHeight - 2), Color::Black(), 0.01f)) << path;
    }
    LogCapture quiet;
    // Saving does not create missing folders; the failure comes back as false and the test carries
    // on.
    EXPECT_FALSE(render->SaveScreenshot((dir / "missing-folder" / "x.png").string()));
    std::filesystem::remove_all(dir);
}

TEST_F(RenderPixels, ResizingTheWindowResizesTheScreenAndTheFrame) {
    SharedWindow()->SetSize(120, 200);
    // The new size reaches App while events are handled, so pumping has to come between SetSize
    // and the checks.
    SharedWindow()->PumpEvents();
    // Compared with the drawable size, in pixels, which is what the renderer fills; on a scaled
    // display it can differ from the window's own size.
    EXPECT_EQ(App::ScreenWidth(), SharedWindow()->DrawableWidth());
    EXPECT_EQ(App::ScreenHeight(), SharedWindow()->DrawableHeight());
    Image frame = Frame();
    EXPECT_EQ(frame.Width(), SharedWindow()->DrawableWidth());
    EXPECT_EQ(frame.Height(), SharedWindow()->DrawableHeight());
    EXPECT_EQ(frame.Width(), 120);
    // The window is shared by the whole suite, so its size has to be put back for the tests that
    // follow. The checks above are EXPECTs, which continue after a failure, so this line is still
    // reached.
    SharedWindow()->SetSize(kWidth, kHeight);
    SharedWindow()->PumpEvents();
    EXPECT_EQ(App::ScreenWidth(), kWidth);
}

} // namespace
} // namespace rendertest

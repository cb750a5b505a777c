/*
 * Checks the list of quads that the UI system produces for drawing: their screen bounds, texture
 * coordinates, colours, clip rectangles and order. Tests build a small canvas tree, rebuild the
 * list and unpack it into one record per quad, so an element that must not be drawn shows up as a
 * missing record. Screen y runs upwards while v runs down the texture, which is why the lower half
 * of an image has the higher v values.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;
using ui_test::ExpectRect;
using ui_test::Quads;

namespace {

class UiDrawing : public ui_test::UiScene {
protected:
    // Twice as wide as high, so that mixing up the axes changes the aspect and the texture
    // coordinates.
    std::shared_ptr<Texture> sprite = Texture::Create(engine::Image(64, 32, Color::White()));

    // Rebuilds the list directly, so a test can change a component and look at the result without
    // running a frame.
    std::vector<ui_test::DrawnQuad> Drawn() {
        ui->Rebuild();
        return Quads(ui->DrawList());
    }
};

TEST_F(UiDrawing, FillAmountCutsTheQuadAndItsUvs) {
    // One fill setting with the part of the image and of the texture it must leave. Both are cut
    // by the same share, so the picture is cropped and not squeezed: a quarter from the right
    // keeps x from 250 to 300 and u from 0.75 to 1.
    struct Case {
        const char* name;
        ImageType type;
        FillMethod method;
        FillOrigin origin;
        float amount;
        Rect bounds; // screen
        float uMin, uMax, vMin, vMax;
    };
    // The image covers (100, 100)-(300, 200); v runs down the texture.
    const Case cases[] = {
        {"simple ignores the fill", ImageType::Simple, FillMethod::Horizontal, FillOrigin::Left, 0.25f, {100, 100, 200, 100}, 0, 1, 0, 1},
        {"quarter from the left", ImageType::Filled, FillMethod::Horizontal, FillOrigin::Left, 0.25f, {100, 100, 50, 100}, 0, 0.25f, 0, 1},
        {"quarter from the right", ImageType::Filled, FillMethod::Horizontal, FillOrigin::Right, 0.25f, {250, 100, 50, 100}, 0.75f, 1, 0, 1},
        {"half from the bottom", ImageType::Filled, FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {100, 100, 200, 50}, 0, 1, 0.5f, 1},
        {"half from the top", ImageType::Filled, FillMethod::Vertical, FillOrigin::Top, 0.5f, {100, 150, 200, 50}, 0, 1, 0, 0.5f},
        {"above one is clamped", ImageType::Filled, FillMethod::Horizontal, FillOrigin::Left, 1.7f, {100, 100, 200, 100}, 0, 1, 0, 1},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    UiImage* image = ImageBox(*canvas, "Bar", 100, 100, 200, 100);
    image->sprite = sprite;
    // The same image is reused, so each case sets all four fill settings and inherits nothing from
    // the one before.
    for (const Case& c : cases) {
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        auto quads = Drawn();
        ASSERT_EQ(quads.size(), 1u) << c.name;
        ExpectRect(quads[0].bounds, c.bounds, c.name);
        EXPECT_NEAR(quads[0].uMin, c.uMin, 1e-5f) << c.name;
        EXPECT_NEAR(quads[0].uMax, c.uMax, 1e-5f) << c.name;
        EXPECT_NEAR(quads[0].vMin, c.vMin, 1e-5f) << c.name;
        EXPECT_NEAR(quads[0].vMax, c.vMax, 1e-5f) << c.name;
        EXPECT_EQ(quads[0].command.texture, sprite) << c.name;
    }
    image->type = ImageType::Filled;
    // Nothing is left to show, so no quad may be produced, not even one of zero width.
    image->SetFillAmount(0);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(UiDrawing, SpriteRectsAndAspectPickTheRightPixels) {
    Canvas* canvas = MakeCanvas("Canvas");
    UiImage* image = ImageBox(*canvas, "Icon", 100, 100, 200, 200);
    image->sprite = sprite;
    image->spriteRect = Rect{16, 8, 32, 16}; // pixels from the texture's top-left
    image->preserveAspect = true;            // 2:1 sprite in a square: full width, half height
    auto quads = Drawn();
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0].bounds, {100, 100, 200, 100}, "aspect-fitted, pivot at the bottom");
    // On the 64 x 32 texture, u runs from 16 / 64 = 0.25 to 48 / 64 = 0.75, and v from 8 / 32 =
    // 0.25 to 24 / 32 = 0.75.
    EXPECT_NEAR(quads[0].uMin, 0.25f, 1e-6f);
    EXPECT_NEAR(quads[0].uMax, 0.75f, 1e-6f);
    EXPECT_NEAR(quads[0].vMin, 0.25f, 1e-6f);
    EXPECT_NEAR(quads[0].vMax, 0.75f, 1e-6f);
    EXPECT_NEAR(quads[0].vAtBottomLeft, 0.75f, 1e-6f); // the sprite's bottom row is at the bottom
    // The size is that of the chosen part, not of the whole 64 x 32 texture.
    EXPECT_EQ(image->SpriteSize(), (Vector2{32, 16}));

    // A raw image shows its uvRect of the texture; no texture draws plain colour.
    RawImage* raw = Box(*canvas, "Raw", 400, 100, 100, 100)->GetGameObject().AddComponent<RawImage>();
    // Given as x, y, width and height in texture shares, so this is u from 0.5 to 1 and v from 0
    // to 0.5.
    raw->uvRect = {0.5f, 0, 0.5f, 0.5f};
    // With the icon switched off, the raw image's quad is the only one in the list.
    image->SetEnabled(false);
    quads = Drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].command.texture, nullptr);
    EXPECT_NEAR(quads[0].uMin, 0.5f, 1e-6f);
    EXPECT_NEAR(quads[0].vMax, 0.5f, 1e-6f);
}

TEST_F(UiDrawing, CanvasGroupAlphaMultipliesVertexColour) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* outer = Box(*canvas, "Outer", 0, 0, 500, 500);
    auto* outerGroup = outer->GetGameObject().AddComponent<CanvasGroup>();
    outerGroup->alpha = 0.5f;
    RectTransform* inner = Box(*outer, "Inner", 0, 0, 500, 500);
    auto* innerGroup = inner->GetGameObject().AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    ImageBox(*inner, "Faded", 0, 0, 100, 100, Color(1, 0.5f, 0, 0.8f));

    auto quads = Drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].rgba, Color(1, 0.5f, 0, 0.2f).ToRgba8()); // 0.8 x 0.5 x 0.5; colour untouched

    // Leaving out the outer group removes one factor of 0.5: 0.8 x 0.5 = 0.4.
    innerGroup->ignoreParentGroups = true;
    EXPECT_EQ(Drawn()[0].rgba, Color(1, 0.5f, 0, 0.4f).ToRgba8());
    outerGroup->alpha = 0; // a fade to zero draws nothing below, whatever the inner groups say
    innerGroup->ignoreParentGroups = false;
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(UiDrawing, MasksClipTheirDescendantsOnly) {
    Canvas* canvas = MakeCanvas("Canvas");
    UiImage* maskImage = ImageBox(*canvas, "Viewport", 100, 100, 300, 300, Color::Red());
    auto* mask = maskImage->GetGameObject().AddComponent<Mask>();
    ImageBox(*maskImage, "Child", 0, 0, 50, 50, Color::Green());
    RectTransform* strip = Box(*maskImage, "Strip", 100, 100, 400, 100); // reaches past the viewport
    // The strip has a clip but no graphic, so it adds no quad of its own, and the four expected
    // are Viewport, Child, Grandchild and After.
    strip->GetGameObject().AddComponent<RectMask2D>();
    ImageBox(*strip, "Grandchild", 0, 0, 400, 100, Color::Blue());
    ImageBox(*canvas, "After", 600, 600, 50, 50, Color::Black());

    auto quads = Drawn();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_FALSE(quads[0].command.clipped) << "the mask's own graphic";
    EXPECT_TRUE(quads[1].command.clipped);
    EXPECT_EQ(quads[1].command.clip, (ScissorRect{100, 100, 300, 300}));
    EXPECT_TRUE(quads[2].command.clipped);
    // The strip starts at (200, 200) and would reach x = 600, but the viewport ends at 400, so 200
    // of its 400 pixels remain.
    EXPECT_EQ(quads[2].command.clip, (ScissorRect{200, 200, 200, 100})) << "nested clips intersect";
    EXPECT_FALSE(quads[3].command.clipped) << "a sibling after the mask";

    // Hiding the mask's graphic drops only its own quad. The clip must stay in force for what is
    // below it.
    mask->showMaskGraphic = false;
    quads = Drawn();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].rgba, Color::Green().ToRgba8());
    EXPECT_EQ(quads[0].command.clip, (ScissorRect{100, 100, 300, 300}));
}

// Each image carries a number in its blue channel that identifies it in the list. The front canvas
// is created first, so drawing in order of creation would fail. Back, with sorting order -1, comes
// first: parent 1, its child 2, then the sibling 4, and last 3 from the front canvas.
TEST_F(UiDrawing, OrderIsCanvasesBySortingOrderThenDepthFirst) {
    Canvas* front = MakeCanvas("Front", 3);
    ImageBox(*front, "F", 0, 0, 10, 10, Color::Hex(0x000003));
    Canvas* back = MakeCanvas("Back", -1);
    UiImage* parent = ImageBox(*back, "P", 0, 0, 10, 10, Color::Hex(0x000001));
    ImageBox(*parent, "PChild", 0, 0, 10, 10, Color::Hex(0x000002));
    ImageBox(*back, "Sibling", 0, 0, 10, 10, Color::Hex(0x000004));
    // Both ways of switching an image off are tried, on the object and on the component. Their
    // number 9 is not in the expected order, so either one being drawn fails the test.
    ImageBox(*back, "Inactive", 0, 0, 10, 10, Color::Hex(0x000009))->GetGameObject().SetActive(false);
    ImageBox(*back, "Disabled", 0, 0, 10, 10, Color::Hex(0x000009))->SetEnabled(false);
    Frame(); // the system rebuilds at render time

    std::vector<std::uint32_t> order;
    for (const auto& q : Quads(ui->DrawList())) order.push_back(q.rgba);
    std::vector<std::uint32_t> expected;
    // The expected numbers go through the same conversion as the drawn colours, so the comparison
    // does not depend on how the channels are packed.
    for (std::uint32_t blue : {1u, 2u, 4u, 3u}) expected.push_back(Color::Hex(blue).ToRgba8());
    EXPECT_EQ(order, expected);
}

} // namespace

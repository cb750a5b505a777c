#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/PictureSlices.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using namespace engine;

bool SameBits(const Image& a, const Image& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && std::memcmp(a.Data(), b.Data(), a.ByteSize()) == 0;
}

// A colour that differs for every (key, row): a wrong column or row never matches by chance.
Color SliceFixtureColour(int key, int row) {
    return Color::Hex(static_cast<std::uint32_t>((key * 2654435761u + static_cast<unsigned>(row) * 40503u) & 0xFFFFFF));
}

TEST(SliceLayout, SegmentsCoverTheWholeAxisFromTheStoredOne) {
    struct Case {
        const char* what;
        SliceAxis axis;
        float from, to;
        std::vector<SliceSegment> expected;
    };
    const SliceAxis tiles{20, 3, 4, 5};   // a middle of three whole tiles
    const SliceAxis partial{18, 3, 4, 5}; // two tiles and half of one
    const SliceAxis stretched{100, 10, 1, 6};
    const Case cases[] = {
        {"whole tiles", tiles, 0, 20, {{0, 3, 0, 3}, {3, 7, 3, 7}, {7, 11, 3, 7}, {11, 15, 3, 7}, {15, 20, 7, 12}}},
        {"a last tile cut short", partial, 0, 18, {{0, 3, 0, 3}, {3, 7, 3, 7}, {7, 11, 3, 7}, {11, 13, 3, 5}, {13, 18, 7, 12}}},
        {"a stretch inside two tiles", partial, 5.5f, 12, {{5.5f, 7, 5.5f, 7}, {7, 11, 3, 7}, {11, 12, 3, 4}}},
        {"a stretched column", stretched, 0, 100, {{0, 10, 0, 10}, {10, 94, 10.5f, 10.5f}, {94, 100, 11, 17}}},
        {"inside the tail", stretched, 96, 120, {{96, 100, 13, 17}}},
        {"an axis kept whole", SliceAxis{8, 8, 0, 0}, 2, 8, {{2, 8, 2, 8}}},
        {"nothing", tiles, 7, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<SliceSegment> got = SliceSegments(c.axis, c.from, c.to);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(got[i].from, c.expected[i].from);
            EXPECT_FLOAT_EQ(got[i].to, c.expected[i].to);
            EXPECT_FLOAT_EQ(got[i].storedFrom, c.expected[i].storedFrom);
            EXPECT_FLOAT_EQ(got[i].storedTo, c.expected[i].storedTo);
        }
    }
    EXPECT_EQ(partial.Stored(), 12);
    EXPECT_EQ(stretched.Stored(), 17);
    struct Index {
        int whole, stored;
    };
    for (Index i : {Index{2, 2}, Index{3, 3}, Index{7, 3}, Index{12, 4}, Index{13, 7}, Index{17, 11}})
        EXPECT_EQ(partial.StoredIndex(i.whole), i.stored) << i.whole;
    EXPECT_FALSE((SliceAxis{10, 6, 2, 3}.Valid())) << "ends and span longer than the whole";
    EXPECT_FALSE((SliceAxis{10, -1, 2, 3}.Valid()));
}

TEST(SliceLayout, FoundSlicesGiveThePictureBackBitForBit) {
    // Columns 4..23 repeat every 5 (each column of the period its own colour), the
    // ends are unlike anything else.
    auto periodic = [] {
        Image image(30, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 30; ++x) image.SetPixel(x, y, SliceFixtureColour(x >= 4 && x < 24 ? 100 + (x - 4) % 5 : x, y));
        return image;
    };
    struct Case {
        const char* what;
        std::function<Image()> picture;
        int periodX, periodY;
        SliceAxis x, y; // expected
    };
    const Case cases[] = {
        // The head keeps the run's first column, the tail starts on the span's phase.
        {"a period of five", periodic, 5, 0, {30, 5, 5, 10}, {6, 6, 0, 0}},
        {"one odd pixel in the middle", [&] {
             Image image = periodic();
             image.SetPixel(16, 3, Color::Red());
             return image;
         }, 5, 0, {30, 5, 5, 15}, {6, 6, 0, 0}},
        {"no repeat at that period", periodic, 3, 0, {30, 30, 0, 0}, {6, 6, 0, 0}},
        {"a rounded box stretched both ways", [] {
             Image image(40, 30);
             Painter(image).FillRoundedRect(2, 1, 36, 27, 8, Color::Hex(0x3366CC));
             Painter(image).StrokeRoundedRect(3, 2, 34, 25, 7, 2, Color::White());
             return image;
         }, 1, 1, {40, 11, 1, 11}, {30, 10, 1, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image whole = c.picture();
        const PictureSlices slices = FindSlices(whole, c.periodX, c.periodY);
        EXPECT_EQ(slices.x, c.x);
        EXPECT_EQ(slices.y, c.y);
        const Image stored = CutSlices(whole, slices);
        EXPECT_EQ(stored.Width(), slices.x.Stored());
        EXPECT_EQ(stored.Height(), slices.y.Stored());
        EXPECT_EQ(stored.Slices().has_value(), slices.x.Sliced() || slices.y.Sliced());
        EXPECT_TRUE(SameBits(ExpandSlices(stored), whole));
    }
}

// Sliced pictures drawn by the UI on a real GL context, against the whole picture drawn the same way.
class SlicedPictures : public rendertest::GlTest {
protected:
    // The picture over the screen rectangle (x, y, w, h) (y up), under an overlay canvas.
    Image Draw(const std::shared_ptr<Texture>& texture, engine::Rect where) {
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>()->Refresh();
        RectTransform* rt = RectTransform::Create("Picture", &root->GetTransform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({where.width, where.height});
        rt->SetAnchoredPosition({where.x, where.y});
        RawImage* raw = rt->GetGameObject().AddComponent<RawImage>();
        raw->texture = texture;
        UiDrawList list;
        raw->Build(list, 1);
        render->SetUiDrawListProvider([&] { return &list; });
        Image frame = Frame();
        render->SetUiDrawListProvider(nullptr);
        return frame;
    }
    static int LargestDifference(const Image& a, const Image& b) {
        int worst = 0;
        for (size_t i = 0; i < a.ByteSize(); ++i) worst = std::max(worst, std::abs(a.Data()[i] - b.Data()[i]));
        return worst;
    }
};

TEST_F(SlicedPictures, AtOneToOneTheSlicesDrawTheWholePictureExactly) {
    // Every stored pixel its own colour and half of them see-through, a last tile cut
    // short along x and a stretched row along y: a seam a pixel off, a tile started
    // at the wrong phase or a stretched row sampled off its centre all show.
    Image stored(15, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 15; ++x) stored.SetPixel(x, y, SliceFixtureColour(x, y).WithAlpha((x + y) % 2 ? 1.0f : 0.6f));
    stored.SetSlices(PictureSlices{{37, 5, 4, 6}, {30, 3, 1, 4}});
    const Image whole = ExpandSlices(stored);
    const auto sliced = Texture::Create(stored);
    ASSERT_EQ(sliced->Width(), 37) << "layout sees the whole picture";
    ASSERT_EQ(sliced->Height(), 30);
    const engine::Rect where{13, 41, 37, 30};
    const Image shown = Draw(sliced, where);
    const Image expected = Draw(Texture::Create(whole), where);
    EXPECT_EQ(LargestDifference(shown, expected), 0);
    // And the picture really is there (not two blank frames).
    EXPECT_TRUE(rendertest::Near(rendertest::ScreenPixel(shown, 13 + 20, 41 + 29 - 15), whole.GetPixel(20, 15), 1.5f / 255));
}

TEST_F(SlicedPictures, ScaledAndFilteredTheyShowNoSeam) {
    // A found layout keeps each stored span's neighbours, so a filtered draw at another
    // scale matches the whole picture's too, up to rounding.
    Image whole(46, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 46; ++x) whole.SetPixel(x, y, SliceFixtureColour(x >= 6 && x < 40 ? 50 + (x - 6) % 7 : x, y / 3));
    const Image stored = CutSlices(whole, FindSlices(whole, 7, 0));
    ASSERT_TRUE(stored.Slices());
    ASSERT_LT(stored.Width(), 30);
    for (float scale : {0.61f, 1.73f}) {
        SCOPED_TRACE(scale);
        const engine::Rect where{3.3f, 20.6f, 46 * scale, 20 * scale};
        EXPECT_LE(LargestDifference(Draw(Texture::Create(stored), where), Draw(Texture::Create(whole), where)), 2);
    }
}

} // namespace

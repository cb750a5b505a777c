// The painter: coverage that matches each shape's area, gradients that hit their
// end colours, source-over blending, and the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/render/Painter.h"

using namespace engine;

namespace {

// Paints shapes into small in-memory images and judges them by their pixels. Adding up alpha over
// an image that began transparent gives the painted area in pixels, provided the ink is opaque and
// nothing is painted twice; the area table and the clip test rest on that. Other tests look at
// single pixels for gradients, blending, masks and stamps. A second table draws each picture
// twice, by the fast path and by the reference path, and compares them byte by byte. The last test
// holds the blend of one pixel against the formula written in floats.
float CoverageSum(const Image& img) {
    float sum = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) sum += img.GetPixel(x, y).a;
    return sum;
}

struct AreaCase {
    const char* name;
    std::function<void(Painter&)> draw;
    float area;
    float tolerance; // relative
};
// Makes GoogleTest print the case's name rather than its bytes.
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class PainterArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PainterArea, CoverageAddsUpToTheShapesArea) {
    Image img(64, 64);
    Painter painter(img);
    GetParam().draw(painter);
    // The tolerance is a share of the area: the circle of radius 12.5 covers about 490.9 pixels,
    // so 0.005 allows about 2.5 either way.
    EXPECT_NEAR(CoverageSum(img), GetParam().area, GetParam().area * GetParam().tolerance);
    int partial = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float a = img.GetPixel(x, y).a;
            // Alpha near 0 or 1 may be mere rounding, so only clearly partial pixels count as a
            // soft edge.
            if (a > 0.02f && a < 0.98f) ++partial;
        }
    EXPECT_GT(partial, 0) << "edges are antialiased";
}

const float kPiF = 3.14159265f;
// Opaque, so that a pixel's alpha equals its coverage.
const Color kInk = Color::Black();

// Areas come from plain geometry. The rounded rectangle loses (4 - pi) * 36, about 30.9, at its
// corners. The line from (10,10) to (50,40) is a 3-4-5 triangle's long side, 50 long, and two
// round caps of radius 2 add one full circle, pi * 4. The outline straddles its edge: 32 * 22
// outside less 28 * 18 inside is 200.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PainterArea,
    ::testing::Values(
        AreaCase{"Circle", [](Painter& p) { p.FillCircle({30.3f, 31.7f}, 12.5f, kInk); }, kPiF * 12.5f * 12.5f, 0.005f},
        AreaCase{"SmallCircle", [](Painter& p) { p.FillCircle({10.5f, 10.5f}, 2.5f, kInk); }, kPiF * 2.5f * 2.5f, 0.03f},
        AreaCase{"Ellipse", [](Painter& p) { p.FillEllipse({32, 32}, {20, 8}, kInk); }, kPiF * 20 * 8, 0.01f},
        AreaCase{"HalfPixelRect", [](Painter& p) { p.FillRect(10.5f, 4.25f, 20, 7.5f, kInk); }, 150, 0.001f},
        AreaCase{"RoundedRect", [](Painter& p) { p.FillRoundedRect(4, 4, 40, 20, 6, kInk); },
                 40 * 20 - (4 - kPiF) * 36, 0.01f},
        AreaCase{"ConcavePolygon",
                 [](Painter& p) { p.FillPolygon({{5, 5}, {45, 5}, {45, 15.5f}, {15, 15.5f}, {15, 45}, {5, 45}}, kInk); },
                 40 * 10.5f + 10 * 29.5f, 0.01f},
        AreaCase{"ReversedPolygon",
                 [](Painter& p) { p.FillPolygon({{5, 45}, {15, 45}, {15, 15.5f}, {45, 15.5f}, {45, 5}, {5, 5}}, kInk); },
                 40 * 10.5f + 10 * 29.5f, 0.01f},
        AreaCase{"Ring", [](Painter& p) { p.StrokeCircle({32, 32}, 20, 3, kInk); }, 2 * kPiF * 20 * 3, 0.01f},
        AreaCase{"ButtLine", [](Painter& p) { p.DrawLine({10, 10}, {50, 40}, 4, kInk); }, 50 * 4, 0.01f},
        AreaCase{"RoundLine", [](Painter& p) { p.DrawLine({10, 10}, {50, 40}, 4, kInk, LineCap::Round); },
                 50 * 4 + kPiF * 4, 0.01f},
        AreaCase{"RectOutline", [](Painter& p) { p.StrokeRect(10, 10, 30, 20, 2, kInk); }, 32 * 22 - 28 * 18, 0.01f},
        AreaCase{"OpenPolyline",
                 [](Painter& p) { p.StrokePolygon({{10, 10}, {50, 10}, {50, 50}}, 2, false, kInk); },
                 80 * 2 + kPiF * 1 * 1, 0.02f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Painter, FilledCircleIsSolidInsideEmptyOutsideAndSoftOnlyAtTheRim) {
    Image img(40, 40);
    Painter p(img);
    p.FillCircle({20, 20}, 10, Color::Red());
    EXPECT_EQ(img.GetPixel(20, 20), Color::Red());
    EXPECT_EQ(img.GetPixel(13, 13), Color::Red()); // 9.2 pixels from the centre
    EXPECT_EQ(img.GetPixel(5, 5).a, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Distances run from pixel centres, hence the half. The band from 9.4 to 10.6 around
            // the radius of 10 is left out, since antialiasing makes alpha partial there.
            float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20);
            float a = img.GetPixel(x, y).a;
            if (d < 9.4f) {
                EXPECT_EQ(a, 1) << x << "," << y;
            } else if (d > 10.6f) {
                EXPECT_EQ(a, 0) << x << "," << y;
            }
        }
}

TEST(Painter, GradientsReachTheirEndColoursAndClampBeyond) {
    Image img(101, 21);
    Painter p(img);
    // The ends sit on the centres of pixels 0 and 100, so those two get the pure end colours.
    // Pixel 50 lies at (50.5 - 0.5) / 100 = 0.5, the even mix.
    p.FillRect(0, 0, 101, 10, Paint::Linear({0.5f, 0}, Color::Red(), {100.5f, 0}, Color::Blue()));
    EXPECT_EQ(img.GetPixel(0, 5), Color::Red());
    EXPECT_EQ(img.GetPixel(100, 5), Color::Blue());
    Color mid = img.GetPixel(50, 5);
    EXPECT_NEAR(mid.r, 0.5f, 0.01f);
    EXPECT_NEAR(mid.b, 0.5f, 0.01f);

    // Centred on the middle of pixel (50, 15). Pixel 60 is 10 of 20 units out, halfway, so red
    // falls from 1 to 0.5; pixel 80 is 30 units out and keeps the end colour.
    p.FillRect(0, 10, 101, 11, Paint::Radial({50.5f, 15.5f}, 20, Color::White(), Color::Green()));
    EXPECT_EQ(img.GetPixel(50, 15), Color::White());
    EXPECT_EQ(img.GetPixel(80, 15), Color::Green()) << "beyond the radius";
    EXPECT_NEAR(img.GetPixel(60, 15).r, 0.5f, 0.01f);
}

TEST(Painter, BlendsSourceOverWithoutDarkeningTransparentPixels) {
    Image img(4, 1);
    img.SetPixel(0, 0, Color::Blue());
    Painter p(img);
    p.FillRect(0, 0, 4, 1, Color::Red().WithAlpha(0.5f));
    // Over opaque blue the result is half red, half blue with alpha 0.5 + 1 * 0.5 = 1. Over
    // nothing, the red is divided by the resulting alpha, 0.5 / 0.5 = 1, so the empty pixel's
    // black does not mix in.
    Color overBlue = img.GetPixel(0, 0), overNothing = img.GetPixel(1, 0);
    EXPECT_NEAR(overBlue.r, 0.5f, 0.01f);
    EXPECT_NEAR(overBlue.b, 0.5f, 0.01f);
    EXPECT_EQ(overBlue.a, 1);
    EXPECT_EQ(overNothing.r, 1) << "straight alpha keeps the colour";
    EXPECT_NEAR(overNothing.a, 0.5f, 0.01f);
}

TEST(Painter, DrawsOnlyInsideTheClipAndTheImage) {
    Image img(20, 20);
    Painter p(img);
    p.SetClip(5, 5, 10, 10);
    p.FillCircle({10, 10}, 30, Color::Red());
    p.DrawLine({-50, 0}, {70, 20}, 6, Color::Red());
    // The clip holds pixels 5 to 14 each way, 10 * 10 = 100. The circle alone fills them, so the
    // line, which starts and ends off the image, can add nothing unless it escapes the clip.
    EXPECT_NEAR(CoverageSum(img), 100, 1e-3f);
    EXPECT_EQ(img.GetPixel(4, 10).a, 0);
    EXPECT_EQ(img.GetPixel(15, 10).a, 0);
    p.ClearClip();
    p.Clear(Color::Green());
    EXPECT_EQ(img.GetPixel(0, 0), Color::Green());
}

TEST(Painter, CoverageMasksAndImagesBlendInAtTheirTopLeft) {
    Image img(8, 8);
    Painter p(img);
    const std::uint8_t mask[2 * 3] = {255, 128, 0, 0, 0, 255}; // 3 wide, stride 3
    p.DrawMask(mask, 3, 2, 3, 4, 6, Color::Red()); // the second row falls off the bottom edge... partly
    // The mask covers x 4 to 6 and y 6 to 7. A value of 255 gives full colour, 128 about half (128
    // / 255 = 0.502), and 0 leaves the pixel alone.
    EXPECT_EQ(img.GetPixel(4, 6), Color::Red());
    EXPECT_NEAR(img.GetPixel(5, 6).a, 0.5f, 0.01f);
    EXPECT_EQ(img.GetPixel(6, 7), Color::Red());
    EXPECT_EQ(img.GetPixel(4, 7).a, 0);
    Image stamp(2, 2, Color::Blue());
    // Placed at (-1, -1), only the stamp's lower right pixel lands on the image, at (0, 0), with
    // the opacity as its alpha.
    p.DrawImage(stamp, -1, -1, 0.5f);
    EXPECT_NEAR(img.GetPixel(0, 0).a, 0.5f, 0.01f);
    EXPECT_EQ(img.GetPixel(1, 1).a, 0);
}

} // namespace

namespace {

// The fast paths (runs inside and outside a shape filled or skipped without a
// distance per pixel, whole-pixel rows of rectangles) against the painter's
// reference path, which evaluates every pixel of the box: the same picture within
// one step per channel, on shapes large enough to have long runs.
struct FastPathCase {
    const char* name;
    std::function<void(Painter&)> draw;
};
void PrintTo(const FastPathCase& c, std::ostream* os) { *os << c.name; }

class PainterFastPath : public ::testing::TestWithParam<FastPathCase> {};

TEST_P(PainterFastPath, PaintsWhatTheReferencePathPaints) {
    auto paint = [&](bool reference) {
        // A translucent background makes both paths work out the resulting alpha as well as the
        // colour; over an opaque one alpha would stay at 1.
        Image img(300, 220, Color::Hex(0x204060).WithAlpha(0.5f));
        Painter painter(img);
        painter.SetReferencePath(reference);
        GetParam().draw(painter);
        return img;
    };
    const Image fast = paint(false), slow = paint(true);
    // Goes through the same rounding to bytes as the large images, so untouched bytes match it
    // exactly.
    const Image background(1, 1, Color::Hex(0x204060).WithAlpha(0.5f));
    int worst = 0, changed = 0;
    for (size_t i = 0; i < fast.ByteSize(); ++i) {
        // Bytes widen to int before the subtraction, so a difference cannot wrap around.
        worst = std::max(worst, std::abs(fast.Data()[i] - slow.Data()[i]));
        // Counts bytes, not pixels: more than 1000 means at least 251 pixels changed. Without it,
        // two blank pictures would agree and pass.
        if (slow.Data()[i] != background.Data()[i % 4]) ++changed;
    }
    EXPECT_LE(worst, 1);
    EXPECT_GT(changed, 1000) << "the case paints something";
}

// Colour and alpha both change from row to row, so a fast run cannot reuse one blended value over
// the whole shape.
const Paint kGradient = Paint::Linear({0, 10}, Color::Hex(0xFFD54A), {0, 200}, Color::Hex(0xFF8A1F).WithAlpha(0.7f));

INSTANTIATE_TEST_SUITE_P(
    Shapes, PainterFastPath,
    ::testing::Values(
        FastPathCase{"RoundedPanelGradient", [](Painter& p) { p.FillRoundedRect(10.3f, 12.7f, 270, 190, 40, kGradient); }},
        FastPathCase{"RoundedPanelOutline", [](Painter& p) { p.StrokeRoundedRect(20, 20, 250, 170, 36, 6, Color::White()); }},
        FastPathCase{"TranslucentCircle", [](Painter& p) { p.FillCircle({150, 110}, 96.4f, Color(1, 0.5f, 0, 0.6f)); }},
        FastPathCase{"RadialDisc", [](Painter& p) {
                         p.FillCircle({140, 100}, 90, Paint::Radial({120, 80}, 120, Color::White(), Color::Hex(0x2B7FE0)));
                     }},
        FastPathCase{"Ring", [](Painter& p) { p.StrokeCircle({150, 110}, 80, 14, Color::Hex(0x3A4050)); }},
        FastPathCase{"FlatEllipse", [](Painter& p) { p.FillEllipse({150, 110}, {140, 14}, Color(0, 0, 0.1f, 0.3f)); }},
        FastPathCase{"TallEllipseOutline", [](Painter& p) { p.StrokeEllipse({150, 110}, {30, 100}, 5, Color::White()); }},
        FastPathCase{"ThickLines", [](Painter& p) {
                         p.DrawLine({10, 20}, {290, 200}, 30, Color::Hex(0x5D6676));
                         p.DrawLine({10, 200}, {290, 30}, 24, Color::Hex(0xFF8A1F), LineCap::Round);
                     }},
        FastPathCase{"StarPolygon", [](Painter& p) {
                         std::vector<Vector2> star;
                         for (int i = 0; i < 10; ++i) {
                             // The step is a tenth of a full turn. Even points lie 105 from the
                             // centre and odd ones 40, which makes five spikes, the first pointing
                             // straight up at (150, 5).
                             const float a = static_cast<float>(i) * 0.6283185f, r = i % 2 ? 40.0f : 105.0f;
                             star.push_back({150 + r * std::sin(a), 110 - r * std::cos(a)});
                         }
                         p.FillPolygon(star, kGradient);
                         p.StrokePolygon(star, 5, true, Color::White());
                     }},
        FastPathCase{"FractionalRects", [](Painter& p) {
                         p.FillRect(5.25f, 7.5f, 280.5f, 60.75f, kGradient);
                         // Lies on whole pixels, unlike the rectangles before and after it, so
                         // rows with and without partial edges are both compared.
                         p.FillRect(40, 100, 200, 100, Color::Hex(0x36A83A));
                         p.FillRect(60.5f, 120.5f, 150, 50, Color(1, 1, 1, 0.35f));
                     }},
        FastPathCase{"ClippedPanel", [](Painter& p) {
                         // The clip cuts through the panel on all four sides, so runs must begin
                         // and end at the clip instead of the shape's edge.
                         p.SetClip(30, 40, 200, 120);
                         p.FillRoundedRect(0, 0, 300, 220, 60, Color::Hex(0xFFFDF8));
                     }}),
    [](const ::testing::TestParamInfo<FastPathCase>& info) { return std::string(info.param.name); });

TEST(ImageBlend, MatchesSourceOverWithinOneStep) {
    // Straight-alpha source-over, written out in floats.
    auto reference = [](Color d, Color s) {
        // The guard below matters when both colours are fully transparent: a is then 0 and the
        // division would give no number.
        const float a = s.a + d.a * (1 - s.a);
        auto mix = [&](float sc, float dc) { return a > 0 ? (sc * s.a + dc * d.a * (1 - s.a)) / a : 0.0f; };
        return Color{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), a}.ToRgba8();
    };
    const Color dests[] = {Color::Clear(), Color(0.2f, 0.4f, 0.6f, 1), Color(1, 0, 0.5f, 0.3f), Color(0.9f, 0.9f, 0.1f, 0.01f)};
    // The extreme alphas sit beside the rounding limits: 0.004 * 255 is about 1, the smallest
    // visible step, and 0.999 * 255 is about 254.7, just short of opaque.
    const Color sources[] = {Color(0, 0, 0, 0), Color(1, 1, 1, 1), Color(0.3f, 0.7f, 0.2f, 0.5f), Color(1, 0.5f, 0, 0.004f),
                             Color(0.1f, 0.2f, 0.9f, 0.999f)};
    for (Color d : dests)
        for (Color s : sources) {
            Image img(1, 1, d);
            img.BlendPixel(0, 0, s);
            // The destination is read back from an image so that the formula starts from the same
            // byte-rounded colour as BlendPixel. An alpha of 0.01 is 2.55 steps of 255 and cannot
            // be stored exactly.
            const std::uint32_t want = reference(Image(1, 1, d).GetPixel(0, 0), s);
            for (int ch = 0; ch < 4; ++ch) {
                // The packed value holds channel 0 in its lowest byte, so shifting by 8 * ch
                // follows the byte order of Data; alpha, channel 3, sits in bits 24 to 31.
                const int got = img.Data()[ch], expected = static_cast<int>((want >> (8 * ch)) & 0xFF);
                EXPECT_LE(std::abs(got - expected), 1) << "channel " << ch;
            }
        }
}

} // namespace

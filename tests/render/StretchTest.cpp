// The CPU stretch against GL's linear filter: on its own against the filter's
// formula, and in a frame against GL's own stretch of the same 3D view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Stretch.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::BilinearStretch;

// GL_LINEAR with clamp-to-edge, in doubles.
std::vector<std::uint8_t> ReferenceStretch(const std::vector<std::uint8_t>& src, int sw, int sh, int dw, int dh) {
    // Four bytes a pixel, rows packed without padding, the same layout that the index in `at`
    // assumes for the source.
    std::vector<std::uint8_t> out(static_cast<size_t>(dw) * dh * 4);
    // Clamping happens on the read, so a neighbour outside the image repeats the edge pixel:
    // at(-1, y, c) gives column 0 and at(sw, y, c) gives column sw - 1.
    auto at = [&](int x, int y, int c) {
        return static_cast<double>(src[(static_cast<size_t>(std::clamp(y, 0, sh - 1)) * sw + std::clamp(x, 0, sw - 1)) * 4 + c]);
    };
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Pixel centres lie at half coordinates, hence the 0.5 added before scaling and taken
            // off after. Going from 7 to 18 columns, x = 0 maps to 0.5 * 7 / 18 - 0.5 = -0.306: x0
            // is -1 and fx 0.694, and both neighbours clamp to column 0.
            const double sx = (x + 0.5) * sw / dw - 0.5, sy = (y + 0.5) * sh / dh - 0.5;
            // A plain cast would round -0.306 towards zero and leave a negative fraction; floor
            // keeps fx and fy in 0 to 1.
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            for (int c = 0; c < 4; ++c) {
                const double top = at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx;
                const double bottom = at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx;
                // The weights add up to 1, so the mix stays between 0 and 255 and the cast cannot
                // wrap.
                out[(static_cast<size_t>(y) * dw + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    return out;
}

struct StretchCase {
    const char* name;
    int sw, sh, dw, dh;
};

class StretchSizes : public ::testing::TestWithParam<StretchCase> {};

// Runs the stretch twice on the same source, once in a single call and once in bands, and holds
// the first result against the reference and the second against the first.
TEST_P(StretchSizes, MatchesGlLinearFilteringWithinOneLevelWhetherWholeOrInBands) {
    const StretchCase& c = GetParam();
    std::vector<std::uint8_t> src(static_cast<size_t>(c.sw) * c.sh * 4);
    // The fixed seed gives the same source bytes on each run, so a failure can be repeated.
    std::minstd_rand random(7);
    for (auto& b : src) b = static_cast<std::uint8_t>(random());
    const std::vector<std::uint8_t> expected = ReferenceStretch(src, c.sw, c.sh, c.dw, c.dh);

    BilinearStretch stretch;
    stretch.Setup(c.sw, c.sh, c.dw, c.dh);
    std::vector<std::uint8_t> whole(expected.size()), banded(expected.size());
    // The bands afterwards reuse this object and begin again at row 0, so rows kept from the end
    // of this call must not leak into them.
    stretch.Rows(src.data(), 0, c.dh, whole.data());
    // Bands of three rows, as the renderer uploads them: the cached rows carry over.
    for (int y = 0; y < c.dh; y += 3)
        stretch.Rows(src.data(), y, std::min(3, c.dh - y), banded.data() + static_cast<size_t>(y) * c.dw * 4);

    int worst = 0;
    // Bytes are promoted to int before the subtraction, so a negative difference is seen as such
    // and does not wrap.
    for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, std::abs(whole[i] - expected[i]));
    EXPECT_LE(worst, 1) << "largest difference from GL's filter";
    // No tolerance here: a row has to come out the same whichever band it falls in, or seams would
    // show between bands.
    EXPECT_EQ(banded, whole);
}

// Target heights 4 and 13 are not multiples of three, so their last band is a single row; 18 and 3
// divide evenly.
INSTANTIATE_TEST_SUITE_P(Sizes, StretchSizes,
                         ::testing::Values(StretchCase{"TwiceWithTheVectorPath", 21, 9, 42, 18},
                                           StretchCase{"TwiceNarrowerThanOneVector", 3, 2, 6, 4},
                                           StretchCase{"UnevenFactors", 7, 5, 18, 13},
                                           StretchCase{"SameSizeIsACopy", 6, 4, 6, 4},
                                           StretchCase{"Shrinking", 9, 9, 4, 3},
                                           StretchCase{"OnePixelSource", 1, 1, 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame whose 3D view is drawn at a lower scale: the CPU stretch against GL's.
class ScaledFrame : public rendertest::GlTest, public ::testing::WithParamInterface<float> {};

// Draws one unchanged scene twice with the same renderer and switches only the stretch in between,
// so a difference in the pictures comes from the stretch.
TEST_P(ScaledFrame, CpuStretchGivesGlsPixelsAndTheUiStaysSharpOnTop) {
    using namespace engine;
    AddCamera({0, 0, -5}, Color(0.1f, 0.3f, 0.8f, 1));
    AddLight({30, 20, 0});
    AddBox({0.4f, -0.2f, 0}, {1.2f, 2, 1}, Material::Create({0.9f, 0.4f, 0.1f, 1}));
    // A one-pixel-wide UI line: drawn after the stretch at full size, it stays crisp.
    UiDrawList ui;
    ui.AddQuad(10, 0, 11, static_cast<float>(rendertest::kHeight), 0, 0, 1, 1, Color::White(), nullptr);
    // The provider hands out the address of the local list, which therefore has to stay alive for
    // both frames.
    render->SetUiDrawListProvider([&] { return &ui; });
    render->SetPartialRedraw(false);
    render->SetSceneScale(GetParam());

    render->SetCpuStretch(false);
    const Image byGl = Frame();
    render->SetCpuStretch(true);
    // Turning it on is a request; the getter tells whether it took effect. Without this check the
    // second frame could be GL's again and the comparison would prove nothing.
    if (!render->CpuStretch()) GTEST_SKIP() << "not a software GL: GL stretches on the GPU";
    const Image byCpu = Frame();

    // The loop below indexes both images with byCpu's size, so a width mismatch ends the test
    // first.
    ASSERT_EQ(byCpu.Width(), byGl.Width());
    int worst = 0;
    for (size_t i = 0; i < byCpu.ByteSize(); ++i) worst = std::max(worst, std::abs(byCpu.Data()[i] - byGl.Data()[i]));
    EXPECT_LE(worst, 1);
    // The colours are where they belong, not swapped or flipped.
    EXPECT_TRUE(rendertest::Near(rendertest::ScreenPixel(byCpu, 4, 150), Color(0.1f, 0.3f, 0.8f, 1), 0.02f));
    // The background's red is 0.1 and the box's is 0.9, so 0.3 tells them apart even where the box
    // is shaded.
    EXPECT_GT(rendertest::ScreenPixel(byCpu, 55, 75).r, 0.3f) << "the box, right of centre";
    EXPECT_TRUE(rendertest::Near(rendertest::ScreenPixel(byCpu, 10, 40), Color::White(), 0.01f));
    // Column 11 is the first beyond the quad's right edge; white spilling into it would mean the
    // line had been stretched along with the view.
    EXPECT_TRUE(rendertest::Near(rendertest::ScreenPixel(byCpu, 11, 150), Color(0.1f, 0.3f, 0.8f, 1), 0.02f))
        << "the line is one pixel wide";
}

// 0.5 enlarges by a whole factor of 2, 0.4 by 2.5, where the blend weights vary more from pixel to
// pixel.
INSTANTIATE_TEST_SUITE_P(Scales, ScaledFrame, ::testing::Values(0.5f, 0.4f));

} // namespace

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextPainter.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/text/TextTestSupport.h"

using namespace engine;
using text_test::kNotoCjkPath;

namespace {

TEST(FontLoading, BadSourcesGiveNullAndOneErrorLineEach) {
    platform_test::TempDir dir;
    platform_test::WriteFile(dir / "notes.ttf", "巡航时速 is not a font");
    platform_test::WriteFile(dir / "empty.otf", "");
    std::filesystem::create_directories(dir / "folder.ttf");
    struct Case {
        const char* name;
        std::string path;
        int face;
    };
    std::vector<Case> cases = {
        {"missing file", (dir / "missing.ttc").string(), 0},
        {"empty path", "", 0},
        {"text file", (dir / "notes.ttf").string(), 0},
        {"empty file", (dir / "empty.otf").string(), 0},
        {"folder", (dir / "folder.ttf").string(), 0},
    };
    if (std::filesystem::exists(kNotoCjkPath)) {
        cases.push_back({"face index past the collection", kNotoCjkPath, 99});
        cases.push_back({"negative face index", kNotoCjkPath, -1});
    }
    Font::ClearCache(); // remembered failures from earlier runs would stay silent
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Font::Load(c.path, c.face), nullptr) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "font not loaded")) << c.name;
        if (!c.path.empty()) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.path)) << c.name;
        }
        // A caller asking again every frame gets null without a new line.
        EXPECT_EQ(Font::Load(c.path, c.face), nullptr) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
    }
}

TEST(FontLoading, WithoutAFontNothingIsLaidOutOrPainted) {
    TextLayout layout = TextLayout::Build(nullptr, "钻石数量不足!", 300, 100);
    EXPECT_TRUE(layout.Empty());
    EXPECT_EQ(layout.LineCount(), 0);
    EXPECT_EQ(layout.PreferredWidth(), 0);
    EXPECT_EQ(layout.PreferredHeight(), 0);

    UiDrawList list;
    layout.AppendTo(list, Color::White(), {10, 10}, ScissorRect{0, 0, 50, 50});
    EXPECT_TRUE(list.Vertices().empty());
    EXPECT_TRUE(list.Commands().empty());

    Image image(32, 16, Color::Black());
    TextPainter::Draw(image, nullptr, "钻石", Color::White());
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) ASSERT_EQ(image.GetPixel(x, y), Color::Black());
}

using FontSharing = text_test::WithFont<>;

TEST_F(FontSharing, OneFontPerPathAndFace) {
    EXPECT_EQ(Font::Load(kNotoCjkPath, text_test::kNotoSansScFace), font);
    EXPECT_EQ(Font::Default(), font); // assets/settings/engine.json names the same face
    EXPECT_EQ(font->FamilyName(), "Noto Sans CJK SC");

    auto japanese = Font::Load(kNotoCjkPath, 0);
    ASSERT_NE(japanese, nullptr);
    EXPECT_NE(japanese, font);
    EXPECT_EQ(japanese->FamilyName(), "Noto Sans CJK JP");
}

TEST_F(FontSharing, MetricsScaleWithSizeAndMatchTheRenderedGlyph) {
    FontMetrics m16 = font->Metrics(16), m32 = font->Metrics(32);
    EXPECT_GT(m32.ascender, 0);
    EXPECT_LT(m32.descender, 0);
    EXPECT_GE(m32.lineHeight, m32.ascender - m32.descender - 2); // rounding of the three values
    EXPECT_NEAR(m32.lineHeight, 2 * m16.lineHeight, 2);

    GlyphBitmap bitmap;
    ASSERT_TRUE(font->Rasterize(U'中', 32, bitmap));
    EXPECT_FALSE(bitmap.missing);
    EXPECT_EQ(bitmap.advance, font->Advance(U'中', 32));
    EXPECT_NEAR(bitmap.advance, 32, 1); // ideographs are one em wide
    EXPECT_LE(bitmap.bearingY, m32.ascender);
    EXPECT_GE(bitmap.bearingY - bitmap.height, m32.descender);
    EXPECT_EQ(bitmap.coverage.size(), static_cast<size_t>(bitmap.width * bitmap.height));
}

// The face reads its file as it goes: the 19 MiB collection is never mapped (its
// pages would count in the game's resident size), and glyphs still come out whole.
TEST_F(FontSharing, TheFileIsReadNotMapped) {
    GlyphBitmap bitmap;
    ASSERT_TRUE(font->Rasterize(U'赛', 40, bitmap));
    EXPECT_GT(bitmap.width, 20);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) EXPECT_EQ(line.find("NotoSansCJK"), std::string::npos) << line;
}

// The file cut short under an open face (a package upgrade rewriting it in place):
// reads past the new end are errors, the glyph fails with a warning. A mapping of
// the file would have ended the game with SIGBUS on the first such glyph.
TEST(FontLoading, AFileCutUnderAnOpenFaceFailsGlyphsNotTheGame) {
    if (!std::filesystem::exists(kNotoCjkPath)) GTEST_SKIP() << "Noto Sans CJK is not installed";
    platform_test::TempDir dir;
    const std::filesystem::path path = dir / "cut.ttc";
    std::filesystem::copy_file(kNotoCjkPath, path);
    Font::ClearCache();
    auto cutFont = Font::Load(path.string(), text_test::kNotoSansScFace);
    ASSERT_NE(cutFont, nullptr);
    GlyphBitmap bitmap;
    ASSERT_TRUE(cutFont->Rasterize(U'钻', 32, bitmap));
    std::filesystem::resize_file(path, 1 << 20);
    LogCapture log;
    int failed = 0;
    const std::u32string text = U"石数量不足赛车";
    for (char32_t c : text) failed += cutFont->Rasterize(c, 32, bitmap) ? 0 : 1;
    EXPECT_EQ(failed, static_cast<int>(text.size()));
    EXPECT_EQ(log.Count(LogLevel::Warning), text.size());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not rendered"));
    cutFont.reset();
    Font::ClearCache();
}

} // namespace

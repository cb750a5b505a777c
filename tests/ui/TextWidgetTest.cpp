/*
 * Draws Text widgets on a test canvas and judges them by the quads that reach the UI draw list.
 * Each test makes a canvas and a label, calls Rebuild so the list reflects the current text, then
 * compares the joined bounds of the glyph quads with the label's rectangle in screen pixels. The
 * font is loaded anew for each test from an installed CJK font file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "tests/text/TextTestSupport.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;

namespace {

class TextWidget : public ui_test::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        // Skipping in SetUp also keeps the test body from running, so no test goes on with a null
        // font.
        if (!std::filesystem::exists(text_test::kNotoCjkPath))
            GTEST_SKIP() << "Noto Sans CJK is not installed (package fonts-noto-cjk)";
        font = Font::Load(text_test::kNotoCjkPath, text_test::kNotoSansScFace);
        ASSERT_NE(font, nullptr);
    }
    std::shared_ptr<Font> font;

    Text* MakeText(Canvas& canvas, const std::string& s, Rect r, int size) {
        Text* t = Box(canvas, "Label", r.x, r.y, r.width, r.height)->GetGameObject().AddComponent<Text>();
        t->font = font;
        t->text = s;
        t->fontSize = size;
        t->color = Color(1, 0, 0, 1);
        t->alignment = TextAnchor::MiddleCenter;
        return t;
    }
    // Smallest rectangle around all the quads. It reads quads[0], so the list must not be empty;
    // callers assert the quad count first.
    static Rect Union(const std::vector<ui_test::DrawnQuad>& quads) {
        Vector2 lo = quads[0].bounds.Min(), hi = quads[0].bounds.Max();
        for (const auto& q : quads) {
            lo = {std::min(lo.x, q.bounds.x), std::min(lo.y, q.bounds.y)};
            hi = {std::max(hi.x, q.bounds.Max().x), std::max(hi.y, q.bounds.Max().y)};
        }
        return Rect::MinMax(lo, hi);
    }
};

TEST_F(TextWidget, ChineseTextIsLaidOutInsideItsRect) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeText(*canvas, "钻石数量不足!", {100, 100, 600, 120}, 48);
    ui->Rebuild();
    auto quads = ui_test::Quads(ui->DrawList());
    ASSERT_EQ(quads.size(), 7u); // one per visible character
    Rect ink = Union(quads);
    EXPECT_GE(ink.x, 100);
    EXPECT_LE(ink.Max().x, 700);
    EXPECT_GE(ink.y, 100);
    EXPECT_LE(ink.Max().y, 220);
    // The rect's centre is 100 + 600 / 2 = 400, and the tolerance is half the font size of 48.
    EXPECT_NEAR(ink.Center().x, 400, 24) << "centred";
    EXPECT_NE(quads[0].command.texture, nullptr) << "glyphs come from the atlas";
    EXPECT_EQ(quads[0].rgba, Color(1, 0, 0, 1).ToRgba8());
}

TEST_F(TextWidget, LayoutRunsAtTheCanvasScale) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;
    Frame();
    Text* text = MakeText(*canvas, "领取", {50, 50, 200, 60}, 24);
    ui->Rebuild();
    // 24 canvas units times the scale of 2 gives 48.
    EXPECT_EQ(text->Layout().FontSize(), 48) << "glyphs rasterised at their on-screen size";
    auto quads = ui_test::Quads(ui->DrawList());
    ASSERT_EQ(quads.size(), 2u);
    Rect ink = Union(quads);
    EXPECT_GE(ink.x, 100); // the rect is (100, 100)-(500, 220) on screen
    EXPECT_LE(ink.Max().x, 500);
    EXPECT_GT(ink.height, 30) << "about 48 px tall glyphs, not 24";
    EXPECT_NEAR(text->PreferredHeight(), text->Layout().PreferredHeight() / 2, 1e-3f) << "sizes read in canvas units";

    // Empty text must leave no quads behind from the previous rebuild.
    text->text.clear();
    ui->Rebuild();
    EXPECT_TRUE(ui_test::Quads(ui->DrawList()).empty());
}

} // namespace

// Shared by the text suites: the real CJK font (tests skip when it is not
// installed) and small measuring helpers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace text_test {

inline constexpr const char* kNotoCjkPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline constexpr int kNotoSansScFace = 2;

// Base for fixtures that need the font; `Base` lets parameterised suites use it too.
template <class Base = ::testing::Test>
class WithFont : public Base {
protected:
    std::shared_ptr<engine::Font> font;

    void SetUp() override {
        if (!std::filesystem::exists(kNotoCjkPath))
            GTEST_SKIP() << "Noto Sans CJK is not installed at " << kNotoCjkPath << " (package fonts-noto-cjk)";
        font = engine::Font::Load(kNotoCjkPath, kNotoSansScFace);
        ASSERT_NE(font, nullptr);
    }
};

// Sum of the pen advances, as a line of that text measures (the font has no kerning table).
inline float AdvanceSum(engine::Font& font, std::string_view utf8, int size) {
    float sum = 0;
    for (char32_t c : engine::Utf8::Decode(utf8)) sum += font.Advance(c, size);
    return sum;
}

// The laid-out lines as UTF-8 strings.
inline std::vector<std::string> LineTexts(const engine::TextLayout& layout, std::string_view utf8) {
    std::u32string text = engine::Utf8::Decode(utf8);
    std::vector<std::string> out;
    for (const engine::LayoutLine& line : layout.Lines()) {
        std::string s;
        for (size_t i = line.begin; i < line.end; ++i) s += engine::Utf8::Encode(text[i]);
        out.push_back(s);
    }
    return out;
}

} // namespace text_test

// Where lines break: at '\n'; when wrapping, between any two CJK characters and
// at spaces between Latin words (by character for a word longer than the line);
// a closing mark such as "，。！" never starts a line if the previous character
// can move down with it (simple kinsoku).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

struct BrokenLine {
    size_t begin = 0, end = 0; // [begin, end) of the code points; trailing spaces excluded
    float width = 0;           // advances and inner kerning of [begin, end)
};

class LineBreaker {
public:
    // advances[i] is code point i's advance, kerning[i] the adjustment between
    // i - 1 and i (unused at a line start). A line holds at least one character,
    // so a character wider than maxWidth gets a line of its own.
    static std::vector<BrokenLine> Break(std::u32string_view text, std::span<const float> advances,
                                         std::span<const float> kerning, float maxWidth, bool wrap);

    static bool IsCjk(char32_t c);
    static bool IsLatin(char32_t c);
    static bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }
    static bool IsClosingPunctuation(char32_t c);
    static bool IsOpeningPunctuation(char32_t c);
    // Whether a wrapped line may end before text[i].
    static bool CanBreakBefore(std::u32string_view text, size_t i);
};

} // namespace engine

#include "engine/text/LineBreaker.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::u32string_view kClosing = U"，。！？：；、）》」』】〉〕”’…·%,.!?:;)]}";
constexpr std::u32string_view kOpening = U"（《「『【〈〔“‘([{";

// Rounding in advances must not push a line that fits exactly onto two lines.
constexpr float kWidthSlack = 0.01f;

float Width(std::span<const float> advances, std::span<const float> kerning, size_t begin, size_t end) {
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += advances[i] + (i > begin ? kerning[i] : 0);
    return w;
}

} // namespace

bool LineBreaker::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)     // radicals, CJK symbols and punctuation, kana, ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)  // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)  // compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

bool LineBreaker::IsLatin(char32_t c) { return c < 0x250 && c > 0x20; }

bool LineBreaker::IsClosingPunctuation(char32_t c) { return kClosing.find(c) != std::u32string_view::npos; }

bool LineBreaker::IsOpeningPunctuation(char32_t c) { return kOpening.find(c) != std::u32string_view::npos; }

bool LineBreaker::CanBreakBefore(std::u32string_view text, size_t i) {
    if (i == 0 || i >= text.size()) return false;
    char32_t prev = text[i - 1], cur = text[i];
    if (IsSpace(cur) || IsClosingPunctuation(cur)) return false;
    if (IsSpace(prev)) return true;
    if (IsOpeningPunctuation(prev)) return false;
    return IsCjk(prev) || IsCjk(cur);
}

std::vector<BrokenLine> LineBreaker::Break(std::u32string_view text, std::span<const float> advances,
                                           std::span<const float> kerning, float maxWidth, bool wrap) {
    std::vector<BrokenLine> lines;
    if (text.empty() || advances.size() < text.size() || kerning.size() < text.size()) return lines;

    auto emit = [&](size_t begin, size_t end) {
        size_t trimmed = end;
        while (trimmed > begin && IsSpace(text[trimmed - 1])) --trimmed;
        lines.push_back({begin, trimmed, Width(advances, kerning, begin, trimmed)});
    };

    size_t paragraph = 0;
    while (true) {
        size_t paragraphEnd = std::min(text.find(U'\n', paragraph), text.size());
        size_t start = paragraph;
        bool first = true;
        while (first || start < paragraphEnd) {
            first = false;
            size_t breakAt = paragraphEnd;
            float width = 0;
            for (size_t i = start; i < paragraphEnd; ++i) {
                float w = advances[i] + (i > start ? kerning[i] : 0);
                // Spaces never force a break: trailing ones are trimmed instead.
                if (wrap && i > start && !IsSpace(text[i]) && width + w > maxWidth + kWidthSlack) {
                    size_t b = i;
                    while (b > start && !CanBreakBefore(text, b)) --b;
                    if (b == start) {
                        // No opportunity: break inside the word, taking the previous
                        // character along when a closing mark would start the line.
                        b = (IsClosingPunctuation(text[i]) && i - 1 > start) ? i - 1 : i;
                    }
                    breakAt = b;
                    break;
                }
                width += w;
            }
            emit(start, breakAt);
            start = breakAt;
            while (start < paragraphEnd && IsSpace(text[start])) ++start;
        }
        if (paragraphEnd >= text.size()) break;
        paragraph = paragraphEnd + 1;
        if (paragraph == text.size()) {
            lines.push_back({paragraph, paragraph, 0}); // text ending in '\n' ends with an empty line
            break;
        }
    }
    return lines;
}

} // namespace engine

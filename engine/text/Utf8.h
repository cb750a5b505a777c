// UTF-8 to code points for text layout. Ill-formed input never fails: each
// maximal ill-formed subpart becomes one U+FFFD, as Unicode recommends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = U'\uFFFD';

    // The code point starting at `pos`; advances `pos` past what it consumed
    // (at least one byte). `pos` must be below text.size().
    static char32_t Next(std::string_view text, size_t& pos);
    static std::u32string Decode(std::string_view text);
    // Code points above U+10FFFF and surrogates encode as U+FFFD.
    static std::string Encode(char32_t codePoint);
};

} // namespace engine

/*
 * Converts between UTF-8 and code points. Decode calls Next until the input is used up; Next
 * consumes at least one byte per call, which is what makes that loop end. Both directions replace
 * what they cannot represent with kReplacement instead of failing.
 */
#include "engine/text/Utf8.h"

namespace engine {

char32_t Utf8::Next(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;

    int extra = 0;
    char32_t cp = 0;
    // The first continuation byte's range excludes overlongs, surrogates and values above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms. For E2 82 AC, cp starts
    // as 2, becomes 0x82, then 0x20AC.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte or an impossible lead costs just that one byte, so decoding
        // resumes at the next.
        return kReplacement;
    }

    for (int i = 0; i < extra; ++i) {
        // A bad continuation is not consumed: it starts the next sequence.
        if (pos >= text.size() || byte(pos) < lo || byte(pos) > hi) return kReplacement;
        cp = (cp << 6) | (byte(pos++) & 0x3F);
        // Only the first continuation byte has a narrowed range; later ones take the full 80..BF.
        lo = 0x80;
        hi = 0xBF;
    }
    return cp;
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // An upper bound: no code point takes less than one byte.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) out.push_back(Next(text, pos));
    return out;
}

std::string Utf8::Encode(char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace engine

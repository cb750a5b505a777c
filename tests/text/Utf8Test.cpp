/*
 * Checks UTF-8 decoding against a table of byte strings, then encoding by sending single code
 * points through both directions. Bad input on either side has to come out as the replacement
 * character.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

using namespace engine;

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(TextUtf8, DecodesWellFormedTextAndReplacesEachIllFormedSubpart) {
    const char32_t R = Utf8::kReplacement;
    // One replacement covers the longest prefix that could still begin a valid sequence. E4 B8 is
    // such a prefix and gives one, while E0 80 already fails at its second byte, so E0, 80 and AF
    // give one each.
    const DecodeCase cases[] = {
        {"empty", "", U""},
        {"ascii", "Go 72", U"Go 72"},
        {"two-byte", "\xC3\xA9", U"\u00E9"},
        {"chinese", "钻石", U"钻石"},
        {"four-byte", "\xF0\x9F\x8F\x8D", U"\U0001F3CD"},
        {"highest scalar", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"lone continuation", "a\x80z", {U'a', R, U'z'}},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"truncated at end", "\xE4\xB8", {R}},
        {"truncated before ascii", "\xE4\xB8" "A", {R, U'A'}},
        {"truncated before a good sequence", "\xF0\x9F" "中", {R, U'中'}},
        {"bad bytes between good ones", "速\xFF度", {U'速', R, U'度'}},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(Utf8::Decode(c.bytes), c.expected) << c.name;
}

TEST(TextUtf8, EncodeRoundTripsScalarsAndReplacesTheRest) {
    // The explicit length of 1 keeps U+0000 as a one-character string.
    for (char32_t cp : {U'\0', U'A', U'\u00E9', U'中', U'\uFFFD', U'\U0001F3CD', U'\U0010FFFF'})
        EXPECT_EQ(Utf8::Decode(Utf8::Encode(cp)), std::u32string(1, cp)) << static_cast<unsigned>(cp);
    // Surrogates and values above U+10FFFF are not scalars.
    EXPECT_EQ(Utf8::Encode(0xD800), Utf8::Encode(Utf8::kReplacement));
    EXPECT_EQ(Utf8::Encode(0x110000), Utf8::Encode(Utf8::kReplacement));
}

} // namespace

// UTF-8 <-> UTF-16 for the Java bridge: what JNI's modified UTF-8 would get wrong.
#include <gtest/gtest.h>

#include "engine/platform/JavaStrings.h"

namespace {

TEST(JavaStrings, ConvertsBothWaysAndReplacesWhatIsIllFormed) {
    struct Case {
        std::string utf8;
        // U+1F3CD minus 0x10000 is 0xF3CD: the upper ten bits, 0x3C, give D83C and the lower ten,
        // 0x3CD, give DFCD.
        std::u16string utf16;
        // Equal to utf8 for well-formed text. Otherwise each offending byte becomes its own
        // U+FFFD, so two bad bytes give two replacements.
        std::string back;
    };
    const std::vector<Case> cases = {
        {"MotoDrum", u"MotoDrum", "MotoDrum"},
        {"钻石", u"钻石", "钻石"},
        {"🏍!", u"\xD83C\xDFCD!", "🏍!"},
        {std::string("\0", 1), std::u16string(1, u'\0'), std::string("\0", 1)},
        {"\xC0\xAF", u"\xFFFD\xFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong '/'
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // encoded surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back);
        EXPECT_EQ(engine::Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(engine::Utf16ToUtf8(engine::Utf8ToUtf16(c.utf8)), c.back);
    }
}

TEST(JavaStrings, LoneSurrogatesFromJavaBecomeReplacementCharacters) {
    // The literal is split so that "b" is not taken as another hex digit of the escape.
    EXPECT_EQ(engine::Utf16ToUtf8(u"a\xD800" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(engine::Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
    EXPECT_EQ(engine::Utf16ToUtf8(u"\xD83C"), "\xEF\xBF\xBD") << "a high surrogate at the end";
}

} // namespace

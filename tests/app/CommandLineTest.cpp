// The motodrum command line: the autoplay options and what it refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

std::optional<CommandLine> Parse(std::vector<std::string> args) {
    // The program name goes in before any pointer is taken, since an insert can move the strings
    // and leave earlier pointers dangling. The arguments are taken by value to give the parser
    // writable text.
    args.insert(args.begin(), "motodrum");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, AutoplayTakesItsRaceCountAndTheShopOption) {
    // Fields left out of a row hold what is expected when the option isn't given; for races that
    // is -1.
    struct Case {
        std::vector<std::string> args;
        bool accepted, autoplay = false, shop = false;
        int races = -1;
    };
    // The last row differs from a real option by one trailing letter, which checks that names are
    // matched whole and not by prefix.
    const Case cases[] = {
        {{}, true},
        {{"--autoplay"}, true, true},
        {{"--autoplay", "--autoplay-shop", "--races", "3"}, true, true, true, 3},
        {{"--autoplay-shop", "--autoplay"}, true, true, true}, // in any order
        {{"--autoplay-shop"}, false},                          // nothing would visit the shop
        {{"--autoplay", "--races", "0"}, false},
        {{"--autoplay", "--autoplay-shops"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        const std::optional<CommandLine> cl = Parse(c.args);
        // An ASSERT, because a wrong acceptance or refusal makes the values below meaningless.
        // Rows refused as expected have no values to compare and stop at the continue.
        ASSERT_EQ(cl.has_value(), c.accepted);
        if (!cl) continue;
        EXPECT_EQ(cl->autoplay, c.autoplay);
        EXPECT_EQ(cl->autoplayShop, c.shop);
        EXPECT_EQ(cl->races, c.races);
    }
    EXPECT_NE(std::string(HelpText()).find("--autoplay-shop"), std::string::npos);
}

// Every refused value, empty ones included, says which flag and why on stderr:
// a silent exit 2 leaves a script's author guessing. Each of these was once let
// through to a run that never ended or a size nobody asked for.
TEST(CommandLine, RefusesEveryValueOutsideItsRangeWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        // Matched as a substring, so a row pins the flag name or the reason and leaves the rest of
        // the wording free.
        const char* said; // part of the refusal on stderr
    };
    // Several numbers sit just past the end of an integer type: 2147483648 is 2^31,
    // 9223372036854775808 is 2^63 and 18446744073709551616 is 2^64. The scene 4294967297 is 2^32 +
    // 1, which would turn into the valid scene 1 if it were cut to 32 bits. The rows with spaces,
    // signs or trailing text check that the whole argument has to be a number, not just its
    // beginning.
    const Case cases[] = {
        {{"--fixed-dt", "1e-300"}, "--fixed-dt"}, // 0 once narrowed to a float: no frame would advance
        {{"--fixed-dt", "1e-40"}, "--fixed-dt"},  // a float subnormal
        {{"--fixed-dt", "0"}, "above 0"},
        {{"--fixed-dt", "-0.016"}, "above 0"},
        {{"--fixed-dt", "nan"}, "above 0"},
        {{"--fixed-dt", "inf"}, "above 0"},
        {{"--fixed-dt", "2"}, "at most 1"},
        {{"--fixed-dt", "0.016s"}, "not a number"},
        {{"--fixed-dt", ""}, "--fixed-dt needs a value"},
        {{"--fixed-dt"}, "--fixed-dt needs a value"},
        {{"--autoplay", "--races", "2147483648"}, "between 1 and"}, // once wrapped to "play on"
        {{"--autoplay", "--races", "99999999999999999999"}, "between 1 and"},
        {{"--autoplay", "--races", "0"}, "between 1 and"},
        {{"--autoplay", "--races", "3 "}, "not a whole number"},
        {{"--autoplay", "--races", "+3"}, "not a whole number"},
        {{"--autoplay", "--races", ""}, "--races needs a value"},
        {{"--frames", "9223372036854775808"}, "between 0 and"},
        {{"--frames", "-1"}, "between 0 and"},
        {{"--frames", "12e3"}, "not a whole number"},
        {{"--frames", ""}, "--frames needs a value"},
        {{"--size", "1080x1920junk"}, "--size"},
        {{"--size", "1080x1920x3"}, "--size"},
        {{"--size", "1080x"}, "--size"},
        {{"--size", " 1080x1920"}, "--size"},
        {{"--size", "-1080x1920"}, "--size"},
        {{"--size", "63x1920"}, "between 64 and"},
        {{"--size", "1080x99999999999"}, "between 64 and"},
        {{"--size", ""}, "--size needs a value"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "below 2^64"},
        {{"--seed", ""}, "--seed needs a value"},
        {{"--scene", "4294967297"}, "--scene"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--assets", ""}, "--assets needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a value"},
    };
    for (const Case& c : cases) {
        // The brackets make empty arguments and stray spaces visible in a failure message.
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        // Capture surrounds the parse alone and is ended before the checks. GoogleTest allows one
        // stderr capture at a time, so leaving it open would abort the next row.
        testing::internal::CaptureStderr();
        const bool accepted = Parse(c.args).has_value();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(accepted);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

TEST(CommandLine, TakesValuesAtTheEdgesOfTheirRanges) {
    // Counterparts of refused rows above: a step of 1 passes where 2 fails, a width of 64 where 63
    // fails, and a seed of 2^64 - 1 where 2^64 fails. Zero frames is a valid count, unlike zero
    // races. The size also shows that a capital X is accepted as the separator.
    const std::optional<CommandLine> cl =
        Parse({"--fixed-dt", "1", "--frames", "0", "--size", "64X16384", "--seed", "18446744073709551615",
               "--autoplay", "--races", "1000000", "--scene", "1"});
    // Stops here on a refusal, as the lines below read through the optional.
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->fixedDt, 1.0);
    EXPECT_EQ(cl->frames, 0);
    EXPECT_EQ(cl->width, 64);
    EXPECT_EQ(cl->height, 16384);
    // The suffix is needed because this value doesn't fit a signed 64-bit integer.
    EXPECT_EQ(cl->seed, 18446744073709551615ULL);
    EXPECT_EQ(cl->races, 1000000);
    EXPECT_EQ(cl->scene, 1);
    const std::optional<CommandLine> small = Parse({"--fixed-dt", "0.016666"});
    ASSERT_TRUE(small);
    // Checked after narrowing to float, where a step that is too small would become 0; an ordinary
    // frame time has to survive that.
    EXPECT_GT(static_cast<float>(small->fixedDt), 0.0f);
}

} // namespace

// The motodrum command line: the autoplay options and what it refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

std::optional<CommandLine> Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "motodrum");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, AutoplayTakesItsRaceCountAndTheShopOption) {
    struct Case {
        std::vector<std::string> args;
        bool accepted, autoplay = false, shop = false;
        int races = -1;
    };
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
        ASSERT_EQ(cl.has_value(), c.accepted);
        if (!cl) continue;
        EXPECT_EQ(cl->autoplay, c.autoplay);
        EXPECT_EQ(cl->autoplayShop, c.shop);
        EXPECT_EQ(cl->races, c.races);
    }
    EXPECT_NE(std::string(HelpText()).find("--autoplay-shop"), std::string::npos);
}

} // namespace

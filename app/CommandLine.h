// The motodrum command line: parsed into options, with the --help text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool autoplay = false;
    bool autoplayShop = false;    // autoplay: visit the equipment screen between races
    long frames = -1;             // stop after this many frames; -1 runs until quit
    double fixedDt = 0;           // > 0: every frame advances by exactly this much
    std::optional<std::uint64_t> seed;
    int races = -1;               // autoplay: races to play; -1 plays on
    int scene = 0;
    std::string dataDir;
    std::string assetsDir;
    int width = 540, height = 960;
    std::string screenshot;
    bool bench = false;           // log frame-time figures every few seconds
};

// Returns nothing (after printing why) when the arguments are not understood.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv);
const char* HelpText();

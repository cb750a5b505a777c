#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool ParseLong(const char* text, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || end == text) return false;
    out = v;
    return true;
}

bool ParseSize(const char* text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0;
    if (std::sscanf(text, "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X') || a < 64 || b < 64) return false;
    w = a;
    h = b;
    return true;
}

} // namespace

const char* HelpText() {
    return "usage: motodrum [options]\n"
           "  --headless          no window, no GL context (rendering is inert)\n"
           "  --frames N          run N frames, then exit\n"
           "  --fixed-dt S        advance every frame by exactly S seconds (repeatable runs)\n"
           "  --seed N            seed the random source\n"
           "  --autoplay          an autopilot drives the player's rider and reports each race\n"
           "  --races N           with --autoplay: stop after N races\n"
           "  --autoplay-shop     with --autoplay: between races, back to the menu to upgrade\n"
           "                      the body on the equipment screen with the gold won\n"
           "  --scene N           start in scene N (0 menu, 1 race)\n"
           "  --data-dir DIR      keep saves and preferences in DIR\n"
           "  --assets DIR        load assets from DIR\n"
           "  --size WxH          window size (default 540x960)\n"
           "  --screenshot FILE   write a PNG of the last frame (with --frames)\n"
           "  --bench             log frame-time figures (mean, p95, max) every 5 s\n"
           "  --help              this text\n"
           "Controls (desktop, beside touch; the left mouse button acts as one finger):\n"
           "  Space or Up (hold)  throttle\n"
           "  Left / Right        steer\n"
           "  Enter               press the focused control: the open pop-up's confirm button,\n"
           "                      or the equipment screens' main one (upgrade, merge, choose,\n"
           "                      synthesis), else the screen's main one (race, start, results' continue)\n"
           "  Escape              back: close the open pop-up; in a race, back to the menu\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "motodrum: %s needs a value\n", flag);
                return nullptr;
            }
            return argv[++i];
        };
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--bench") {
            cl.bench = true;
        } else if (arg == "--autoplay") {
            cl.autoplay = true;
        } else if (arg == "--autoplay-shop") {
            cl.autoplayShop = true;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v || !ParseLong(v, n) || n < 0) return std::fprintf(stderr, "motodrum: bad --frames\n"), std::nullopt;
            cl.frames = n;
        } else if (arg == "--fixed-dt") {
            const char* v = value("--fixed-dt");
            char* end = nullptr;
            double dt = v ? std::strtod(v, &end) : 0;
            if (!v || *end || !(dt > 0 && dt <= 1)) return std::fprintf(stderr, "motodrum: bad --fixed-dt\n"), std::nullopt;
            cl.fixedDt = dt;
        } else if (arg == "--seed") {
            const char* v = value("--seed");
            char* end = nullptr;
            unsigned long long s = v ? std::strtoull(v, &end, 10) : 0;
            if (!v || *end || end == v) return std::fprintf(stderr, "motodrum: bad --seed\n"), std::nullopt;
            cl.seed = s;
        } else if (arg == "--races") {
            const char* v = value("--races");
            if (!v || !ParseLong(v, n) || n < 1) return std::fprintf(stderr, "motodrum: bad --races\n"), std::nullopt;
            cl.races = static_cast<int>(n);
        } else if (arg == "--scene") {
            const char* v = value("--scene");
            if (!v || !ParseLong(v, n) || n < 0) return std::fprintf(stderr, "motodrum: bad --scene\n"), std::nullopt;
            cl.scene = static_cast<int>(n);
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v || !*v) return std::nullopt;
            cl.dataDir = v;
        } else if (arg == "--assets") {
            const char* v = value("--assets");
            if (!v || !*v) return std::nullopt;
            cl.assetsDir = v;
        } else if (arg == "--size") {
            const char* v = value("--size");
            if (!v || !ParseSize(v, cl.width, cl.height)) return std::fprintf(stderr, "motodrum: bad --size (WxH)\n"), std::nullopt;
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v || !*v) return std::nullopt;
            cl.screenshot = v;
        } else {
            std::fprintf(stderr, "motodrum: unknown option %s (see --help)\n", arg.c_str());
            return std::nullopt;
        }
    }
    if (cl.autoplayShop && !cl.autoplay) {
        std::fprintf(stderr, "motodrum: --autoplay-shop needs --autoplay\n");
        return std::nullopt;
    }
    return cl;
}

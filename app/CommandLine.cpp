/*
 * Turns argv into a CommandLine, or into nothing after one line on stderr saying what was wrong.
 * ParseCommandLine walks the arguments once and hands each flag's value to the parser for its
 * kind. A parser writes its output only on success and refuses through Refuse, so the first bad
 * argument ends the parse. The parsers add their own checks around the C conversion functions,
 * which by themselves skip leading blanks and stop quietly at trailing text. The one rule between
 * two flags is checked after the loop, once every argument has been read.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Largest --frames: about a year of frames at 60 per second, far past any run
// anyone waits for, and the frame counter never comes near overflowing.
constexpr long kMaxFrames = 2'000'000'000;
// This and kMaxScene must stay within an int: ParseCommandLine narrows the parsed long with a
// plain cast.
constexpr long kMaxRaces = 1'000'000;
constexpr int kMaxSide = 16384; // pixels; beyond any screen and any GL texture limit
constexpr long kMaxScene = 1000;

// Always returns false, so a parser can print and fail in one return statement. A null value means
// the flag came last on the line. `why` is printed only for a value that has text, so callers pass
// "" when it is null or empty.
bool Refuse(const char* flag, const char* value, const char* why) {
    if (!value) std::fprintf(stderr, "motodrum: %s needs a value\n", flag);
    else if (!*value) std::fprintf(stderr, "motodrum: %s needs a value, not an empty one\n", flag);
    else std::fprintf(stderr, "motodrum: bad %s \"%s\": %s\n", flag, value, why);
    return false;
}

// A whole decimal integer in [lo, hi]: no sign games, no spaces, no trailing text.
bool ParseInteger(const char* flag, const char* text, long lo, long hi, long& out) {
    if (!text || !*text) return Refuse(flag, text, "");
    // strtoll would accept leading blanks and a plus sign; this stops both. A minus is let through
    // so that -5 gets the message naming the range; a lone "-" converts nothing and is refused
    // below.
    if (!std::isdigit(static_cast<unsigned char>(text[0])) && text[0] != '-')
        return Refuse(flag, text, "not a whole number");
    // strtoll sets errno on overflow but never clears it, so an older ERANGE would otherwise
    // refuse a good value.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end) return Refuse(flag, text, "not a whole number");
    // Compared as long long, before the cast, so a value too wide for long is refused rather than
    // cut down.
    if (errno == ERANGE || v < lo || v > hi) {
        char why[96];
        std::snprintf(why, sizeof why, "must lie between %ld and %ld", lo, hi);
        return Refuse(flag, text, why);
    }
    out = static_cast<long>(v);
    return true;
}

// WxH, both sides whole numbers in [64, kMaxSide], nothing before, between or after.
bool ParseSize(const char* text, int& w, int& h) {
    if (!text || !*text) return Refuse("--size", text, "");
    // Splits at the first x of either case. In 10x20x30 the height becomes "20x30", which the
    // digits-only check then refuses, as it does signs and blanks.
    const char* x = std::strpbrk(text, "xX");
    if (!x) return Refuse("--size", text, "expected WxH, e.g. 1080x1920");
    const std::string width(text, x), height(x + 1);
    long a = 0, b = 0;
    for (const std::string* side : {&width, &height})
        if (side->empty() || side->find_first_not_of("0123456789") != std::string::npos)
            return Refuse("--size", text, "expected WxH, e.g. 1080x1920");
    char why[64];
    std::snprintf(why, sizeof why, "each side must lie between 64 and %d pixels", kMaxSide);
    // Six digits at most keep each side below 1,000,000, so the strtol calls cannot overflow and
    // need no errno check.
    if (width.size() > 6 || height.size() > 6) return Refuse("--size", text, why);
    a = std::strtol(width.c_str(), nullptr, 10);
    b = std::strtol(height.c_str(), nullptr, 10);
    if (a < 64 || b < 64 || a > kMaxSide || b > kMaxSide) return Refuse("--size", text, why);
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Seconds per frame: positive, a normal number even once narrowed to the float a
// frame advances by (1e-300 would become 0 and the game would never move), and at
// most a second, past which the physics steps stop meaning anything.
bool ParseFixedDt(const char* text, double& out) {
    if (!text || !*text) return Refuse("--fixed-dt", text, "");
    // strtod skips leading blanks, so they have to be caught before it runs.
    if (std::isspace(static_cast<unsigned char>(text[0]))) return Refuse("--fixed-dt", text, "not a number");
    errno = 0;
    char* end = nullptr;
    const double dt = std::strtod(text, &end);
    if (end == text || *end) return Refuse("--fixed-dt", text, "not a number");
    const float single = static_cast<float>(dt);
    // strtod also reads "inf" and "nan", hence isfinite; the negated comparisons are true for NaN
    // as well. The class test is on the float: 1e-40 is a fine double above 0 but a subnormal
    // float, so it is refused.
    if (!std::isfinite(dt) || !(dt > 0) || !(dt <= 1) || std::fpclassify(single) != FP_NORMAL || single <= 0)
        return Refuse("--fixed-dt", text, "must be a number of seconds above 0 and at most 1");
    out = dt;
    return true;
}

// Takes the full unsigned 64-bit range, 0 to 18446744073709551615, which ParseInteger's long
// cannot hold.
bool ParseSeed(const char* text, std::uint64_t& out) {
    if (!text || !*text) return Refuse("--seed", text, "");
    // strtoull accepts "-1" and wraps it to the largest value, so the first character must be a
    // digit. That also guarantees something is converted, leaving only trailing text to check.
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) return Refuse("--seed", text, "not a whole number of 0 or more");
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (*end) return Refuse("--seed", text, "not a whole number of 0 or more");
    if (errno == ERANGE) return Refuse("--seed", text, "must be below 2^64");
    out = v;
    return true;
}

// Any non-empty text passes; whether the path exists or can be written is not looked at here.
bool ParseText(const char* flag, const char* text, std::string& out) {
    if (!text || !*text) return Refuse(flag, text, "");
    out = text;
    return true;
}

} // namespace

// One string literal, so the caller must not free it. The defaults and limits it quotes are typed
// by hand: change 540x960 here along with CommandLine's width and height.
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
           "Exit status: 0 done; 2 options not understood; 3 the autopilot made no progress\n"
           "  for 60 s of game time; 4 another game is using the data folder; 128+N stopped by\n"
           "  signal N (SIGTERM: 143), after saving as on quit.\n"
           "Controls (desktop, beside touch; the left mouse button acts as one finger):\n"
           "  Space or Up (hold)  throttle\n"
           "  Left / Right        steer\n"
           "  Enter               press the focused control: the open pop-up's confirm button,\n"
           "                      or the equipment screens' main one (upgrade, merge, choose,\n"
           "                      synthesis), else the screen's main one (race, start, results' continue)\n"
           "  Escape              back: close the open pop-up; in a race, back to the menu\n";
}

// A repeated flag keeps its last value. --help only sets a field, so a bad argument after it still
// fails the whole parse.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The next argument, or null (refused by the flag's parser) when there is none.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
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
            // 0 is allowed and means no frames at all; the -1 that means "until quit" is only the
            // default and cannot be typed. value() steps i past the argument it returns, so each
            // branch must call it just once.
            if (!ParseInteger("--frames", value(), 0, kMaxFrames, n)) return std::nullopt;
            cl.frames = n;
        } else if (arg == "--fixed-dt") {
            if (!ParseFixedDt(value(), cl.fixedDt)) return std::nullopt;
        } else if (arg == "--seed") {
            // Parsed into a local first so that cl.seed stays empty unless the flag was given;
            // that keeps --seed 0 distinct from no seed.
            std::uint64_t seed = 0;
            if (!ParseSeed(value(), seed)) return std::nullopt;
            cl.seed = seed;
        } else if (arg == "--races") {
            if (!ParseInteger("--races", value(), 1, kMaxRaces, n)) return std::nullopt;
            cl.races = static_cast<int>(n);
        } else if (arg == "--scene") {
            if (!ParseInteger("--scene", value(), 0, kMaxScene, n)) return std::nullopt;
            cl.scene = static_cast<int>(n);
        } else if (arg == "--data-dir") {
            if (!ParseText("--data-dir", value(), cl.dataDir)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!ParseText("--assets", value(), cl.assetsDir)) return std::nullopt;
        } else if (arg == "--size") {
            if (!ParseSize(value(), cl.width, cl.height)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!ParseText("--screenshot", value(), cl.screenshot)) return std::nullopt;
        } else {
            // Stray words land here too, and so does --frames=10: a value must be its own
            // argument.
            std::fprintf(stderr, "motodrum: unknown option %s (see --help)\n", arg.c_str());
            return std::nullopt;
        }
    }
    // Checked after the loop so that the two flags may come in either order.
    if (cl.autoplayShop && !cl.autoplay) {
        std::fprintf(stderr, "motodrum: --autoplay-shop needs --autoplay\n");
        return std::nullopt;
    }
    return cl;
}

/*
 * Feeds all random calls from one generator that lives as long as the program. NextBits advances
 * it; the integer Range and Value shape those bits, and the float Range scales what Value returns.
 * Results therefore depend on both the seed and the order of calls, though an empty integer range
 * returns without using up a draw.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {

// xoshiro256** seeded through splitmix64: small, fast and the same on every platform.
struct Generator {
    std::uint64_t s[4];

    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void Seed(std::uint64_t seed) {
        // SplitMix advances the seed by reference, so the four words differ even for seed 0; an
        // all-zero state would produce zeros forever.
        for (auto& word : s) word = SplitMix(seed);
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& TheGenerator() {
    static Generator g = [] {
        Generator gen;
        gen.Seed(0x4D6F746F4472756Dull);
        return gen;
    }();
    return g;
}

} // namespace

void Random::Seed(std::uint64_t seed) { TheGenerator().Seed(seed); }

std::uint64_t Random::NextBits() { return TheGenerator().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening before the subtraction prevents int overflow: the full int range gives a span of
    // 2^32 - 1.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift: unbiased enough for spans far below 2^32.
    unsigned __int128 product = static_cast<unsigned __int128>(NextBits()) * span;
    // The high half lies in 0 to span - 1: for a span of 6, bits of 2^63 give 3.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 64));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float v = Value();
    if (v >= 1.0f) return maxInclusive; // exact upper bound, whatever the rounding
    return minInclusive + (maxInclusive - minInclusive) * v;
}

} // namespace engine

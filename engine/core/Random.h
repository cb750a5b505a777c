// The engine's one random source, seedable for repeatable runs. Integers: lower
// bound inclusive, upper exclusive. Floats: both bounds inclusive.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive]; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1] inclusive.
    static float Value();
    static std::uint64_t NextBits();
};

} // namespace engine

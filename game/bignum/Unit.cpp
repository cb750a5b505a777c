/*
 * Does arithmetic, ordering and text for numbers split into base-1000 tiers. The operators work on
 * each tier separately, in 64-bit integers or in floats through Scale, and then call ClearUp to
 * carry between tiers. Ordering goes through TierOrder and is reliable only for normalised values,
 * while the ratio of two Units is a float estimate from Multiple.
 */
#include "game/bignum/Unit.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace game {

namespace {

// Indexed by tier, so the order must follow Unit::kFields.
constexpr const char* kSuffixes[Unit::kTierCount] = {"",   "K",  "M",  "B",  "T",  "aa", "ab", "ac",
                                                     "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak",
                                                     "al", "am", "an", "ao", "ap", "aq", "ar"};

// Tier arithmetic wraps like 32-bit integers instead of overflowing.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(v); }

// Float to tier, truncated toward zero; saturates outside the 32-bit range, NaN gives 0.
std::int32_t TruncToInt(float v) {
    // NaN fails both range tests below, and casting it or an out-of-range float to an integer is
    // undefined, so all three checks come before the cast.
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Sign of the first differing tier from the top: -1, 0 or 1.
int TierOrder(const Unit& x, const Unit& y) {
    for (int i = Unit::kTierCount - 1; i >= 0; --i) {
        if (x.Tier(i) < y.Tier(i)) return -1;
        if (x.Tier(i) > y.Tier(i)) return 1;
    }
    return 0;
}

// Estimate of a / b from a's two leading tiers; right only when a >= b.
float Multiple(const Unit& a, const Unit& b) {
    for (int i = Unit::kTierCount - 1; i >= 1; --i) {
        if (a.Tier(i) == 0) continue;
        // For 12K 500 over 2K 500 this is 12500 / 2500 = 5; over a plain 500 it is 12500 / 500 =
        // 25.
        const float numerator = static_cast<float>(a.Tier(i)) * 1000 + static_cast<float>(a.Tier(i - 1));
        float denominator;
        if (b.Tier(i) != 0)
            denominator = static_cast<float>(b.Tier(i)) * 1000 + static_cast<float>(b.Tier(i - 1));
        else if (b.Tier(i - 1) != 0)
            denominator = static_cast<float>(b.Tier(i - 1));
        else
            return 1000;
        return numerator / denominator;
    }
    if (a.basic == 0) return 0;
    if (b.basic == 0) return 1000;
    return static_cast<float>(a.basic) / static_cast<float>(b.basic);
}

Unit Scale(const Unit& x, float f, bool divide) {
    float p[Unit::kTierCount];
    for (int i = 0; i < Unit::kTierCount; ++i) {
        const float v = static_cast<float>(x.Tier(i));
        p[i] = divide ? v / f : v * f;
    }
    Unit result;
    for (int i = 0; i < Unit::kTierCount; ++i) {
        std::int64_t tier = TruncToInt(p[i]);
        // 3K / 2 gives p[1] = 1.5: tier K keeps 1 and basic receives 0.5 * 1000 = 500. An infinite
        // tier yields NaN here, which TruncToInt turns into 0.
        if (i + 1 < Unit::kTierCount) tier += TruncToInt((p[i + 1] - std::trunc(p[i + 1])) * 1000.0f);
        result.Tier(i) = Wrap(tier);
    }
    result.ClearUp();
    return result;
}

} // namespace

void Unit::ClearUp() {
    // The sign is read once, before any tier changes, so that all tiers are brought to the same
    // side of zero.
    const bool positive = *this > zero;
    // Stops before the top tier, which has nothing above it to carry into.
    for (int i = 0; i + 1 < kTierCount; ++i) {
        std::int32_t& v = Tier(i);
        std::int32_t& next = Tier(i + 1);
        if (positive) {
            // Carry, then borrow, in this order: a borrow from an exact negative
            // multiple of 1000 leaves 1000 in the tier (still worth the same).
            if (v > 999) {
                next = Wrap(std::int64_t{next} + v / 1000);
                v %= 1000;
            }
            if (v < 0) {
                // 3K - 250 arrives as K = 3, basic = -250; the borrow leaves K = 2, basic = 750.
                next = Wrap(std::int64_t{next} + v / 1000 - 1);
                v = v % 1000 + 1000;
            }
        } else {
            if (v > 0) {
                // The mirror case: K = -1, basic = 250 becomes K = 0, basic = -750.
                next = Wrap(std::int64_t{next} + v / 1000 + 1);
                v = v % 1000 - 1000;
            }
            if (v < -999) {
                next = Wrap(std::int64_t{next} + v / 1000);
                v %= 1000;
            }
        }
    }
}

int Unit::CompareTo(const Unit& value) const {
    // 5K 200 and 5K 900 are unequal yet compare as 0 below, whereas operator< does order them.
    if (*this == value) return 0;
    int i = kTierCount - 1;
    while (i > 0 && Tier(i) == 0 && value.Tier(i) == 0) --i;
    if (Tier(i) < value.Tier(i)) return -1;
    return Tier(i) > value.Tier(i) ? 1 : 0;
}

bool Unit::Equals(const std::any& obj) const {
    // The pointer form of any_cast returns null for another type instead of throwing.
    const Unit* other = std::any_cast<Unit>(&obj);
    return other != nullptr && *this == *other;
}

int Unit::GetHashCode() const {
    std::uint32_t h = 17;
    // Unsigned arithmetic makes the wrap-around well defined. Like equality, the hash sees tiers
    // and not worth: 1000 in basic and 1 in K differ.
    for (int i = 0; i < kTierCount; ++i) h = h * 31u + static_cast<std::uint32_t>(Tier(i));
    return static_cast<int>(h);
}

std::string Unit::ToString() const {
    for (int i = kTierCount - 1; i >= 1; --i) {
        if (Tier(i) <= 0) continue;
        // Adding the lower tier as thousandths also absorbs a leftover 1000: 5K - 2000 is held as
        // 2K 1000 and shows as "3K".
        const float shown = static_cast<float>(Tier(i)) + static_cast<float>(Tier(i - 1)) / 1000.0f;
        char text[32];
        std::snprintf(text, sizeof text, "%.7G", static_cast<double>(shown));
        return std::string(text) + kSuffixes[i];
    }
    return std::to_string(basic);
}

bool operator<(const Unit& x, const Unit& y) { return TierOrder(x, y) < 0; }
bool operator>(const Unit& x, const Unit& y) { return TierOrder(x, y) > 0; }
bool operator<=(const Unit& x, const Unit& y) { return TierOrder(x, y) <= 0; }
bool operator>=(const Unit& x, const Unit& y) { return TierOrder(x, y) >= 0; }

Unit operator+(const Unit& x, const Unit& y) {
    Unit r;
    for (int i = 0; i < Unit::kTierCount; ++i) r.Tier(i) = Wrap(std::int64_t{x.Tier(i)} + y.Tier(i));
    r.ClearUp();
    return r;
}

Unit operator-(const Unit& x, const Unit& y) {
    Unit r;
    for (int i = 0; i < Unit::kTierCount; ++i) r.Tier(i) = Wrap(std::int64_t{x.Tier(i)} - y.Tier(i));
    r.ClearUp();
    return r;
}

Unit operator*(const Unit& x, const Unit& y) {
    Unit r;
    // A product of two 32-bit values fits in 64 bits, so only Wrap shortens it.
    for (int i = 0; i < Unit::kTierCount; ++i) r.Tier(i) = Wrap(std::int64_t{x.Tier(i)} * y.Tier(i));
    r.ClearUp();
    return r;
}

Unit operator*(const Unit& x, float f) { return Scale(x, f, false); }
Unit operator*(float f, const Unit& x) { return Scale(x, f, false); }
Unit operator/(const Unit& x, float f) { return Scale(x, f, true); }

float operator/(const Unit& x, const Unit& y) {
    // Tested first so that zero over zero gives 1.
    if (x == y) return 1;
    if (x > y) return Multiple(x, y);
    // Multiple needs the larger value first: 1K / 4K is estimated as 4 and returned as 0.25.
    const float m = Multiple(y, x);
    return m <= 0 ? 0 : 1 / m;
}

} // namespace game

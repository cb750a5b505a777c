/*
 * Checks a number type that stores its value in 23 tiers, each worth a thousand of the one below,
 * from basic up to ar. The tests go from construction through normalising, arithmetic, ordering
 * and hashing to text, mostly as tables of named cases run by one loop. Tiers builds a value
 * exactly as written, while Cleared normalises it, so a table can hold both raw inputs and settled
 * results. Arithmetic results come back normalised, so expected values have to be written in that
 * form. Several rows pin behaviour that differs from ordinary arithmetic, and callers may meet it.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <unordered_set>
#include <utility>

#include "game/bignum/Unit.h"

namespace game {
// Failure messages list the tiers that are set.
static void PrintTo(const Unit& u, std::ostream* os) {
    *os << "{";
    // Raw tiers are printed instead of ToString, which shows at most two tiers and would hide the
    // difference between many unequal values.
    for (int i = 0; i < Unit::kTierCount; ++i)
        if (u.Tier(i) != 0) *os << " [" << i << "]=" << u.Tier(i);
    *os << " }";
}
} // namespace game

using game::Unit;

namespace {

// A value from (tier index, tier value) pairs; tiers not named are 0.
Unit Tiers(std::initializer_list<std::pair<int, std::int32_t>> tiers) {
    Unit u;
    // Values are stored without carrying, so {0, -1} under {1, 1} reaches the code under test as
    // written.
    for (auto [index, value] : tiers) u.Tier(index) = value;
    return u;
}

Unit Cleared(Unit u) {
    // ClearUp works in place. Taking the argument by value leaves the caller's object alone and
    // lets the call stand inside a table row.
    u.ClearUp();
    return u;
}

// 999 in every tier from `basic` to `aq`: one below oneAr.
Unit AllNines() {
    Unit u;
    // Stops below ar, the last index, so adding 1 has to carry through 22 tiers.
    for (int i = 0; i < Unit::kTierCount - 1; ++i) u.Tier(i) = 999;
    return u;
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(UnitConstruction, TierConstructorsAndConstants) {
    // The arguments are tier index, then value. Valid indices run from 0 to 22, and one outside
    // that range gives zero.
    EXPECT_EQ(Unit(23, 5), Unit::zero);
    EXPECT_EQ(Unit(-1, 5), Unit::zero);
    EXPECT_EQ(Unit(0, 1500).basic, 1500); // not normalised
    EXPECT_EQ(Unit(22, 7).ar, 7);
    // Different values in all the tiers would expose two swapped constructor arguments. The named
    // fields checked below tie index 1 to K, 4 to T and 5 to aa.
    const Unit all(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23);
    for (int i = 0; i < Unit::kTierCount; ++i) EXPECT_EQ(all.Tier(i), i + 1);
    EXPECT_EQ(all.K, 2);
    EXPECT_EQ(all.T, 5);
    EXPECT_EQ(all.aa, 6);

    // oneMinus is every tier -1, not the value minus one.
    for (int i = 0; i < Unit::kTierCount; ++i) EXPECT_EQ(Unit::oneMinus.Tier(i), -1);
    // Zero minus one has -1 in basic alone, while oneMinus has it in all 23 tiers.
    EXPECT_NE(Unit::oneMinus, Unit::zero - Unit::oneBasic);

    // The loop uses the tier index to pick an entry, so this list must stay in tier order and hold
    // kTierCount entries.
    const Unit* ones[] = {&Unit::oneBasic, &Unit::oneK,  &Unit::oneM,  &Unit::oneB,  &Unit::oneT,  &Unit::oneAa,
                          &Unit::oneAb,    &Unit::oneAc, &Unit::oneAd, &Unit::oneAe, &Unit::oneAf, &Unit::oneAg,
                          &Unit::oneAh,    &Unit::oneAi, &Unit::oneAj, &Unit::oneAk, &Unit::oneAl, &Unit::oneAm,
                          &Unit::oneAn,    &Unit::oneAo, &Unit::oneAp, &Unit::oneAq, &Unit::oneAr};
    for (int i = 0; i < Unit::kTierCount; ++i) EXPECT_EQ(*ones[i], Unit(i, 1)) << "tier " << i;
}

// A positive value settles with tiers from 0 to 999, apart from the exact-multiple borrow below
// and ar, which has no tier above to carry into.
TEST(UnitClearUp, NormalisesCarriesAndBorrows) {
    struct Case {
        const char* name;
        Unit input;
        Unit expected;
    };
    // The borrow rows fit taking -v / 1000 + 1 from the tier above. For -1 that is one, leaving
    // 999. For -1000 it is two, so 2K is used up and basic holds 1000 instead of K holding 1. The
    // largest basic, 2147483647, splits into 647, 483, 147 and 2.
    const Case cases[] = {
        {"1500 carries one K", Unit(0, 1500), Tiers({{0, 500}, {1, 1}})},
        {"12345 carries 12 K", Unit(0, 12345), Tiers({{0, 345}, {1, 12}})},
        {"a borrow from the tier above", Tiers({{0, -1}, {1, 1}}), Tiers({{0, 999}})},
        {"a borrow of an exact multiple of 1000 leaves 1000", Tiers({{0, -1000}, {1, 2}}), Unit(0, 1000)},
        {"a borrow of two thousands", Tiers({{0, -2000}, {1, 3}}), Unit(0, 1000)},
        {"carries ripple in one pass", Tiers({{0, 1000}, {1, 999}, {2, 999}}), Unit::oneB},
        {"borrows ripple in one pass", Tiers({{0, -1}, {3, 1}}), Tiers({{0, 999}, {1, 999}, {2, 999}})},
        {"aq hands its excess to ar", Unit(21, 1500), Tiers({{21, 500}, {22, 1}})},
        {"ar is never limited", Unit(22, 5000), Unit(22, 5000)},
        {"the largest basic", Unit(0, kMax), Tiers({{0, 647}, {1, 483}, {2, 147}, {3, 2}})},
        // At or below zero every tier lies in -999..0.
        {"negative basic carries down", Unit(0, -1500), Tiers({{0, -500}, {1, -1}})},
        {"a positive tier under a negative one", Tiers({{0, 500}, {1, -1}}), Unit(0, -500)},
        {"a positive multiple of 1000 under a negative tier", Tiers({{0, 1000}, {1, -2}}), Unit(1, -1)},
        {"the smallest basic", Unit(0, kMin), Tiers({{0, -648}, {1, -483}, {2, -147}, {3, -2}})},
        {"zero stays zero", Unit::zero, Unit::zero},
    };
    for (const Case& c : cases) EXPECT_EQ(Cleared(c.input), c.expected) << c.name;
}

TEST(UnitArithmetic, SumsAndDifferences) {
    struct Case {
        const char* name;
        Unit result;
        Unit expected;
    };
    // Operators normalise what they return: 1K - 1 first gives -1 under 1K, then borrows to 999.
    // The row 2K + (-1000) ends as 1000 in basic, not as 1K, through the exact-multiple borrow.
    const Case cases[] = {
        {"999 + 1", Unit(0, 999) + Unit::oneBasic, Unit::oneK},
        {"1K - 1", Unit::oneK - Unit::oneBasic, Unit(0, 999)},
        {"0 - 1K stays in K", Unit::zero - Unit::oneK, Unit(1, -1)},
        {"1 - 1K", Unit::oneBasic - Unit::oneK, Unit(0, -999)},
        {"-1K - 1K", (Unit::zero - Unit::oneK) - Unit::oneK, Unit(1, -2)},
        {"-1K + 1.5K", (Unit::zero - Unit::oneK) + Tiers({{0, 500}, {1, 1}}), Unit(0, 500)},
        {"carry across every tier", AllNines() + Unit::oneBasic, Unit::oneAr},
        {"borrow across every tier", Unit::oneAr - Unit::oneBasic, AllNines()},
        {"2K + (-1000) written in basic", Unit(1, 2) + Unit(0, -1000), Unit(0, 1000)},
        {"x - x", Tiers({{0, 5}, {7, 3}}) - Tiers({{0, 5}, {7, 3}}), Unit::zero},
        // Tier sums wrap like 32-bit integers; ar holds the result unlimited.
        {"ar wraps", Unit(22, kMax) + Unit::oneAr, Unit(22, kMin)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

// Multiplying two Units is not a true product once tiers above basic are used: each tier is
// multiplied by the same tier of the other side, and then the result is normalised.
TEST(UnitArithmetic, ProductsAreTierByTier) {
    struct Case {
        const char* name;
        Unit result;
        Unit expected;
    };
    // 2003 times 4005 gives 15 in basic and 8 in K, that is 8015, where the true product is
    // 8022015. 40K times 50K puts 2000 in K, which carries to 2M.
    const Case cases[] = {
        {"basic only is the true product", Unit(0, 30) * Unit(0, 40), Tiers({{0, 200}, {1, 1}})},
        {"tiers are not multiplied across", Tiers({{0, 3}, {1, 2}}) * Tiers({{0, 5}, {1, 4}}),
         Tiers({{0, 15}, {1, 8}})},
        {"a tier missing on one side gives 0", Unit::oneK * Unit(0, 7), Unit::zero},
        {"products carry", Unit(1, 40) * Unit(1, 50), Unit(2, 2)},
        {"a negative factor", Unit(0, -3) * Unit(0, 400), Tiers({{0, -200}, {1, -1}})},
        // 100000² wraps to 1410065408 in 32 bits before normalising.
        {"products wrap like 32-bit integers", Unit(0, 100000) * Unit(0, 100000),
         Tiers({{0, 408}, {1, 65}, {2, 410}, {3, 1}})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(UnitArithmetic, ScalingCarriesFractionsDownOneTier) {
    struct Case {
        const char* name;
        Unit result;
        Unit expected;
    };
    // A tier's fraction is multiplied by 1000 and added to the tier below: 1K × 1.5 keeps 1 and
    // hands down 500. What is still fractional there is lost, so 1M × 0.0015 becomes 1.5K and ends
    // as 1K. For 999 × 1.5 = 1498.5 the half is dropped, leaving 498 and 1K.
    const Case cases[] = {
        {"1K × 1.5", Unit::oneK * 1.5f, Tiers({{0, 500}, {1, 1}})},
        {"1.5 × 1K", 1.5f * Unit::oneK, Tiers({{0, 500}, {1, 1}})},
        {"3K / 2", Unit(1, 3) / 2.0f, Tiers({{0, 500}, {1, 1}})},
        {"1M × 0.5", Unit::oneM * 0.5f, Unit(1, 500)},
        {"1.5K × 2 carries", Tiers({{0, 500}, {1, 1}}) * 2.0f, Unit(1, 3)},
        {"the fraction of basic is dropped", Unit(0, 3) / 2.0f, Unit(0, 1)},
        {"999 × 1.5", Unit(0, 999) * 1.5f, Tiers({{0, 498}, {1, 1}})},
        {"a fraction moves one tier only", Unit::oneM * 0.0015f, Unit(1, 1)},
        {"negative values", (Unit::zero - Unit::oneK) * 1.5f, Tiers({{0, -500}, {1, -1}})},
        {"a negative factor", Unit::oneK * -2.0f, Unit(1, -2)},
        {"ar scales too", Unit::oneAr * 2.5f, Tiers({{21, 500}, {22, 2}})},
        {"zero / 0 is zero", Unit::zero / 0.0f, Unit::zero},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(UnitArithmetic, ScalingOutOfRangeSaturatesInsteadOfWrapping) {
    // Dividing by zero sends the K tier past the 32-bit range. It has to stop at the largest int
    // and then carry, giving 647K, 483M, 147B and 2T, with the sign kept.
    const Unit huge = Unit::oneK / 0.0f;
    EXPECT_GT(huge, Unit::oneK);
    EXPECT_EQ(huge, Cleared(Unit(1, kMax))); // the largest K
    EXPECT_LT((Unit::zero - Unit::oneK) / 0.0f, Unit::zero);
    // Even ar, which cannot carry, must stay positive instead of turning negative through
    // overflow.
    EXPECT_GT(Unit(22, kMax) * 4.0f, Unit::zero);
}

// The first tier that differs, read from ar downwards, decides. That works for normalised values,
// where the lower tiers cannot outweigh a higher one.
TEST(UnitOrder, OperatorsReadTiersFromTheTop) {
    struct Case {
        const char* name;
        Unit x, y;
        int order; // sign of x - y
    };
    const Case cases[] = {
        {"equal", Tiers({{0, 5}, {3, 2}}), Tiers({{0, 5}, {3, 2}}), 0},
        {"a higher tier wins over any lower", Unit::oneK, Unit(0, 999), 1},
        {"the lowest tier decides when the rest agree", Tiers({{0, 5}, {1, 1}}), Tiers({{0, 3}, {1, 1}}), 1},
        {"the largest tier", Unit::oneAr, AllNines(), 1},
        {"negative below zero", Unit::zero - Unit::oneK, Unit::zero, -1},
        {"more negative", Unit(1, -2), Unit(1, -1), -1},
        {"negative below positive", Unit(0, -999), Unit::oneBasic, -1},
    };
    // One expected sign drives all six operators, so they cannot disagree with one another; the
    // last check swaps the operands.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.x < c.y, c.order < 0);
        EXPECT_EQ(c.x > c.y, c.order > 0);
        EXPECT_EQ(c.x <= c.y, c.order <= 0);
        EXPECT_EQ(c.x >= c.y, c.order >= 0);
        EXPECT_EQ(c.x == c.y, c.order == 0);
        EXPECT_EQ(c.x != c.y, c.order != 0);
        EXPECT_EQ(c.y < c.x, c.order > 0);
    }
}

// CompareTo stops at the highest tier set on either side. A result of 0 therefore does not mean
// equality: 1005 and 1003 both lead with 1K and compare as 0. Use the operators where the exact
// order matters.
TEST(UnitOrder, CompareToLooksOnlyAtTheLeadingTier) {
    struct Case {
        const char* name;
        Unit x, y;
        int expected;
    };
    const Case cases[] = {
        {"equal", Unit(4, 7), Unit(4, 7), 0},
        {"same leading tier, lower tiers ignored", Tiers({{0, 5}, {1, 1}}), Tiers({{0, 3}, {1, 1}}), 0},
        {"leading tier greater", Unit(1, 2), Tiers({{0, 999}, {1, 1}}), 1},
        {"the other side leads", Tiers({{0, 999}, {1, 999}}), Unit::oneM, -1},
        {"basic decides when nothing is above it", Unit(0, 5), Unit(0, 3), 1},
        {"basic only", Unit(0, -5), Unit(0, 3), -1},
        {"negative leading tier", Unit::zero - Unit::oneK, Unit::zero, -1},
        {"the largest tier", Unit::oneAr, AllNines(), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.x.CompareTo(c.y), c.expected) << c.name;
    // The quoted pair: CompareTo says 0 while the operator sees the difference.
    EXPECT_TRUE(Tiers({{0, 5}, {1, 1}}) > Tiers({{0, 3}, {1, 1}}));
}

// Dividing one Unit by another returns a float estimate, unlike dividing by a float, which scales
// the Unit.
TEST(UnitRatio, EstimatesFromTheLargerValuesLeadingTiers) {
    struct Case {
        const char* name;
        Unit x, y;
        float expected;
    };
    // The rows fit reading two tiers, the larger value's leading one and the one below it. 3K / 1
    // is 3000 / 1. For 5M / 2 the divisor has nothing in M or K, so the answer is 1000, far below
    // the true 2500000. Zero over something gives 0.001, and equal values give 1, even zero over
    // zero.
    const Case cases[] = {
        {"1500 / 500", Tiers({{0, 500}, {1, 1}}), Unit(0, 500), 3},
        {"500 / 1500", Unit(0, 500), Tiers({{0, 500}, {1, 1}}), 0.33333334f},
        {"5M / 2", Unit(2, 5), Unit(0, 2), 1000},
        {"zero / zero", Unit::zero, Unit::zero, 1},
        {"equal values", Unit(7, 3), Unit(7, 3), 1},
        {"2500 / 1000 is not an integer division", Tiers({{0, 500}, {1, 2}}), Unit::oneK, 2.5f},
        {"1M / 1K", Unit::oneM, Unit::oneK, 1000},
        {"3K / 1", Unit(1, 3), Unit::oneBasic, 3000},
        {"basic only", Unit(0, 9), Unit(0, 4), 2.25f},
        {"basic over zero", Unit(0, 9), Unit::zero, 1000},
        {"zero over basic", Unit::zero, Unit(0, 4), 0.001f},
        {"an estimate that is not positive gives 0", Unit(0, -5), Unit(0, 5), 0},
        {"the largest tier", Tiers({{21, 500}, {22, 3}}), Unit::oneAr, 3.5f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.x / c.y, c.expected) << c.name;
}

TEST(UnitEquality, EqualsAndHashAgree) {
    const Unit a = Tiers({{0, 5}, {9, 2}});
    // Reaches the same value by another route: 1005 carries one into K, which cancels the -1 there
    // and leaves 5 in basic.
    const Unit b = Cleared(Tiers({{0, 1005}, {1, -1}, {9, 2}}));
    ASSERT_EQ(a, b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.Equals(std::any(b)));
    // Equal values must hash alike, or the unordered_set below could keep both a and b.
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a.Equals(Unit(0, 5)));
    // A std::any that holds another type, or nothing at all, compares as unequal.
    EXPECT_FALSE(a.Equals(std::any(5)));
    EXPECT_FALSE(a.Equals(std::any()));

    const std::unordered_set<Unit> set = {a, b, Unit::oneK, Unit::zero};
    // Four values go in, but a and b are the same key.
    EXPECT_EQ(set.size(), 3u);
    // Adding zero normalises 1000 in basic to 1K, so the lookup finds the stored oneK.
    EXPECT_EQ(set.count(Unit(0, 1000) + Unit::zero), 1u);
}

TEST(UnitText, ShowsTheLeadingTierWithItsSuffix) {
    struct Case {
        Unit value;
        const char* text;
    };
    // Above zero the leading tier shows with the one below as its decimals: 5K under 1M reads
    // 1.005M, while 7 in basic under 1M is left out. At or below zero only basic is shown, so -1K
    // reads "0".
    const Case cases[] = {
        {Cleared(Unit(0, 1500)), "1.5K"},
        {Unit(0, 999) + Unit::oneBasic, "1K"},
        {Unit::oneK - Unit::oneBasic, "999"},
        {Unit::zero - Unit::oneK, "0"},
        {Cleared(Unit(0, 12345)), "12.345K"},
        {Unit(2, 7), "7M"},
        {Cleared(Tiers({{0, -1000}, {1, 2}})), "1000"},
        {Tiers({{0, 999}, {1, 999}}), "999.999K"},
        {Tiers({{1, 5}, {2, 1}}), "1.005M"},
        {Tiers({{0, 7}, {1, 0}, {2, 1}}), "1M"}, // only one tier below shows
        {Tiers({{20, 456}, {21, 123}}), "123.456aq"},
        {Unit(22, 12345678), "1.234568E+07ar"}, // ar is unlimited: 7 significant digits
        {Unit::zero, "0"},
        {Unit(0, 42), "42"},
        {Unit(0, -999), "-999"},
        {Tiers({{0, -500}, {1, -1}}), "-500"}, // at or below zero only basic shows
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.text);
}

TEST(UnitText, EveryTierHasItsSuffix) {
    // Indexed by tier. Basic has an empty suffix and no tier below it for decimals, so it is
    // checked alone and the loop starts at 1.
    const char* suffixes[Unit::kTierCount] = {"",   "K",  "M",  "B",  "T",  "aa", "ab", "ac",
                                              "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak",
                                              "al", "am", "an", "ao", "ap", "aq", "ar"};
    EXPECT_EQ(Unit(0, 3).ToString(), "3");
    for (int i = 1; i < Unit::kTierCount; ++i)
        EXPECT_EQ(Tiers({{i, 3}, {i - 1, 250}}).ToString(), "3.25" + std::string(suffixes[i]));
}

} // namespace

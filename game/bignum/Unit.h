// A large count for incremental-game numbers (12.3K, 4.5aa): 23 base-1000 tiers
// from `basic` up to `ar`, with carrying arithmetic, comparison, float scaling,
// an approximate ratio and a short text form.
#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace game {

class Unit {
public:
    static constexpr int kTierCount = 23;

    // Tier i weighs 1000^i. Normal form (ClearUp): a value above zero keeps
    // `basic` to `aq` in 0..999 (a borrow from an exact negative multiple of
    // 1000 can leave 1000), a value at or below zero keeps them in -999..0;
    // `ar` takes whatever is left and is never limited.
    std::int32_t basic = 0, K = 0, M = 0, B = 0, T = 0;
    std::int32_t aa = 0, ab = 0, ac = 0, ad = 0, ae = 0, af = 0, ag = 0, ah = 0, ai = 0;
    std::int32_t aj = 0, ak = 0, al = 0, am = 0, an = 0, ao = 0, ap = 0, aq = 0, ar = 0;

    static const Unit zero;
    static const Unit oneMinus; // every tier -1 (not the value minus one)
    static const Unit oneBasic, oneK, oneM, oneB, oneT;
    static const Unit oneAa, oneAb, oneAc, oneAd, oneAe, oneAf, oneAg, oneAh, oneAi;
    static const Unit oneAj, oneAk, oneAl, oneAm, oneAn, oneAo, oneAp, oneAq, oneAr;

    constexpr Unit() = default;
    // Only tier `index` set (not normalised); an index outside 0..22 gives zero.
    constexpr Unit(int index, std::int32_t value) {
        if (index >= 0 && index < kTierCount) Tier(index) = value;
    }
    // All 23 tiers, lowest first (not normalised).
    constexpr Unit(std::int32_t basic, std::int32_t K, std::int32_t M, std::int32_t B, std::int32_t T,
                   std::int32_t aa, std::int32_t ab, std::int32_t ac, std::int32_t ad, std::int32_t ae,
                   std::int32_t af, std::int32_t ag, std::int32_t ah, std::int32_t ai, std::int32_t aj,
                   std::int32_t ak, std::int32_t al, std::int32_t am, std::int32_t an, std::int32_t ao,
                   std::int32_t ap, std::int32_t aq, std::int32_t ar)
        : basic(basic), K(K), M(M), B(B), T(T), aa(aa), ab(ab), ac(ac), ad(ad), ae(ae), af(af), ag(ag),
          ah(ah), ai(ai), aj(aj), ak(ak), al(al), am(am), an(an), ao(ao), ap(ap), aq(aq), ar(ar) {}

    // Tier by index, 0 (`basic`) to 22 (`ar`).
    constexpr std::int32_t& Tier(int index) { return this->*kFields[static_cast<std::size_t>(index)]; }
    constexpr std::int32_t Tier(int index) const { return this->*kFields[static_cast<std::size_t>(index)]; }

    // Brings the tiers into normal form in place, carrying upward in one pass.
    void ClearUp();

    // -1, 0 or 1 from the highest tier above `basic` that either side uses
    // (`basic` when neither uses one); lower tiers do not take part, so values
    // that share their leading tier compare as 0. 0 always when all tiers are equal.
    int CompareTo(const Unit& value) const;

    bool Equals(const Unit& value) const { return *this == value; }
    // True only for a Unit with all tiers equal.
    bool Equals(const std::any& obj) const;
    int GetHashCode() const;

    // Leading tier with one tier below as a fraction, up to 7 significant
    // digits, and the tier's suffix ("12.345K"); values at or below zero show
    // only `basic`.
    std::string ToString() const;

    // Tier-wise equality.
    friend constexpr bool operator==(const Unit& x, const Unit& y) {
        for (int i = 0; i < kTierCount; ++i)
            if (x.Tier(i) != y.Tier(i)) return false;
        return true;
    }

private:
    static const std::array<std::int32_t Unit::*, kTierCount> kFields;
};

inline constexpr std::array<std::int32_t Unit::*, Unit::kTierCount> Unit::kFields = {
    &Unit::basic, &Unit::K,  &Unit::M,  &Unit::B,  &Unit::T,  &Unit::aa, &Unit::ab, &Unit::ac,
    &Unit::ad,    &Unit::ae, &Unit::af, &Unit::ag, &Unit::ah, &Unit::ai, &Unit::aj, &Unit::ak,
    &Unit::al,    &Unit::am, &Unit::an, &Unit::ao, &Unit::ap, &Unit::aq, &Unit::ar};

// Order by the first differing tier from `ar` down; the true order for values in normal form.
bool operator<(const Unit& x, const Unit& y);
bool operator>(const Unit& x, const Unit& y);
bool operator<=(const Unit& x, const Unit& y);
bool operator>=(const Unit& x, const Unit& y);

// Tier by tier, then ClearUp. Tiers wrap like 32-bit integers rather than overflow.
Unit operator+(const Unit& x, const Unit& y);
Unit operator-(const Unit& x, const Unit& y);
// Tier by tier products (basic × basic, K × K, ...), then ClearUp: the product of
// the two numbers only when both lie in `basic` alone.
Unit operator*(const Unit& x, const Unit& y);

// Each tier scaled in 32-bit floats; the fraction of a tier moves down one tier
// as thousandths, the fraction of `basic` is dropped; then ClearUp. A tier that
// leaves the 32-bit range saturates (not-a-number counts as 0).
Unit operator*(const Unit& x, float f);
Unit operator*(float f, const Unit& x);
Unit operator/(const Unit& x, float f);

// Approximate ratio from the larger value's two leading tiers: 1 for equal
// values, 1000 when the smaller has nothing in those two tiers, and the
// reciprocal for a smaller dividend (0 when that estimate is not positive).
float operator/(const Unit& x, const Unit& y);

inline constexpr Unit Unit::zero{};
inline constexpr Unit Unit::oneMinus{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
inline constexpr Unit Unit::oneBasic{0, 1};
inline constexpr Unit Unit::oneK{1, 1};
inline constexpr Unit Unit::oneM{2, 1};
inline constexpr Unit Unit::oneB{3, 1};
inline constexpr Unit Unit::oneT{4, 1};
inline constexpr Unit Unit::oneAa{5, 1};
inline constexpr Unit Unit::oneAb{6, 1};
inline constexpr Unit Unit::oneAc{7, 1};
inline constexpr Unit Unit::oneAd{8, 1};
inline constexpr Unit Unit::oneAe{9, 1};
inline constexpr Unit Unit::oneAf{10, 1};
inline constexpr Unit Unit::oneAg{11, 1};
inline constexpr Unit Unit::oneAh{12, 1};
inline constexpr Unit Unit::oneAi{13, 1};
inline constexpr Unit Unit::oneAj{14, 1};
inline constexpr Unit Unit::oneAk{15, 1};
inline constexpr Unit Unit::oneAl{16, 1};
inline constexpr Unit Unit::oneAm{17, 1};
inline constexpr Unit Unit::oneAn{18, 1};
inline constexpr Unit Unit::oneAo{19, 1};
inline constexpr Unit Unit::oneAp{20, 1};
inline constexpr Unit Unit::oneAq{21, 1};
inline constexpr Unit Unit::oneAr{22, 1};

} // namespace game

template <> struct std::hash<game::Unit> {
    std::size_t operator()(const game::Unit& u) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(u.GetHashCode()));
    }
};

/*
 * Computes the easing curves and builds the ease objects that forward to them. MakeEase turns an
 * EaseType into an object whose Ease calls one static curve; a curve depends on its arguments
 * alone and, rounding aside, gives b at t = 0 and b + c at t = d. Nothing here clamps t or checks
 * d, so callers must keep t within 0..d and d above zero. EndHandler stands apart: it stores
 * completion targets and runs them on request.
 */
#include "game/toolkit/BTween.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.2;
// 1.2 × 1.525, as the nearest double (the product computed in doubles is one bit lower).
constexpr double kBackOvershootInOut = 1.83;
// Elastic periods are fractions of the duration, so a longer tween swings more slowly but just as
// often.
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticPeriodInOut = 0.3 * 1.5;

} // namespace

void BTween::EndHandler::Add(std::function<void()> target) {
    // Calling an empty std::function throws, so it is kept out here; operator+= copies from lists
    // already filtered this way and needs no test.
    if (target) m_targets.push_back(std::move(target));
}

BTween::EndHandler& BTween::EndHandler::operator+=(const EndHandler& other) {
    // Copy first: `h += h` must double the list, not read it while it grows.
    std::vector<std::function<void()>> added = other.m_targets;
    for (auto& target : added) m_targets.push_back(std::move(target));
    return *this;
}

void BTween::EndHandler::operator()() const {
    if (m_targets.empty()) return;
    // The copy fixes who is called: a target added during the run waits for the next call, and one
    // cleared during it still runs now.
    const std::vector<std::function<void()>> snapshot = m_targets;
    for (const auto& target : snapshot) target();
}

// Only the Linear, Expo, Elastic, Back and Bounce curves can be chosen this way; the others are
// called directly. A new EaseType needs a case here, otherwise it silently gets the fallback after
// the switch.
std::unique_ptr<BTween> BTween::MakeEase(EaseType type) {
    switch (type) {
    case EaseType::Linear: return std::make_unique<LinearEase>();
    case EaseType::ExpoEaseIn: return std::make_unique<ExpoEaseIn>();
    case EaseType::ExpoEaseOut: return std::make_unique<ExpoEaseOut>();
    case EaseType::ExpoEaseInOut: return std::make_unique<ExpoEaseInOut>();
    case EaseType::ElasticEaseIn: return std::make_unique<ElasticEaseIn>();
    case EaseType::ElasticEaseOut: return std::make_unique<ElasticEaseOut>();
    case EaseType::ElasticEaseInOut: return std::make_unique<ElasticEaseInOut>();
    case EaseType::BackEaseIn: return std::make_unique<BackEaseIn>();
    case EaseType::BackEaseOut: return std::make_unique<BackEaseOut>();
    case EaseType::BackEaseInOut: return std::make_unique<BackEaseInOut>();
    case EaseType::BounceEaseIn: return std::make_unique<BounceEaseIn>();
    case EaseType::BounceEaseOut: return std::make_unique<BounceEaseOut>();
    case EaseType::BounceEaseInOut: return std::make_unique<BounceEaseInOut>();
    }
    return std::make_unique<ExpoEaseOut>();
}

// u = t/d runs 0..1; v = t/(d/2) runs 0..2 and picks the half of an in-out curve.
double BTween::Quad::EaseIn(double t, double b, double c, double d) {
    const double u = t / d;
    return c * u * u + b;
}
double BTween::Quad::EaseOut(double t, double b, double c, double d) {
    const double u = t / d;
    // With b = 10, c = 20, d = 2 and t = 1, u is 0.5 and the result is -20 * 0.5 * -1.5 + 10 = 25:
    // three quarters of the way at half time.
    return -c * u * (u - 2) + b;
}
double BTween::Quad::EaseInOut(double t, double b, double c, double d) {
    const double v = t / (d / 2);
    if (v < 1) return c / 2 * v * v + b;
    const double w = v - 1;
    // w runs 0..1 here. At w = 0 this gives c / 2, where the first half ended, and at w = 1 it
    // gives c.
    return -c / 2 * (w * (w - 2) - 1) + b;
}

double BTween::Cubic::EaseIn(double t, double b, double c, double d) {
    const double u = t / d;
    return c * u * u * u + b;
}
double BTween::Cubic::EaseOut(double t, double b, double c, double d) {
    // w runs -1..0, so w cubed plus 1 climbs from 0 to 1 and flattens out at the end.
    const double w = t / d - 1;
    return c * (w * w * w + 1) + b;
}
double BTween::Cubic::EaseInOut(double t, double b, double c, double d) {
    const double v = t / (d / 2);
    if (v < 1) return c / 2 * v * v * v + b;
    // Shifting by 2 makes w run -1..0; at w = -1 the bracket is 1, so both halves meet at c / 2.
    const double w = v - 2;
    return c / 2 * (w * w * w + 2) + b;
}

double BTween::Quart::EaseIn(double t, double b, double c, double d) {
    const double u = t / d;
    return c * u * u * u * u + b;
}
double BTween::Quart::EaseOut(double t, double b, double c, double d) {
    const double w = t / d - 1;
    // An even power loses the sign of w, so the curve is 1 - w^4, written with the minus in front
    // of c; the odd powers of Cubic and Quint add 1 instead.
    return -c * (w * w * w * w - 1) + b;
}
double BTween::Quart::EaseInOut(double t, double b, double c, double d) {
    const double v = t / (d / 2);
    if (v < 1) return c / 2 * v * v * v * v + b;
    const double w = v - 2;
    return -c / 2 * (w * w * w * w - 2) + b;
}

double BTween::Quint::EaseIn(double t, double b, double c, double d) {
    const double u = t / d;
    return c * u * u * u * u * u + b;
}
double BTween::Quint::EaseOut(double t, double b, double c, double d) {
    const double w = t / d - 1;
    return c * (w * w * w * w * w + 1) + b;
}
double BTween::Quint::EaseInOut(double t, double b, double c, double d) {
    const double v = t / (d / 2);
    if (v < 1) return c / 2 * v * v * v * v * v + b;
    const double w = v - 2;
    return c / 2 * (w * w * w * w * w + 2) + b;
}

double BTween::Sine::EaseIn(double t, double b, double c, double d) {
    // A quarter cosine wave turned upside down: at half time it has covered 1 - cos(45°), about
    // 0.29 of c.
    return -c * std::cos(t / d * (kPi / 2)) + c + b;
}
double BTween::Sine::EaseOut(double t, double b, double c, double d) {
    return c * std::sin(t / d * (kPi / 2)) + b;
}
double BTween::Sine::EaseInOut(double t, double b, double c, double d) {
    return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}

// The exponential curves never reach their ends by formula, hence the exact end tests.
double BTween::Expo::EaseIn(double t, double b, double c, double d) {
    if (t == 0) return b;
    return c * std::pow(2.0, 10 * (t / d - 1)) + b;
}
double BTween::Expo::EaseOut(double t, double b, double c, double d) {
    // The comparison is exact, so a tween lands on its target only if its last step passes t equal
    // to d; a t just below d stays about c / 1024 short.
    if (t == d) return b + c;
    return c * (1 - std::pow(2.0, -10 * (t / d))) + b;
}
double BTween::Expo::EaseInOut(double t, double b, double c, double d) {
    if (t == 0) return b;
    if (t == d) return b + c;
    const double v = t / (d / 2);
    if (v < 1) return c / 2 * std::pow(2.0, 10 * (v - 1)) + b;
    return c / 2 * (2 - std::pow(2.0, -10 * (v - 1))) + b;
}

double BTween::Circ::EaseIn(double t, double b, double c, double d) {
    const double u = t / d;
    // A t beyond d would make the root's argument negative and the result NaN.
    return -c * (std::sqrt(1 - u * u) - 1) + b;
}
double BTween::Circ::EaseOut(double t, double b, double c, double d) {
    const double w = t / d - 1;
    return c * std::sqrt(1 - w * w) + b;
}
double BTween::Circ::EaseInOut(double t, double b, double c, double d) {
    const double v = t / (d / 2);
    if (v < 1) return -c / 2 * (std::sqrt(1 - v * v) - 1) + b;
    const double w = v - 2;
    return c / 2 * (std::sqrt(1 - w * w) + 1) + b;
}

double BTween::Elastic::EaseIn(double t, double b, double c, double d) {
    if (t == 0) return b;
    const double u = t / d;
    if (u == 1) return b + c;
    const double p = d * kElasticPeriod;
    // A quarter period of shift puts the sine at -1 when w = 0, so the swing arrives at b + c just
    // as its amplitude is full.
    const double s = p / 4;
    const double w = u - 1;
    return -(c * std::pow(2.0, 10 * w) * std::sin((w * d - s) * (2 * kPi) / p)) + b;
}
double BTween::Elastic::EaseOut(double t, double b, double c, double d) {
    if (t == 0) return b;
    const double u = t / d;
    if (u == 1) return b + c;
    const double p = d * kElasticPeriod;
    const double s = p / 4;
    // The value passes the target before settling: at u = 0.15 the sine is 1 and 2^-1.5 is 0.354,
    // giving b + 1.354c. Whatever receives it must accept values outside b..b + c.
    return c * std::pow(2.0, -10 * u) * std::sin((u * d - s) * (2 * kPi) / p) + c + b;
}
double BTween::Elastic::EaseInOut(double t, double b, double c, double d) {
    if (t == 0) return b;
    const double v = t / (d / 2);
    if (v == 2) return b + c;
    const double p = d * kElasticPeriodInOut;
    const double s = p / 4;
    // w runs -1..1 and is 0 at half time, where both branches give c / 2; the first grows towards
    // that point and the second dies away from it.
    const double w = v - 1;
    if (v < 1) return -0.5 * (c * std::pow(2.0, 10 * w) * std::sin((w * d - s) * (2 * kPi) / p)) + b;
    return c * std::pow(2.0, -10 * w) * std::sin((w * d - s) * (2 * kPi) / p) * 0.5 + c + b;
}

double BTween::Back::EaseIn(double t, double b, double c, double d) {
    constexpr double s = kBackOvershoot;
    const double u = t / d;
    // The bracket is negative while u < s / (s + 1), so the value first backs away from the
    // target. The deepest point is near u = 0.36, about 0.053 of c behind the start.
    return c * u * u * ((s + 1) * u - s) + b;
}
double BTween::Back::EaseOut(double t, double b, double c, double d) {
    constexpr double s = kBackOvershoot;
    const double w = t / d - 1;
    // EaseIn mirrored in time and value: the curve passes the target by about 0.053 of c near u =
    // 0.64, then returns.
    return c * (w * w * ((s + 1) * w + s) + 1) + b;
}
double BTween::Back::EaseInOut(double t, double b, double c, double d) {
    constexpr double s = kBackOvershootInOut;
    const double v = t / (d / 2);
    if (v < 1) return c / 2 * (v * v * ((s + 1) * v - s)) + b;
    const double w = v - 2;
    return c / 2 * (w * w * ((s + 1) * w + s) + 2) + b;
}

// Four parabolas with 7.5625 = 2.75 squared, so each meets the next at exactly c. The later ones
// subtract the middle of their span and add the height of their low point: 0.75, 0.9375, 0.984375.
// For u = 0.5 the shifted u is -0.125 / 2.75, giving 0.015625 + 0.75 = 0.765625 of c.
double BTween::Bounce::EaseOut(double t, double b, double c, double d) {
    double u = t / d;
    if (u < 1 / 2.75) return c * (7.5625 * u * u) + b;
    if (u < 2 / 2.75) {
        u -= 1.5 / 2.75;
        return c * (7.5625 * u * u + 0.75) + b;
    }
    if (u < 2.5 / 2.75) {
        u -= 2.25 / 2.75;
        return c * (7.5625 * u * u + 0.9375) + b;
    }
    u -= 2.625 / 2.75;
    return c * (7.5625 * u * u + 0.984375) + b;
}
double BTween::Bounce::EaseIn(double t, double b, double c, double d) {
    // EaseOut played backwards and flipped. It is called with a start of 0 so that b is added only
    // once.
    return c - EaseOut(d - t, 0, c, d) + b;
}
double BTween::Bounce::EaseInOut(double t, double b, double c, double d) {
    // Each half runs a whole bounce over doubled time: t * 2 covers 0..d here and t * 2 - d does
    // so below. They join at c / 2.
    if (t < d / 2) return (c - EaseOut(d - t * 2, 0, c, d)) * 0.5 + b;
    return EaseOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

} // namespace game

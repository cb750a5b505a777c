// Colour and gradient shorthands shared by the pictures the game paints in code.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Paint.h"

namespace game::paintkit {

inline constexpr float kPi = 3.14159265f;

inline engine::Color White(float alpha) { return engine::Color::White().WithAlpha(alpha); }

inline engine::Paint Vertical(float top, engine::Color topColor, float bottom, engine::Color bottomColor) {
    return engine::Paint::Linear({0, top}, topColor, {0, bottom}, bottomColor);
}

} // namespace game::paintkit

/*
 * Computes the canvas scale from the screen size and refreshes the canvas on the same object
 * whenever the scaler is switched on or off.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Written as a negated test so that a NaN resolution is rejected too.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) {
        if (std::exchange(m_warned, true)) return 1;
        Log::Warning("CanvasScaler: reference resolution ", referenceResolution.x, "x", referenceResolution.y,
                     " is not positive; using scale 1");
        return 1;
    }
    // A valid resolution re-arms the warning for the next bad one.
    m_warned = false;
    if (screenSize.x <= 0 || screenSize.y <= 0) return 1; // no screen yet
    float w = screenSize.x / referenceResolution.x, h = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(w, h);
    case ScreenMatchMode::Shrink: return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    float match = mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give 1, where a
    // plain average would give 1.25.
    return std::exp(mathf::LerpUnclamped(std::log(w), std::log(h), match));
}

void CanvasScaler::OnEnable() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

void CanvasScaler::OnDisable() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

} // namespace engine

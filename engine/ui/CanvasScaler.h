// Picks the scale factor of the root canvas on the same object: a constant one,
// or one that follows the screen against a reference resolution (Unity's
// formulas; MatchWidthOrHeight blends the width and height ratios in log space).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1; // ConstantPixelSize
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0; // 0 follows the width, 1 the height

    // The scale for a canvas covering `screenSize` pixels. Degenerate sizes give 1.
    float ScaleFor(Vector2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable bool m_warned = false; // a bad reference is reported once, not every frame
};

} // namespace engine

// How a block of text sits in its rectangle: size, spacing, 9-way alignment,
// overflow in each direction and best fit. Read by TextLayout.
#pragma once

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Wrap breaks lines at the rectangle's width; Overflow breaks only at '\n'.
enum class HorizontalOverflow { Wrap, Overflow };
// Truncate drops the lines that do not fit entirely; Overflow keeps them all.
enum class VerticalOverflow { Truncate, Overflow };

struct TextSettings {
    int fontSize = 32; // pixels (em height)
    float lineSpacing = 1; // multiplies the font's line height
    TextAnchor anchor = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    // When on, fontSize is ignored: the largest size in [min, max] at which the
    // text fits the rectangle is used, or min when none fits.
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
};

} // namespace engine

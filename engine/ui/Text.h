// A text widget: UTF-8 text laid out in the rectangle by engine/text
// (alignment, line spacing, wrap/overflow, best fit). Layout runs at the root
// canvas's scale, so glyphs are rasterised at their on-screen pixel size, and
// is cached until the text, settings, font, rectangle or scale change.
#pragma once

#include <memory>
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/text/TextSettings.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font; // Font::Default() when empty
    int fontSize = 14;          // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool bestFit = false; // picks the largest size in [bestFitMinSize, bestFitMaxSize] that fits
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;

    void SetText(const std::string& value) { text = value; }
    // Size of the whole text in canvas units (wrapped at the rectangle's width).
    float PreferredWidth();
    float PreferredHeight();
    // The current layout, in pixels from the rectangle's lower-left corner at the canvas scale.
    const TextLayout& Layout();

    void Build(UiDrawList& list, float groupAlpha) override;

private:
    struct Key {
        std::string text;
        Font* font = nullptr;
        TextSettings settings;
        float width = 0, height = 0;
        bool operator==(const Key& o) const;
    };
    float CanvasScale() const;
    Font* ResolveFont();

    TextLayout m_layout;
    Key m_key;
    bool m_hasLayout = false;
    float m_layoutScale = 1;
    std::shared_ptr<Font> m_defaultFont;
};

} // namespace engine

// Draws text into a CPU image, for content builders that paint captions onto
// generated textures and icons: the UI's layout, coverage blended in a colour.
#pragma once

#include <string_view>

#include "engine/render/Image.h"
#include "engine/text/TextLayout.h"

namespace engine {

// In image pixels: (x, y) is the top-left corner, y down like Image rows.
struct ImageRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class TextPainter {
public:
    // Lays the text out in `rect` and blends it in; pixels outside `rect` are
    // never touched. Returns the layout (empty without a font), e.g. for its size.
    static TextLayout Draw(Image& image, Font* font, std::string_view text, ImageRect rect, Color color,
                           const TextSettings& settings = {});
    // The whole image is the rectangle.
    static TextLayout Draw(Image& image, Font* font, std::string_view text, Color color,
                           const TextSettings& settings = {});
};

} // namespace engine

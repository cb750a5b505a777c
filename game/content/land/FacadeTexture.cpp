/*
 * Paints one small tile per city style, with four windows in a two by two grid over a plain wall.
 * PaintFacade fills the tile with the wall colour, lets Window draw each cell on top, then
 * restores the corner pixels and turns the image into a repeating texture. Windows must therefore
 * come before the corner, and all painting before the image is moved into the texture.
 */
#include "game/content/land/FacadeTexture.h"

#include "engine/render/Image.h"
#include "engine/render/Painter.h"

namespace game {

namespace {

using engine::Color;
using engine::Paint;
using engine::Vector2;

constexpr int kTile = 64;
constexpr int kCell = kTile / 2;

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// cx and cy are the cell's top-left pixel, and all offsets below are pixels within its 32 x 32
// square. Later rectangles cover earlier ones, so frames go before panes and panes before bars.
// The lit flag only matters for the kinds that use pane.
void Window(engine::Painter& p, int cx, int cy, const CityStyle& s, bool lit) {
    const float x = static_cast<float>(cx), y = static_cast<float>(cy);
    const Color pane = lit ? s.facadeTrim : s.facadePane;
    switch (s.facade) {
    case FacadeKind::Curtain:
        // The inset of one pixel on each side leaves a wall line two pixels wide between
        // neighbouring panes, also where the tile repeats.
        p.FillRect(x + 1, y + 1, kCell - 2, kCell - 2,
                   Paint::Linear({x, y}, s.facadeTrim, {x + kCell, y + kCell}, s.facadePane));
        break;
    case FacadeKind::Punched:
        p.FillRect(x + 9, y + 5, 14, 21, s.facadeTrim);
        p.FillRect(x + 11, y + 7, 10, 17, pane);
        p.FillRect(x + 15, y + 7, 2, 17, s.facadeTrim);
        p.FillRect(x + 8, y + 26, 16, 2, Darker(s.facadeTrim, 0.8f));
        break;
    case FacadeKind::Shuttered:
        p.FillRect(x + 11, y + 6, 10, 18, pane);
        p.FillRect(x + 5, y + 6, 5, 18, s.facadeTrim);
        p.FillRect(x + 22, y + 6, 5, 18, s.facadeTrim);
        for (int k = 0; k < 4; ++k) {
            p.FillRect(x + 5, y + 8 + 4.0f * k, 5, 1, Darker(s.facadeTrim, 0.7f));
            p.FillRect(x + 22, y + 8 + 4.0f * k, 5, 1, Darker(s.facadeTrim, 0.7f));
        }
        break;
    case FacadeKind::Lit:
        p.FillRect(x + 5, y + 6, 22, 18, pane);
        p.FillRect(x + 15, y + 6, 2, 18, s.facadeWall);
        break;
    case FacadeKind::Stucco:
        p.FillRoundedRect(x + 7, y + 5, 18, 22, 6, s.facadePane);
        p.StrokeRoundedRect(x + 7, y + 5, 18, 22, 6, 2, Darker(s.facadeWall, 0.85f));
        break;
    case FacadeKind::Metal:
        // Corrugated sheet with a strip of high windows on the upper floor only.
        for (int k = 0; k < kCell; k += 4) p.FillRect(x + k, y, 2, kCell, Darker(s.facadeWall, 0.82f));
        // Only the upper row of cells gets the strip, so on a wall it appears on every second
        // floor.
        if (cy == 0) p.FillRect(x + 3, y + 8, kCell - 6, 7, s.facadePane);
        break;
    }
}

} // namespace

std::shared_ptr<engine::Texture> PaintFacade(const CityStyle& style) {
    engine::Image image(kTile, kTile, style.facadeWall);
    engine::Painter painter(image);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            // Night blocks leave one window in four dark.
            const bool lit = style.facade == FacadeKind::Lit && !(row == 1 && col == 0);
            Window(painter, col * kCell, row * kCell, style, lit);
        }
    // Roofs and floors sample the tile's corner: keep it plain wall.
    image.SetPixel(0, 0, style.facadeWall);
    // Four pixels are reset rather than one because linear filtering blends neighbours. Metal
    // darkens the first two columns and Curtain paints over pixel (1, 1), so without this the
    // roofs would pick up those colours.
    image.SetPixel(1, 0, style.facadeWall);
    image.SetPixel(0, 1, style.facadeWall);
    image.SetPixel(1, 1, style.facadeWall);
    auto texture = engine::Texture::Create(std::move(image), engine::TextureFilter::Linear, engine::TextureWrap::Repeat);
    texture->name = "Facade";
    return texture;
}

} // namespace game

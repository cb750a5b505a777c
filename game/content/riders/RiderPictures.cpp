/*
 * Paints a bubble and one helmet portrait per rider in code, with no image files. Registration
 * hands PictureBook one function per name, and the painting happens inside that function, on a new
 * image each time it runs. The portraits share one drawing routine and differ in their row of
 * colours.
 */
#include "game/content/riders/RiderPictures.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "game/content/riders/CharacterContent.h"
#include "game/content/pictures/PictureBook.h"

namespace game {

namespace {

using namespace engine;

// The shapes below use coordinates written for 128 pixels; just the centre point follows this
// value.
constexpr int kSize = 128;

struct PortraitColours {
    Color back, helmet, stripe;
};

// The row number is the number in the picture name. A missing row would still compile and leave
// its colours at their defaults.
const PortraitColours kPortraits[kCharacterCount] = {
    {Color::Hex(0xD7263D), Color::Hex(0xF4F4F4), Color::Hex(0xD7263D)},
    {Color::Hex(0x1B4F9C), Color::Hex(0x1B4F9C), Color::Hex(0xFFFFFF)},
    {Color::Hex(0x2E9E44), Color::Hex(0xE8F06A), Color::Hex(0x2E9E44)},
    {Color::Hex(0x6B3FA0), Color::Hex(0x222226), Color::Hex(0xF2A7E6)},
    {Color::Hex(0xF28C28), Color::Hex(0xF28C28), Color::Hex(0x2B2B2B)},
    {Color::Hex(0x2A2A30), Color::Hex(0xF5C400), Color::Hex(0x2A2A30)},
};

// Later shapes cover earlier ones, so the order matters: disc, helmet, stripe, visor, glint, rim.
Image Portrait(const PortraitColours& c) {
    Image image(kSize, kSize);
    Painter p(image);
    const Vector2 centre{kSize / 2.0f, kSize / 2.0f};
    p.FillCircle(centre, 62, Paint::Radial(centre, 62, Color::Lerp(c.back, Color::White(), 0.35f), c.back));
    p.FillCircle({64, 70}, 40, c.helmet);
    p.FillRect(58, 28, 12, 44, c.stripe);
    p.FillRoundedRect(34, 64, 60, 20, 9, Color::Hex(0x202836)); // visor
    p.FillRoundedRect(42, 67, 18, 6, 3, Color(1, 1, 1, 0.45f));
    p.StrokeCircle(centre, 61, 4, Color::White());
    return image;
}

Image Bubble() {
    Image image(kSize, kSize);
    Painter p(image);
    const Vector2 centre{kSize / 2.0f, kSize / 2.0f};
    p.FillCircle(centre, 58, Paint::Radial({50, 46}, 70, Color(0.8f, 0.95f, 1, 0.55f), Color(0.2f, 0.6f, 1, 0.85f)));
    p.StrokeCircle(centre, 57, 4, Color(1, 1, 1, 0.9f));
    p.FillEllipse({44, 40}, {14, 9}, Color(1, 1, 1, 0.8f));
    return image;
}

} // namespace

void RegisterRiderPictures() {
    PictureBook::Add("PropBubble", [] { return Bubble(); });
    // The index is captured by value because the function can run after the loop has ended.
    for (int i = 0; i < kCharacterCount; ++i)
        PictureBook::Add("portrait" + std::to_string(i), [i] { return Portrait(kPortraits[i]); });
}

} // namespace game

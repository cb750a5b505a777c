/*
 * Paints three badges and hands PictureBook a name and a paint function for each. The drawing is
 * layered from back to front, so the order of the calls matters. Measures are mostly fractions of
 * the image size, and the default sizes in the header decide how large the registered pictures
 * are.
 */
#include "game/content/equipment/SynthesisPictures.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "game/content/PaintKit.h"
#include "game/content/pictures/PictureBook.h"

namespace game {

engine::Image PaintSynthesisCheck(int size) {
    engine::Image image(size, size);
    engine::Painter p(image);
    const float s = static_cast<float>(size), c = s / 2;
    // A darker disc set 3% lower shows as a thin lip under the face. At size 72 its bottom edge is
    // at 36 + 2.16 + 33.12 = 71.28, just inside the image.
    p.FillCircle({c, c + s * 0.03f}, s * 0.46f, engine::Color::Hex(0x1E7A2A));
    p.FillCircle({c, c}, s * 0.46f, paintkit::Vertical(0, engine::Color::Hex(0x8BE364), s, engine::Color::Hex(0x2E9E36)));
    p.StrokeCircle({c, c}, s * 0.43f, s * 0.05f, paintkit::White(0.95f));
    const float t = s * 0.11f;
    // Both strokes of the tick share the point (0.44, 0.67), where the round caps merge into a
    // smooth corner.
    p.DrawLine({s * 0.29f, s * 0.52f}, {s * 0.44f, s * 0.67f}, t, engine::Color::White(), engine::LineCap::Round);
    p.DrawLine({s * 0.44f, s * 0.67f}, {s * 0.72f, s * 0.36f}, t, engine::Color::White(), engine::LineCap::Round);
    return image;
}

engine::Image PaintSynthesisLock(int size) {
    engine::Image image(size, size);
    engine::Painter p(image);
    const float s = static_cast<float>(size), c = s / 2;
    p.FillRoundedRect(0, 0, s, s, s * 0.14f, engine::Color(0.05f, 0.07f, 0.12f, 0.62f));
    // Padlock: a shackle over a rounded body with a keyhole.
    const engine::Color metal = engine::Color::Hex(0xE9EEF5);
    // A whole ellipse, reaching from 0.27 to 0.57 of the height. The body starts at 0.45 and is
    // painted over it, which leaves just the arch.
    p.StrokeEllipse({c, s * 0.42f}, {s * 0.14f, s * 0.15f}, s * 0.055f, metal);
    p.FillRoundedRect(s * 0.3f, s * 0.45f, s * 0.4f, s * 0.3f, s * 0.06f,
                      paintkit::Vertical(s * 0.45f, engine::Color::Hex(0xF6F8FB), s * 0.75f, engine::Color::Hex(0xB9C3D1)));
    p.FillCircle({c, s * 0.56f}, s * 0.045f, engine::Color::Hex(0x3A4352));
    // Starts at the centre of the round hole, so the two shapes join without a gap.
    p.FillRect(c - s * 0.018f, s * 0.56f, s * 0.036f, s * 0.1f, engine::Color::Hex(0x3A4352));
    return image;
}

engine::Image PaintSynthesisTag(int width, int height) {
    engine::Image image(width, height);
    engine::Painter p(image);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    p.FillRoundedRect(0, 0, w, h, h / 2, paintkit::Vertical(0, engine::Color::Hex(0xFFB947), h, engine::Color::Hex(0xE8661C)));
    // Inset by half its width of 3, with the corner radius reduced by the same 1.5 so the line
    // follows the pill's edge.
    p.StrokeRoundedRect(1.5f, 1.5f, w - 3, h - 3, h / 2 - 1.5f, 3, paintkit::White(0.8f));
    return image;
}

void RegisterSynthesisPictures() {
    // The small lambdas below let the default sizes apply: default arguments are not part of a
    // function's type, so a painter taking a size cannot itself become a function without
    // parameters.
    auto add = [](const std::string& name, std::function<engine::Image()> paint) { PictureBook::Add(name, std::move(paint)); };
    add("Equips/SynthesisCheck", [] { return PaintSynthesisCheck(); });
    add("Equips/SynthesisLock", [] { return PaintSynthesisLock(); });
    add("Equips/SynthesisTag", [] { return PaintSynthesisTag(); });
}

} // namespace game

#include "game/content/menu/MenuPictures.h"

#include <cmath>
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

namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;
using engine::Vector2;

using paintkit::kPi;

using paintkit::Vertical;
using paintkit::White;

// A pill with a darker lip below its face, a gloss band and a thin light rim:
// the game's big call-to-action shape.
Image PaintPill(int w, int h, Color top, Color bottom, Color lip) {
    constexpr float kLip = 14, kShadow = 10;
    Image image(w, h);
    Painter p(image);
    const float fw = static_cast<float>(w), face = static_cast<float>(h) - kLip - kShadow, r = face * 0.5f;
    p.FillRoundedRect(4, kLip + kShadow - 2, fw - 8, face, r, Color::Hex(0x0A1024).WithAlpha(0.28f));
    p.FillRoundedRect(0, kLip, fw, face, r, lip);
    p.FillRoundedRect(0, 0, fw, face, r, Vertical(0, top, face, bottom));
    p.FillRoundedRect(22, 8, fw - 44, face * 0.42f, r * 0.8f, Vertical(8, White(0.45f), 8 + face * 0.42f, White(0.05f)));
    p.StrokeRoundedRect(2, 2, fw - 4, face - 4, r - 2, 4, White(0.4f));
    return image;
}

// A round page button: a coloured disc on a darker base with a white rim.
Image PaintRoundButton(int size, Color top, Color bottom, Color lip) {
    Image image(size, size);
    Painter p(image);
    const float s = static_cast<float>(size), r = s * 0.5f - 8;
    const Vector2 c{s * 0.5f, s * 0.5f - 4};
    p.FillCircle({c.x, c.y + 8}, r, Color::Hex(0x0A1024).WithAlpha(0.3f));
    p.FillCircle({c.x, c.y + 5}, r, lip);
    p.FillCircle(c, r, Vertical(c.y - r, top, c.y + r, bottom));
    p.FillEllipse({c.x, c.y - r * 0.45f}, {r * 0.7f, r * 0.38f}, Vertical(c.y - r, White(0.42f), c.y, White(0.02f)));
    p.StrokeCircle(c, r - 3, 6, White(0.9f));
    return image;
}

// Equipment: a tyre with spokes and a wrench across it.
Image PaintIconEquips(int size) {
    Image image(size, size);
    Painter p(image);
    const float s = static_cast<float>(size);
    const Vector2 c{s * 0.44f, s * 0.5f};
    const float r = s * 0.34f;
    p.FillCircle(c, r, Color::Hex(0x2A2D36));
    p.FillCircle(c, r * 0.62f, Color::Hex(0xDDE3EA));
    for (int i = 0; i < 6; ++i) {
        const float a = i * kPi / 3;
        p.DrawLine(c, {c.x + std::cos(a) * r * 0.6f, c.y + std::sin(a) * r * 0.6f}, 5, Color::Hex(0x8A94A6));
    }
    p.FillCircle(c, r * 0.2f, Color::Hex(0xF2B233));
    // The wrench: a handle and an open jaw.
    const Vector2 from{s * 0.52f, s * 0.86f}, to{s * 0.84f, s * 0.3f};
    p.DrawLine(from, to, s * 0.11f, Color::White(), engine::LineCap::Round);
    p.FillCircle(to, s * 0.12f, Color::White());
    p.FillCircle({to.x + s * 0.04f, to.y - s * 0.06f}, s * 0.06f, Color::Hex(0x3C92EC));
    return image;
}

// Store: a shopping bag with a handle and a coin mark.
Image PaintIconStore(int size) {
    Image image(size, size);
    Painter p(image);
    const float s = static_cast<float>(size);
    p.StrokeCircle({s * 0.5f, s * 0.36f}, s * 0.16f, s * 0.06f, Color::White());
    p.FillRoundedRect(s * 0.18f, s * 0.34f, s * 0.64f, s * 0.52f, s * 0.08f, Color::White());
    p.FillCircle({s * 0.5f, s * 0.6f}, s * 0.14f, Color::Hex(0xF2B233));
    p.StrokeCircle({s * 0.5f, s * 0.6f}, s * 0.1f, 3, Color::Hex(0xC98512));
    return image;
}

// Sign-in: a calendar page with two rings and a check mark.
Image PaintIconDaySign(int size) {
    Image image(size, size);
    Painter p(image);
    const float s = static_cast<float>(size);
    p.FillRoundedRect(s * 0.16f, s * 0.2f, s * 0.68f, s * 0.64f, s * 0.08f, Color::White());
    p.FillRoundedRect(s * 0.16f, s * 0.2f, s * 0.68f, s * 0.18f, s * 0.08f, Color::Hex(0xFF6B4A));
    for (float x : {0.34f, 0.66f}) p.DrawLine({s * x, s * 0.12f}, {s * x, s * 0.28f}, s * 0.07f, Color::Hex(0x3A3F4B), engine::LineCap::Round);
    p.StrokePolygon({{s * 0.32f, s * 0.6f}, {s * 0.45f, s * 0.72f}, {s * 0.7f, s * 0.48f}}, s * 0.08f, false,
                    Color::Hex(0x3AAE3C));
    return image;
}

// Settings: a gear with eight teeth.
Image PaintIconSetting(int size) {
    Image image(size, size);
    Painter p(image);
    const float s = static_cast<float>(size);
    const Vector2 c{s * 0.5f, s * 0.5f};
    std::vector<Vector2> gear;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 4; ++i) {
        const float a = (i / 4.0f) * 2 * kPi / kTeeth;
        const float r = (i % 4 == 1 || i % 4 == 2) ? s * 0.4f : s * 0.31f;
        gear.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    p.FillPolygon(gear, Color::White());
    p.FillCircle(c, s * 0.13f, Color::Hex(0x5B6B86));
    return image;
}

// The ribbon behind the subtitle: a band with folded tails.
Image PaintRibbon(int w, int h) {
    Image image(w, h);
    Painter p(image);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), tail = fh * 0.7f;
    const Color back = Color::Hex(0xB8321F), front = Color::Hex(0xE8463C);
    p.FillPolygon({{0, fh * 0.25f}, {tail, fh * 0.25f}, {tail, fh}, {0, fh}, {tail * 0.4f, fh * 0.62f}}, back);
    p.FillPolygon({{fw, fh * 0.25f}, {fw - tail, fh * 0.25f}, {fw - tail, fh}, {fw, fh}, {fw - tail * 0.4f, fh * 0.62f}}, back);
    p.FillRoundedRect(tail * 0.6f, 0, fw - tail * 1.2f, fh * 0.8f, 10, Vertical(0, Color::Hex(0xFF6A4D), fh * 0.8f, front));
    p.StrokeRoundedRect(tail * 0.6f + 6, 6, fw - tail * 1.2f - 12, fh * 0.8f - 12, 6, 3, White(0.55f));
    return image;
}

// The settings switch: a track with a knob, left and grey when off, right and green when on.
Image PaintSwitch(int w, int h, bool on) {
    Image image(w, h);
    Painter p(image);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = fh * 0.5f - 4;
    const Color track = on ? Color::Hex(0x3AAE3C) : Color::Hex(0x9AA5B8);
    p.FillRoundedRect(4, 6, fw - 8, fh - 8, r, Color::Hex(0x0A1024).WithAlpha(0.2f));
    p.FillRoundedRect(4, 4, fw - 8, fh - 8, r, Vertical(4, Color::Lerp(track, Color::White(), 0.2f), fh - 4, track));
    const Vector2 knob{on ? fw - 4 - r : 4 + r, fh * 0.5f};
    p.FillCircle({knob.x, knob.y + 3}, r - 6, Color::Hex(0x0A1024).WithAlpha(0.25f));
    p.FillCircle(knob, r - 6, Vertical(knob.y - r, Color::White(), knob.y + r, Color::Hex(0xE4E8EF)));
    return image;
}

// A soft dark band that keeps white captions readable over the sky and the stage.
Image PaintShade(int w, int h, float alpha) {
    Image image(w, h);
    Painter p(image);
    p.FillRoundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), h * 0.5f,
                      Color::Hex(0x0A1024).WithAlpha(alpha));
    return image;
}

void AddAll() {
    auto add = [](const std::string& name, std::function<Image()> paint, PictureOptions options = {}) {
        PictureBook::Add(name, std::move(paint), options);
    };
    add("Menu/RaceButton", [] { return PaintPill(640, 210, Color::Hex(0xFFCB4C), Color::Hex(0xFF7A1F), Color::Hex(0xC2540F)); }, {.repeatX = 1});
    add("Menu/RoundButton", [] { return PaintRoundButton(190, Color::Hex(0x5EC8FF), Color::Hex(0x2B7FE0), Color::Hex(0x1D58A8)); });
    add("Menu/IconEquips", [] { return PaintIconEquips(120); });
    add("Menu/IconStore", [] { return PaintIconStore(120); });
    add("Menu/IconDaySign", [] { return PaintIconDaySign(120); });
    add("Menu/IconSetting", [] { return PaintIconSetting(120); });
    add("Menu/Ribbon", [] { return PaintRibbon(560, 120); }, {.repeatX = 1});
    add("Menu/SwitchOff", [] { return PaintSwitch(180, 92, false); });
    add("Menu/SwitchOn", [] { return PaintSwitch(180, 92, true); });
    add("Menu/Shade", [] { return PaintShade(400, 64, 0.38f); });
    // Behind the version line: dark enough for white text on the palest sky.
    add("Menu/VersionShade", [] { return PaintShade(460, 64, 0.62f); });
}

} // namespace

void RegisterMenuPictures() { AddAll(); }

} // namespace game

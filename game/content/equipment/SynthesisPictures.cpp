#include "game/content/equipment/SynthesisPictures.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "game/content/PaintKit.h"

namespace game {

using engine::Color;
using engine::Image;
using engine::Painter;
using engine::Vector2;
using paintkit::Vertical;
using paintkit::White;

Image PaintSynthesisCheck(int size) {
    Image image(size, size);
    Painter p(image);
    const float s = static_cast<float>(size), c = s / 2;
    p.FillCircle({c, c + s * 0.03f}, s * 0.46f, Color::Hex(0x1E7A2A));
    p.FillCircle({c, c}, s * 0.46f, Vertical(0, Color::Hex(0x8BE364), s, Color::Hex(0x2E9E36)));
    p.StrokeCircle({c, c}, s * 0.43f, s * 0.05f, White(0.95f));
    const float t = s * 0.11f;
    p.DrawLine({s * 0.29f, s * 0.52f}, {s * 0.44f, s * 0.67f}, t, Color::White(), engine::LineCap::Round);
    p.DrawLine({s * 0.44f, s * 0.67f}, {s * 0.72f, s * 0.36f}, t, Color::White(), engine::LineCap::Round);
    return image;
}

Image PaintSynthesisLock(int size) {
    Image image(size, size);
    Painter p(image);
    const float s = static_cast<float>(size), c = s / 2;
    p.FillRoundedRect(0, 0, s, s, s * 0.14f, Color(0.05f, 0.07f, 0.12f, 0.62f));
    // Padlock: a shackle over a rounded body with a keyhole.
    const Color metal = Color::Hex(0xE9EEF5);
    p.StrokeEllipse({c, s * 0.42f}, {s * 0.14f, s * 0.15f}, s * 0.055f, metal);
    p.FillRoundedRect(s * 0.3f, s * 0.45f, s * 0.4f, s * 0.3f, s * 0.06f,
                      Vertical(s * 0.45f, Color::Hex(0xF6F8FB), s * 0.75f, Color::Hex(0xB9C3D1)));
    p.FillCircle({c, s * 0.56f}, s * 0.045f, Color::Hex(0x3A4352));
    p.FillRect(c - s * 0.018f, s * 0.56f, s * 0.036f, s * 0.1f, Color::Hex(0x3A4352));
    return image;
}

Image PaintSynthesisTag(int width, int height) {
    Image image(width, height);
    Painter p(image);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    p.FillRoundedRect(0, 0, w, h, h / 2, Vertical(0, Color::Hex(0xFFB947), h, Color::Hex(0xE8661C)));
    p.StrokeRoundedRect(1.5f, 1.5f, w - 3, h - 3, h / 2 - 1.5f, 3, White(0.8f));
    return image;
}

void RegisterSynthesisPictures() {
    using Pictures = std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>>;
    static const Pictures pictures = [] {
        Pictures out;
        auto add = [&out](const std::string& name, Image image) {
            auto texture = engine::Texture::Create(std::move(image));
            texture->name = name;
            out.emplace_back(name, std::move(texture));
        };
        add("Equips/SynthesisCheck", PaintSynthesisCheck());
        add("Equips/SynthesisLock", PaintSynthesisLock());
        add("Equips/SynthesisTag", PaintSynthesisTag());
        return out;
    }();
    for (const auto& [name, texture] : pictures) engine::Resources::Register<engine::Texture>(name, texture);
}

} // namespace game

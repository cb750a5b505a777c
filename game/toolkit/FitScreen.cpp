/*
 * Fits an object to the screen by setting its local position and scale. Refresh configures the
 * cameras and the parent canvas's scaler, then works out screenSize for Place and again for Size,
 * because the two steps may need different units. That shared field and the camera set-up make the
 * order of steps in Refresh matter.
 */
#include "game/toolkit/FitScreen.h"

#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/toolkit/BTool.h"

namespace game {

namespace {

engine::Vector2 SpritePixels(const engine::SpriteRenderer& sprite) {
    // An explicit size wins even if just one side is set. The side left at 0, like a sprite with
    // neither size nor texture, is later skipped by Size.
    if (sprite.sizePixels.x != 0 || sprite.sizePixels.y != 0) return sprite.sizePixels;
    if (sprite.texture)
        return {static_cast<float>(sprite.texture->Width()), static_cast<float>(sprite.texture->Height())};
    return {};
}

engine::Vector2 WorldScreenSize() {
    // Index 2 is the right edge and 1 the top. Doubling them takes the view as centred on the
    // world origin: a right edge at 6.4 means a width of 12.8.
    const auto sides = BTool::ScreenWorldSides();
    return {2 * sides[2].x, 2 * sides[1].y};
}

} // namespace

void FitScreen::Awake() { Refresh(); }

void FitScreen::Refresh() {
    const float W = static_cast<float>(engine::App::ScreenWidth());
    const float H = static_cast<float>(engine::App::ScreenHeight());
    // H is a divisor below; without a height, cameras, canvas and object all stay as they are.
    if (H == 0) return;

    if (engine::Camera* ui = BTool::UICamera()) {
        ui->clearFlags = engine::CameraClear::DepthOnly;
        ui->orthographic = true;
        // A near plane behind the camera is possible only with the orthographic projection set
        // above.
        ui->nearClipPlane = -11;
        ui->farClipPlane = 11;
    }
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!image) image = GetComponent<engine::UiImage>();
    if (!text) text = GetComponent<engine::Text>();
    SetupCanvasScaler();

    if (engine::Camera* main = engine::Camera::Main()) {
        main->orthographicSize = H * 0.005f; // 100 pixels per world unit at G = 1
        // The clamped value is written back to the field, which is why G is read again after this
        // block. At G = 0.8 the view becomes {0, 0.1, 1, 0.8}, leaving a tenth of the screen free
        // above and below.
        GlobalScreenScaleY = engine::mathf::Clamp(GlobalScreenScaleY, 0.5f, 1.0f);
        const float G = GlobalScreenScaleY;
        main->rect = {0, (1 - G) / 2, 1, G};
    }
    const float G = GlobalScreenScaleY;
    // The canvas scaler matches heights, so the width follows the screen's shape: a 1280 x 720
    // reference on a 2400 x 1080 screen gives 720 * 2400 / 1080 = 1600.
    const engine::Vector2 interfaceSize{resolution.y * W / H, resolution.y * G};
    const bool drawsInterface = image || text;

    // The world size needs the main camera; ask for it only when something is placed.
    if (positionX != PositionX::None || positionY != PositionY::None) {
        switch (type) {
        case Type::UI: screenSize = interfaceSize; break;
        case Type::Scene: screenSize = WorldScreenSize(); break;
        case Type::Auto: screenSize = !spriteRenderer && drawsInterface ? interfaceSize : WorldScreenSize(); break;
        }
        // Must come after the main camera set-up, through which the world size is measured, and
        // before screenSize changes to pixels for sprites.
        Place(G);
    }

    if (type == Type::Scene || (type == Type::Auto && spriteRenderer))
        screenSize = {W, H};
    else if (type == Type::Auto && drawsInterface)
        screenSize = interfaceSize;
    Size(G);
}

void FitScreen::SetupCanvasScaler() {
    if (!canvasScaler) {
        // The search starts at the parent and stops at the nearest canvas. If none is found, the
        // next Refresh searches again.
        for (engine::Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
            auto* canvas = t->GetGameObject().GetComponent<engine::Canvas>();
            if (!canvas) continue;
            canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
            auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
            if (!scaler) scaler = canvas->GetGameObject().AddComponent<engine::CanvasScaler>();
            canvasScaler = scaler;
            break;
        }
    }
    if (engine::CanvasScaler* scaler = canvasScaler.Get()) {
        scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = resolution;
        scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
        scaler->matchWidthOrHeight = 1; // the height decides
    }
}

// Offsets count to the right and upwards from the chosen edge, so moving inwards from the right or
// top takes a negative one. With SW = 12.8, Left and a scaled offset of 0.1, x = -6.4 + 1.28 =
// -5.12. The object's own size plays no part, and z is kept.
void FitScreen::Place(float G) {
    const float SW = screenSize.x, SH = screenSize.y;
    engine::Transform& trans = GetTransform();
    engine::Vector3 p = trans.LocalPosition();
    const float ox = positionXScale ? SW * customPositionX : customPositionX * G;
    switch (positionX) {
    case PositionX::None: break;
    case PositionX::Left: p.x = -SW / 2 + ox; break;
    case PositionX::Center: p.x = ox; break;
    case PositionX::Right: p.x = SW / 2 + ox; break;
    }
    const float oy = positionYScale ? SH * customPositionY : customPositionY * G;
    switch (positionY) {
    case PositionY::None: break;
    case PositionY::Top: p.y = SH / 2 + oy; break;
    case PositionY::Center: p.y = oy; break;
    case PositionY::Bottom: p.y = -SH / 2 + oy; break;
    }
    trans.SetLocalPosition(p);
}

// Screen fits an axis to its share of the screen; Auto copies the other axis, but only when that
// one is Screen. Any other pairing keeps the old scale.
void FitScreen::Size(float G) {
    if (scaleX == Scale::None && scaleY == Scale::None) return;
    const float SW = screenSize.x, SH = screenSize.y;
    // Reference size: the sprite in pixels, else the own rectangle (a text), else the reference resolution.
    engine::Vector2 ref = resolution;
    if (const engine::SpriteRenderer* sprite = spriteRenderer.Get()) {
        const engine::Vector2 px = SpritePixels(*sprite);
        // The main camera shows fewer pixels per unit when G shrinks, in width too, so the width
        // is corrected: at G = 0.8 a 640-pixel sprite on a 1280-pixel screen needs 1280 / 512 =
        // 2.5. The height needs no correction, as the view itself is G times as tall.
        ref = {px.x * G, px.y};
    } else if (const engine::UiImage* img = image.Get()) {
        ref = img->SpriteSize();
    } else if (text) {
        if (const auto* rect = GetComponent<engine::RectTransform>()) ref = rect->Rect().Size();
    }
    // A missing sprite has no size to fit: leave that axis alone rather than make it infinite.
    auto factor = [&](float share, float screen, float reference, const char* axis) -> std::optional<float> {
        if (reference == 0) {
            engine::Log::Warning("FitScreen '", GetGameObject().Name(), "': no ", axis, " size to fit (no sprite?)");
            return std::nullopt;
        }
        return share * screen / reference;
    };

    engine::Transform& trans = GetTransform();
    const engine::Vector3 old = trans.LocalScale();
    float sx = old.x, sy = old.y;
    bool newX = false;
    if (scaleX == Scale::Screen) {
        if (auto f = factor(customScaleX, SW, ref.x, "width")) sx = *f, newX = true;
    } else if (scaleX == Scale::Auto && scaleY == Scale::Screen) {
        if (auto f = factor(customScaleY, SH, ref.y, "height")) sx = *f, newX = true; // width follows the height
    }
    if (scaleY == Scale::Screen) {
        if (auto f = factor(customScaleY, SH, ref.y, "height")) sy = *f;
    } else if (scaleY == Scale::Auto && scaleX == Scale::Screen && newX) {
        sy = sx;
    }
    // The sign is restored only after y has copied sx; earlier, a mirrored object would also turn
    // upside down. An old x of -1 with a factor of 2 gives x = -2, y = 2.
    if (newX && old.x < 0) sx = -std::fabs(sx); // a mirrored object stays mirrored
    trans.SetLocalScale({sx, sy, old.z});
}

} // namespace game

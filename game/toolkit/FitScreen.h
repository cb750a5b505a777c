// Fits one object to the device's screen for the interface's reference
// resolution: sets up the interface camera, the main camera (with a letterbox
// share G of the screen height) and the nearest canvas scaler, then places the
// object against a screen edge or the centre and scales it to a share of the
// screen. It fits once, when created; scale tweens switch it off meanwhile.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasScaler;
class SpriteRenderer;
class Text;
class UiImage;
} // namespace engine

namespace game {

class FitScreen : public engine::Component {
public:
    // What kind of object this is; Auto decides by the components present.
    enum class Type : std::int32_t { Auto = 0, Scene = 1, UI = 2 };
    enum class PositionX : std::int32_t { None = 0, Left = 1, Center = 2, Right = 3 };
    enum class PositionY : std::int32_t { None = 0, Top = 1, Center = 2, Bottom = 3 };
    enum class Scale : std::int32_t { None = 0, Auto = 1, Screen = 2 };

    // Reference resolution of the interface; its height is the interface height in units.
    static inline engine::Vector2 resolution{1280, 640};
    // Share of the screen height the main camera draws into, kept within [0.5, 1] (G).
    static inline float GlobalScreenScaleY = 1;

    Type type = Type::Auto;
    PositionX positionX = PositionX::None;
    bool positionXScale = true; // customPositionX is a share of the width, else units × G
    float customPositionX = 0;
    PositionY positionY = PositionY::None;
    bool positionYScale = true;
    float customPositionY = 0;
    Scale scaleX = Scale::None;
    float customScaleX = 1; // share of the screen width to fill
    Scale scaleY = Scale::None;
    float customScaleY = 1;

    void Refresh();

    // The screen size the last refresh placed or sized by (interface units, world units or pixels).
    engine::Vector2 ScreenSize() const { return screenSize; }

protected:
    void Awake() override;

private:
    void SetupCanvasScaler();
    void Place(float G);
    void Size(float G);

    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::UiImage> image;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::CanvasScaler> canvasScaler;
    engine::Vector2 screenSize{};
};

} // namespace game

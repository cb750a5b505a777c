// The UI's image widget ("Image" in templates; named UiImage because
// engine::Image is the CPU picture): a sprite, that is a texture with an
// optional sub-rectangle, drawn over the rectangle, or plain colour without one.
// Filled images show a fillAmount share of the sprite, cut along one axis.
#pragma once

#include <memory>
#include <optional>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };
// Where a fill starts: Left/Right for horizontal fills, Bottom/Top for vertical ones.
enum class FillOrigin { Left, Right, Bottom, Top };

class UiImage : public Graphic {
public:
    std::shared_ptr<Texture> sprite;
    // Sprite area in texture pixels, x right and y down from the top-left; the whole texture when empty.
    std::optional<engine::Rect> spriteRect;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    // Fits the sprite inside the rectangle with its own aspect ratio, placed by the pivot.
    bool preserveAspect = false;

    float FillAmount() const { return m_fillAmount; }
    // Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float amount);

    // The sprite's size in pixels; zero without a sprite.
    Vector2 SpriteSize() const;
    // Sizes the rectangle to the sprite (sizeDelta, as with anchors together).
    void SetNativeSize();

    void Build(UiDrawList& list, float groupAlpha) override;

private:
    float m_fillAmount = 1;
};

} // namespace engine

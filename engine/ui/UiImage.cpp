/*
 * Turns an image's settings into one picture for the draw list. Build carries two rectangles in
 * step, area on the canvas and uv on the texture: the sprite's sub-rectangle sets uv, the aspect
 * fit shrinks area alone, and a fill cuts the same share off both, so the picture is cropped and
 * not squeezed.
 */
#include "engine/ui/UiImage.h"

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiImage::SetFillAmount(float amount) { m_fillAmount = std::isnan(amount) ? 0.0f : mathf::Clamp01(amount); }

Vector2 UiImage::SpriteSize() const {
    if (!sprite) return {};
    if (spriteRect) return spriteRect->Size();
    return {static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())};
}

void UiImage::SetNativeSize() {
    if (RectTransform* rt = GetRectTransform(); rt && sprite) rt->SetSizeDelta(SpriteSize());
}

void UiImage::Build(UiDrawList& list, float groupAlpha) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    engine::Rect area = rt->Rect();
    engine::Rect uv{0, 0, 1, 1};
    if (sprite && spriteRect && sprite->Width() > 0 && sprite->Height() > 0) {
        float w = static_cast<float>(sprite->Width()), h = static_cast<float>(sprite->Height());
        // Pixels become shares of the texture: x 64 and width 32 in a texture 128 wide give uv.x
        // 0.5 and uv.width 0.25.
        uv = {spriteRect->x / w, spriteRect->y / h, spriteRect->width / w, spriteRect->height / h};
    }

    Vector2 spriteSize = SpriteSize();
    if (preserveAspect && spriteSize.x > 0 && spriteSize.y > 0 && area.width > 0 && area.height > 0) {
        Vector2 pivot = rt->Pivot();
        float spriteRatio = spriteSize.x / spriteSize.y, rectRatio = area.width / area.height;
        // The tighter side keeps its full length. A 200x100 sprite in a 100x100 area gets h = 50,
        // and with pivot.y 0.5 area.y moves up by 25, which centres it.
        if (spriteRatio > rectRatio) {
            float h = area.width / spriteRatio;
            area.y += (area.height - h) * pivot.y;
            area.height = h;
        } else {
            float w = area.height * spriteRatio;
            area.x += (area.width - w) * pivot.x;
            area.width = w;
        }
    }

    if (type == ImageType::Filled) {
        float f = m_fillAmount;
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            // An origin other than Right counts as Left here, and one other than Top counts as
            // Bottom below, so a vertical fill left at the default Left rises from the bottom.
            bool fromRight = fillOrigin == FillOrigin::Right;
            // With f = 0.25 and a width of 80, cut is 60: from the left the first 20 units stay,
            // from the right x moves on by 60 and the last 20 stay.
            float cut = area.width * (1 - f), uvCut = uv.width * (1 - f);
            if (fromRight) {
                area.x += cut;
                uv.x += uvCut;
            }
            area.width -= cut;
            uv.width -= uvCut;
        } else {
            // uv runs downwards while the rectangle runs upwards.
            bool fromTop = fillOrigin == FillOrigin::Top;
            float cut = area.height * (1 - f), uvCut = uv.height * (1 - f);
            if (fromTop)
                area.y += cut;
            else
                uv.y += uvCut;
            area.height -= cut;
            uv.height -= uvCut;
        }
    }
    AddLocalPicture(list, area, uv, DrawColor(groupAlpha), sprite);
}

} // namespace engine

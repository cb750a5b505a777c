/*
 * Draws the uvRect part of the texture over the object's rectangle, or nothing without a rect
 * transform.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::Build(UiDrawList& list, float groupAlpha) {
    if (const RectTransform* rt = GetRectTransform())
        AddLocalPicture(list, rt->Rect(), uvRect, DrawColor(groupAlpha), texture);
}

} // namespace engine

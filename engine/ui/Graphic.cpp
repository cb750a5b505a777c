/*
 * Base drawing and hit testing for UI elements. Build emits the element's rectangle as one
 * untextured quad in the tinted colour, faded by the group alpha. The two Add helpers turn local
 * rectangles into world-space quads; AddLocalPicture splits a sliced texture into cells and sends
 * each through AddLocalQuad. Without a RectTransform nothing is drawn or hit.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/PictureSlices.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Ensure(GetGameObject()); }

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

// Returns the nearest enabled canvas, starting at the object itself, which may be nested and so
// differ from the root canvas.
Canvas* Graphic::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * m_tint;
    c.a *= groupAlpha;
    return c;
}

void Graphic::AddLocalQuad(UiDrawList& list, const engine::Rect& local, const engine::Rect& uv, Color c,
                           const std::shared_ptr<Texture>& texture) const {
    // Only exact zero is rejected: negative sizes are valid and come from mirrored pictures.
    if (local.width == 0 || local.height == 0) return;
    // Each corner is transformed on its own, so rotation and scale of the object and its parents
    // carry into the quad.
    Matrix4 m = GetTransform().LocalToWorldMatrix();
    const Vector3 corners[4] = {m.MultiplyPoint({local.x, local.y, 0}),
                                m.MultiplyPoint({local.x + local.width, local.y, 0}),
                                m.MultiplyPoint({local.x + local.width, local.y + local.height, 0}),
                                m.MultiplyPoint({local.x, local.y + local.height, 0})};
    const float xy[4][2] = {{corners[0].x, corners[0].y}, {corners[1].x, corners[1].y},
                            {corners[2].x, corners[2].y}, {corners[3].x, corners[3].y}};
    const float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
    // Corners run from bottom left to bottom right, top right and top left, while v grows down the
    // picture, so the first two take vBottom.
    const float uvs[4][2] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    list.AddQuad(xy, uvs, c, texture);
}

// Draws part of a picture whose texture may store it in slices. The uv refers to the whole
// picture, not to the stored texels; a texture without slices takes it unchanged.
void Graphic::AddLocalPicture(UiDrawList& list, const engine::Rect& local, const engine::Rect& uv, Color c,
                              const std::shared_ptr<Texture>& texture) const {
    const PictureSlices* slices = texture ? texture->Slices() : nullptr;
    if (!slices) {
        AddLocalQuad(list, local, uv, c, texture);
        return;
    }
    if (local.width == 0 || local.height == 0 || c.a <= 0) return;
    // The part of the whole picture shown, in its pixels (x right, y down); a flipped
    // uv keeps its direction through the linear maps below.
    const float wholeW = static_cast<float>(slices->x.whole), wholeH = static_cast<float>(slices->y.whole);
    const float x0 = uv.x * wholeW, x1 = (uv.x + uv.width) * wholeW;
    const float y0 = uv.y * wholeH, y1 = (uv.y + uv.height) * wholeH;
    // An empty span would make the maps below divide by zero.
    if (x0 == x1 || y0 == y1) return;
    // Segments are requested in ascending order even for a flipped uv; the direction survives in
    // x0 and x1.
    const std::vector<SliceSegment> columns = SliceSegments(slices->x, std::min(x0, x1), std::max(x0, x1));
    const std::vector<SliceSegment> rows = SliceSegments(slices->y, std::min(y0, y1), std::max(y0, y1));
    const float storedW = static_cast<float>(slices->x.Stored()), storedH = static_cast<float>(slices->y.Stored());
    // With uv.x = 1, uv.width = -1 and a whole width of 100, x0 is 100 and x1 is 0, so pixel 0
    // maps to the right edge and pixel 100 to the left. The cell widths come out negative, which
    // mirrors the picture.
    auto localX = [&](float f) { return local.x + (f - x0) / (x1 - x0) * local.width; };
    // Rows run down the picture and up the rectangle.
    auto localY = [&](float f) { return local.y + local.height - (f - y0) / (y1 - y0) * local.height; };
    for (const SliceSegment& row : rows) {
        const float top = localY(row.from), bottom = localY(row.to);
        // Position comes from the whole picture's pixels but uv from the stored ones, divided by
        // the stored size: stored rows 16 to 32 of 64 give v = 0.25 and vHeight = 0.25.
        const float v = row.storedFrom / storedH, vHeight = (row.storedTo - row.storedFrom) / storedH;
        for (const SliceSegment& column : columns) {
            const float left = localX(column.from), right = localX(column.to);
            AddLocalQuad(list, {left, bottom, right - left, top - bottom},
                         {column.storedFrom / storedW, v, (column.storedTo - column.storedFrom) / storedW, vHeight}, c,
                         texture);
        }
    }
}

void Graphic::Build(UiDrawList& list, float groupAlpha) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    AddLocalQuad(list, rt->Rect(), {0, 0, 1, 1}, DrawColor(groupAlpha), nullptr);
}

// Tests the rectangle alone; colour and alpha have no influence on the hit.
bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

} // namespace engine

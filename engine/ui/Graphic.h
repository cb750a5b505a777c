// Base of everything the UI draws: a colour (with opacity), whether it takes
// pointer raycasts, and a per-frame build of its quads into the UI draw list.
// The base draws its rectangle in plain colour. Selectables and toggles tint a
// graphic through a multiplier kept apart from `color`.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;
class UiDrawList;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Multiplies `color` when drawn (Selectable transitions set it).
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    void SetTintAlpha(float alpha) { m_tint.a = alpha; }

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas above (or on) the object; null outside any canvas.
    Canvas* GetCanvas() const;

    // Appends this graphic's quads; `groupAlpha` is the product of the canvas groups above.
    virtual void Build(UiDrawList& list, float groupAlpha);
    // Whether the screen point hits the graphic: its rectangle, by default.
    virtual bool Raycast(Vector2 screenPoint) const;

protected:
    void Awake() override;

    // color x tint, with the alpha of the canvas groups.
    Color DrawColor(float groupAlpha) const;
    // One quad over `local` (the object's local space) with uv corners from `uv`
    // (x, y = top-left in texture space, where (0, 0) is the texture's top-left).
    void AddLocalQuad(UiDrawList& list, const engine::Rect& local, const engine::Rect& uv, Color color,
                      const std::shared_ptr<Texture>& texture) const;
    // The same for a picture: `uv` is in the whole picture's space, and a picture
    // stored narrow (Texture::Slices) is drawn as the slices that make that part of it.
    void AddLocalPicture(UiDrawList& list, const engine::Rect& local, const engine::Rect& uv, Color color,
                         const std::shared_ptr<Texture>& texture) const;

private:
    Color m_tint = Color::White();
};

} // namespace engine

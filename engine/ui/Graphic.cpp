#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Ensure(GetGameObject()); }

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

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
    if (local.width == 0 || local.height == 0) return;
    Matrix4 m = GetTransform().LocalToWorldMatrix();
    const Vector3 corners[4] = {m.MultiplyPoint({local.x, local.y, 0}),
                                m.MultiplyPoint({local.x + local.width, local.y, 0}),
                                m.MultiplyPoint({local.x + local.width, local.y + local.height, 0}),
                                m.MultiplyPoint({local.x, local.y + local.height, 0})};
    const float xy[4][2] = {{corners[0].x, corners[0].y}, {corners[1].x, corners[1].y},
                            {corners[2].x, corners[2].y}, {corners[3].x, corners[3].y}};
    const float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
    const float uvs[4][2] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    list.AddQuad(xy, uvs, c, texture);
}

void Graphic::Build(UiDrawList& list, float groupAlpha) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    AddLocalQuad(list, rt->Rect(), {0, 0, 1, 1}, DrawColor(groupAlpha), nullptr);
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

} // namespace engine

// Small null-safe setters the equipment screens share: every widget a screen
// holds may be missing from its template, and a missing one is left alone.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace game::equips_ui {

inline void SetShown(const engine::Handle<engine::GameObject>& node, bool shown) {
    if (engine::GameObject* o = node.Get()) o->SetActive(shown);
}
template <class C> void SetShownOf(const engine::Handle<C>& component, bool shown) {
    if (C* c = component.Get()) c->GetGameObject().SetActive(shown);
}
inline void SetTextOf(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}
inline void SetPicture(const engine::Handle<engine::RawImage>& image, std::shared_ptr<engine::Texture> texture) {
    if (engine::RawImage* i = image.Get()) i->texture = std::move(texture);
}
// Whole km/h of a speed in units per second: the single-precision product, truncated.
inline std::string KmhText(float speed) { return std::to_string(static_cast<int>(speed * 3.6f)); }
inline std::string WholeText(float value) { return std::to_string(static_cast<int>(value)); }

} // namespace game::equips_ui

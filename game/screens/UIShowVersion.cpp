#include "game/screens/UIShowVersion.h"

#include "engine/core/GameObject.h"
#include "engine/platform/App.h"

namespace game {

std::string UIShowVersion::VersionText() { return std::string(kPrefix) + engine::App::Version(); }

void UIShowVersion::OnEnable() {
    // A label without its own field set shows on the Text beside it.
    engine::Text* text = TextVersion.Get();
    if (!text) text = GetGameObject().GetComponent<engine::Text>();
    if (text) text->SetText(VersionText());
}

} // namespace game

/*
 * Looks up the Text on its own object once, in Awake, and replaces its content with the named
 * asset; without a Text, nothing is loaded.
 */
#include "game/screens/UITextAsset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"

namespace game {

void UITextAsset::Awake() {
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Warning("UITextAsset on \"", GetGameObject().Name(), "\": no Text to fill");
        return;
    }
    if (auto content = engine::Resources::LoadText(TextAssetName)) text->SetText(*content); // missing: warned
}

} // namespace game

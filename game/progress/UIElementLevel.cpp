/*
 * Reads the stored level once in Start, then rewrites the badge's text with each level that
 * PlayerData announces.
 */
#include "game/progress/UIElementLevel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progress/PlayerData.h"

namespace game {

void UIElementLevel::Start() {
    if (!TextLevel) {
        TextLevel = GetComponent<engine::Text>();
        if (!TextLevel) engine::Log::Warning("UIElementLevel on \"", GetGameObject().Name(), "\": no TextLevel to write");
    }
    UpdateText(PlayerData::GameLevel());
    m_levelUpdate = PlayerData::ActionLevelUpdate.Subscribe(this, &UIElementLevel::UpdateText);
}

void UIElementLevel::UpdateText(int date) {
    // Widened before the addition so that the largest int cannot overflow; a stored 0 shows as 1.
    if (engine::Text* text = TextLevel.Get()) text->SetText(std::to_string(static_cast<long long>(date) + 1));
}

} // namespace game

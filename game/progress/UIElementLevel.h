// The level badge that screens place wherever they show the player's level:
// shows wins + 1 and follows PlayerData's level changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

namespace game {

class UIElementLevel : public engine::Component {
public:
    // Falls back to a Text on the widget's own object when not set.
    engine::Handle<engine::Text> TextLevel;

    // `date` is the level as stored (wins); the badge shows date + 1.
    void UpdateText(int date);

protected:
    void Start() override;

private:
    engine::Subscription m_levelUpdate;
};

} // namespace game

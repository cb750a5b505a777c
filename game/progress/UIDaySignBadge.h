// The red dot on the menu's sign-in button: shown while today's claim is open,
// refreshed when the date arrives and after each claim.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class UIDaySignBadge : public engine::Component {
public:
    // The dot picture; a child, so this component keeps listening while it is hidden.
    engine::Handle<engine::GameObject> Dot;

    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

private:
    engine::Subscription m_update;
};

} // namespace game

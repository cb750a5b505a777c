/*
 * Shows or hides the dot by asking UIDaySign afresh on each refresh, so the badge holds no sign-in
 * state of its own.
 */
#include "game/progress/UIDaySignBadge.h"

#include "engine/core/GameObject.h"
#include "game/progress/UIDaySign.h"

namespace game {

void UIDaySignBadge::Awake() { m_update = UIDaySign::ActionDaySignUpdate.Subscribe(this, &UIDaySignBadge::Refresh); }

void UIDaySignBadge::Refresh() {
    if (engine::GameObject* dot = Dot.Get()) dot->SetActive(UIDaySign::CanClaimToday());
}

} // namespace game

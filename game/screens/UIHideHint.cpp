/*
 * Starts a coroutine that waits kLife seconds and then destroys the object it sits on.
 */
#include "game/screens/UIHideHint.h"

#include "engine/core/GameObject.h"

namespace game {

void UIHideHint::Start() { StartSequence("HideHint", HideLater()); }

engine::Sequence UIHideHint::HideLater() {
    co_await engine::WaitSeconds{kLife};
    engine::Destroy(&GetGameObject());
}

} // namespace game

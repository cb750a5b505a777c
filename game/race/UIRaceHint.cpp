#include "game/race/UIRaceHint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void UIRaceHint::Start() { StartSequence("RaceHint", ShowThenFade(holdTime, fadeTime)); }

engine::Sequence UIRaceHint::ShowThenFade(float hold, float fade) {
    co_await engine::WaitSeconds{hold};
    // Looked up each frame: a template without the group simply ends unfaded.
    for (float t = 0; t < fade; t += engine::Time::DeltaTime()) {
        if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = std::clamp(1 - t / fade, 0.0f, 1.0f);
        co_await engine::NextFrame{};
    }
    engine::Destroy(&GetGameObject());
}

} // namespace game

/*
 * Runs a timed sequence from Start: it waits out the hold, which a pressed throttle can cut short,
 * then lowers the group's alpha frame by frame and destroys the whole node.
 */
#include "game/race/UIRaceHint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/race/GameCentral.h"

namespace game {

void UIRaceHint::Start() { StartSequence("RaceHint", ShowThenFade(holdTime, fadeTime)); }

bool UIRaceHint::ThrottleHeld() {
    using engine::Input;
    if (Input::GetKey(engine::Key::Space) || Input::GetKey(engine::Key::Up)) return true;
    if (Input::TouchCount() == 0) return false;
    // Only the first touch counts; one that has just ended or been cancelled is no longer a hold.
    const engine::Touch touch = Input::GetTouch(0);
    return touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled &&
           !GameCentral::IsPointerOverUI(touch.position);
}

engine::Sequence UIRaceHint::ShowThenFade(float hold, float fade) {
    for (float t = 0; t < hold && !(endsWhenDriving && ThrottleHeld()); t += engine::Time::DeltaTime())
        co_await engine::NextFrame{};
    // Looked up each frame: a template without the group simply ends unfaded.
    for (float t = 0; t < fade; t += engine::Time::DeltaTime()) {
        // With a fade of 0.5 s, t = 0.25 gives alpha 0.5. A fade of zero skips the loop, so
        // nothing divides by it.
        if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = std::clamp(1 - t / fade, 0.0f, 1.0f);
        co_await engine::NextFrame{};
    }
    engine::Destroy(&GetGameObject());
}

} // namespace game

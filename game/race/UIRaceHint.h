// A race hint that stays in place: it fills the message layer when first shown
// (the dialog placement), holds for `holdTime` seconds, fades out through the
// CanvasGroup on its node over `fadeTime`, then removes itself. With
// `endsWhenDriving` the hold ends as soon as the player holds the throttle (a
// finger on the road, or Space or Up), so the tap hint does not tell a player
// to do what they are already doing. The prop hints that rise and fade use
// UIAlertPropAnimator instead.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/screens/DialogPlacement.h"

namespace game {

class UIRaceHint : public engine::Component {
public:
    float holdTime = 2.2f;
    float fadeTime = 0.5f;
    bool endsWhenDriving = false;

    // A finger down outside the UI, or a throttle key held.
    static bool ThrottleHeld();

protected:
    void OnEnable() override { m_placement.OnShown(*this); }
    void Start() override;

private:
    engine::Sequence ShowThenFade(float hold, float fade);

    FirstShowPlacement m_placement;
};

} // namespace game

/*
 * Fades a cover by counting alpha down from above 1, then hides it and rearms the count.
 */
#include "game/screens/UILodaing.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void UILodaing::Update() {
    engine::RawImage* cover = RawImageLoading.Get();
    if (!cover) return;
    // From 2, alpha reaches 1 after 0.5 s and 0 after 1 s.
    alpha -= 2 * engine::Time::DeltaTime();
    cover->color = engine::Color::Black().WithAlpha(alpha);
    if (alpha <= 0) {
        cover->GetGameObject().SetActive(false);
        cover->color = engine::Color::Black();
        alpha = LoadingTime * 2;
    }
}

} // namespace game

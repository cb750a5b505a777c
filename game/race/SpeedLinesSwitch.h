// Shows the speed-line overlay in front of the race camera while the human
// rider is boosted past its exhaust-flame threshold (1.3 x cruising speed: a
// strong speed-up, a fly launch, invincibility), fading it in and out, and
// sizes the overlay to fill the camera's view. Lives on the camera, so it
// keeps running while the overlay is hidden.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace game {

class SpeedLinesSwitch : public engine::Component {
public:
    static constexpr float FadeTime = 0.2f;   // seconds from hidden to full
    static constexpr float FullOpacity = 0.85f;

    // Scene settings: the overlay quad (a child of the camera, facing it) and its material.
    engine::Handle<engine::GameObject> overlay;
    std::shared_ptr<engine::Material> m_Material;
    float opacity = 0; // 0..1 of FullOpacity

    // The human rider is boosted enough for the lines (and racing).
    static bool HumanBoosted();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void FitToView(engine::GameObject& quad) const;
};

} // namespace game

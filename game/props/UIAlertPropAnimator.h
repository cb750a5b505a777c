// Float-and-fade of a prop alert panel: it rises 700 units in one second while
// its images fade out over the second half, then removes itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RawImage.h"

namespace game {

class UIAlertPropAnimator : public engine::Component {
public:
    static constexpr float Life = 1;
    static constexpr float Rise = 700;
    static constexpr float FadeRate = 2; // opacity per second, from 2: opaque for the first half

    std::vector<engine::Handle<engine::RawImage>> rawImages;
    float alpha = 2;

protected:
    void Start() override;
    void Update() override;
};

} // namespace game

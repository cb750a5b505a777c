// A hint that removes itself 1.5 seconds after it is shown.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UIHideHint : public engine::Component {
public:
    static constexpr float kLife = 1.5f;

protected:
    void Start() override;

private:
    engine::Sequence HideLater();
};

} // namespace game

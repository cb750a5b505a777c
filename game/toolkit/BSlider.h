// A bar showing a value from 0 to 1 by sliding a fill image inside a mask,
// with an optional shadow bar that shows growth at once and trails behind a
// decrease for 100 frames. The fill's x runs linearly from value0X (value 0)
// to value1X (value 1).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/toolkit/BMath.h"

namespace game {

class BSlider : public engine::Component {
public:
    engine::Handle<engine::GameObject> fill;       // the fill bar; its parent should clip it with a Mask
    engine::Handle<engine::GameObject> fillShadow; // optional trailing bar
    float value0X = -100;
    float value1X = -100;
    float value = 0;

    // Stores the value clamped to [0, 1] and slides the fill there.
    void SetValue(float percant);
    // Puts the shadow on the fill; with considerAnimation only when it lags on the growing side.
    void InitShadow(bool considerAnimation);

    bool IsLeftToRight() const { return isLeftToRight; }
    BMath::KB Line() const { return kb; }
    float ShadowSpeed() const { return shadowSpeed; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void CheckMask() const;

    bool isLeftToRight = true;
    float shadowSpeed = 0;
    BMath::KB kb;
};

} // namespace game

/*
 * Moves the fill along a straight line worked out once in Awake, so SetValue needs Awake to have
 * run. SetValue places the fill at once and fixes the shadow's step; Update then compares the two
 * positions each frame, putting the shadow on the fill after growth or stepping it back after a
 * decrease. Steps that need a fill or shadow object are skipped when it is absent.
 */
#include "game/toolkit/BSlider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Mask.h"

namespace game {

namespace {

// Either kind of mask on the direct parent counts; an object without a parent has none.
bool ParentHasMask(const engine::GameObject& object) {
    const engine::Transform* parent = object.GetTransform().Parent();
    if (!parent) return false;
    const engine::GameObject& p = parent->GetGameObject();
    return p.GetComponent<engine::Mask>() || p.GetComponent<engine::RectMask2D>();
}

float LocalX(const engine::GameObject& object) { return object.GetTransform().LocalPosition().x; }

void SetLocalX(engine::GameObject& object, float x) {
    engine::Transform& t = object.GetTransform();
    engine::Vector3 p = t.LocalPosition();
    p.x = x;
    t.SetLocalPosition(p);
}

} // namespace

void BSlider::CheckMask() const {
    if (const engine::GameObject* f = fill.Get(); f && !ParentHasMask(*f)) engine::Log::Error("Fill的父级应该添加Mask");
}

void BSlider::Awake() {
    CheckMask();
    // With value0X = -200 and value1X = 0 the bar grows rightward, and the line has k = 200 and b
    // = -200, so value 0.25 puts the fill at -150.
    isLeftToRight = value0X < value1X;
    // The fill's x as a line in the value: through (0, value0X) and (1, value1X).
    kb = BMath::GetKB(0, value0X, 1, value1X);
}

void BSlider::OnEnable() { CheckMask(); }

void BSlider::Start() { InitShadow(false); }

void BSlider::SetValue(float percant) {
    value = engine::mathf::Clamp01(percant);
    engine::GameObject* f = fill.Get();
    if (!f) return;
    SetLocalX(*f, kb.b + kb.k * value);
    // The step is fixed from the distance at this call: a gap of 50 units gives 0.5 units a frame.
    if (engine::GameObject* shadow = fillShadow.Get())
        shadowSpeed = std::fabs(LocalX(*f) - LocalX(*shadow)) * 0.01f; // catches up in 100 frames
}

void BSlider::InitShadow(bool considerAnimation) {
    engine::GameObject* shadow = fillShadow.Get();
    engine::GameObject* f = fill.Get();
    if (!shadow || !f) return;
    if (considerAnimation) {
        // A shadow still trailing a decrease fails this test and keeps its place.
        const bool lagsOnGrowingSide = isLeftToRight ? LocalX(*shadow) < LocalX(*f) : LocalX(*shadow) > LocalX(*f);
        if (!lagsOnGrowingSide) return;
    }
    shadow->GetTransform().SetLocalPosition(f->GetTransform().LocalPosition());
}

void BSlider::Update() {
    engine::GameObject* shadow = fillShadow.Get();
    engine::GameObject* f = fill.Get();
    if (!shadow || !f) return;
    const float fx = LocalX(*f), sx = LocalX(*shadow);
    const bool grew = isLeftToRight ? fx > sx : fx < sx;
    if (grew)
        shadow->GetTransform().SetLocalPosition(f->GetTransform().LocalPosition());
    else
        SetLocalX(*shadow, isLeftToRight ? sx - shadowSpeed : sx + shadowSpeed);
}

} // namespace game

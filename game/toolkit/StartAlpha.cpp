#include "game/toolkit/StartAlpha.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

// The object's and its active descendants' components. Activity is read from
// each node's own flag: while an object is being activated its children may
// not yet be marked active in the hierarchy.
template <class T> void CollectActive(const engine::GameObject& object, std::vector<engine::Handle<T>>& out) {
    for (T* found : object.GetComponents<T>()) out.emplace_back(found);
    for (const engine::Transform* child : object.GetTransform().Children())
        if (child->GetGameObject().ActiveSelf()) CollectActive(child->GetGameObject(), out);
}

template <class T> void Collect(const engine::GameObject& object, std::vector<engine::Handle<T>>& out) {
    out.clear();
    CollectActive(object, out);
}

// Opacity of the first live drawable of the list, if any.
template <class T> bool FirstAlpha(const std::vector<engine::Handle<T>>& list, float& alpha) {
    for (const auto& h : list)
        if (const T* item = h.Get()) {
            alpha = item->color.a;
            return true;
        }
    return false;
}

template <class T> void SetAll(const std::vector<engine::Handle<T>>& list, float alpha) {
    for (const auto& h : list)
        if (T* item = h.Get()) item->color.a = alpha;
}

} // namespace

void StartAlpha::Awake() {
    const engine::GameObject& object = GetGameObject();
    Collect(object, spriteRenderers);
    Collect(object, images);
    Collect(object, texts);
    if (isRunAfterInit) Alpha(toAlpha, time, method, EndEvent, destroySelfWhenFinish);
}

void StartAlpha::Alpha(float target, float duration, BTween::EaseType curve, BTween::EndHandler endEvent,
                       bool destroyWhenFinished) {
    toAlpha = target;
    time = duration;
    method = curve;
    t = 0;
    isRunAfterInit = false;
    // Texts first, then images, then sprites: the first drawable sets the start opacity.
    if (!FirstAlpha(texts, b) && !FirstAlpha(images, b)) FirstAlpha(spriteRenderers, b);
    if (time != 0) {
        EndEvent = std::move(endEvent);
        d = time;
        c = toAlpha - b;
        destroySelfWhenFinish = destroyWhenFinished;
        bTween = BTween::MakeEase(method);
        SetEnabled(true);
    } else {
        SetAlpha(toAlpha);
    }
    // Nothing collected yet: the object has not been created in the scene, so replay then.
    if (spriteRenderers.empty() && images.empty() && texts.empty()) isRunAfterInit = true;
}

void StartAlpha::SetAlpha(float a) {
    SetAll(spriteRenderers, a);
    SetAll(images, a);
    SetAll(texts, a);
}

void StartAlpha::Update() {
    if (!bTween) return;
    SetAlpha(static_cast<float>(bTween->Ease(t, b, c, d)));
    if (t < d) {
        t += engine::Time::DeltaTime();
        return;
    }
    SetAlpha(toAlpha);
    SetEnabled(false);
    if (EndEvent) EndEvent();
    if (destroySelfWhenFinish) engine::Destroy(&GetGameObject());
}

void StartAlpha::OnDestroy() { EndEvent.Clear(); }

} // namespace game

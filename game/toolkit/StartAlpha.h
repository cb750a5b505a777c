// Eased fade of everything the object and its active descendants draw (sprite
// renderers, images, texts), optionally destroying the object at the end. The
// drawables are collected when the component is created; a fade asked for
// before that (an inactive object) is replayed then, from the opacity it has then.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/toolkit/BTween.h"

namespace engine {
class SpriteRenderer;
class Text;
class UiImage;
} // namespace engine

namespace game {

class StartAlpha : public engine::Component {
public:
    BTween::EndHandler EndEvent;

    // Stored request; a template may set them with isRunAfterInit to fade on creation.
    float toAlpha = 0;
    float time = 0;
    BTween::EaseType method = BTween::EaseType::Linear;
    bool isRunAfterInit = false;
    bool destroySelfWhenFinish = false;

    // A time of 0 sets the opacity at once: no callback, no destruction.
    void Alpha(float toAlpha, float time, BTween::EaseType method, BTween::EndHandler endEvent,
               bool destroySelfWhenFinish);

    bool IsRunning() const { return Enabled() && bTween != nullptr; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetAlpha(float a);

    std::unique_ptr<BTween> bTween;
    std::vector<engine::Handle<engine::SpriteRenderer>> spriteRenderers;
    std::vector<engine::Handle<engine::UiImage>> images;
    std::vector<engine::Handle<engine::Text>> texts;
    float t = 0;
    float d = 0;
    float b = 0;
    float c = 0;
};

} // namespace game

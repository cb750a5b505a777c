// The one way to show a toast or a named pop-up template. Every pop-up and
// screen is a UI template placed into one shared container, the message layer
// "MessageRectTransform", stretched over the main canvas (`UICanvas`). There is
// no stack: each new instance becomes the layer's last child, drawn above the
// earlier ones, and closes by destroying itself.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class DialogAlert {
public:
    static constexpr const char* kLayerName = "MessageRectTransform";
    static constexpr const char* kToastTemplate = "AlertDialog";
    static constexpr float kToastLife = 2;

    // The message layer, made on first use under the main canvas, and made again
    // when the one made before is gone with its canvas. Null (logged) when the
    // scene has no main canvas.
    static engine::RectTransform* RectMessage();
    static void Init();

    // A toast: "AlertDialog" with the text, removed after 2 seconds.
    static void AddAlertDialog(const std::string& warning);
    static void AddCustomUI(const std::string& templateName);
    // As AddCustomUI, returning the instance so the caller can fill it in; null
    // when the template does not exist or there is no main canvas.
    static engine::GameObject* GetCustomUI(const std::string& templateName);

private:
    // Non-owning: the layer belongs to the canvas's scene.
    static engine::Handle<engine::RectTransform> rectMessage;
};

} // namespace game

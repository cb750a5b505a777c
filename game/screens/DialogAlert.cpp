/*
 * Instantiates templates under one shared layer, found through a static handle. AddAlertDialog and
 * AddCustomUI both go through GetCustomUI, which asks RectMessage for the layer on each call, so
 * Init only creates it early. Without a canvas, the request ends there and nothing is shown.
 */
#include "game/screens/DialogAlert.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/race/GameCentral.h"
#include "game/race/UICanvas.h"
#include "game/screens/DialogWarning.h"

namespace game {

engine::Handle<engine::RectTransform> DialogAlert::rectMessage;

engine::RectTransform* DialogAlert::RectMessage() {
    engine::RectTransform* layer = rectMessage.Get();
    // The static handle outlives a scene change, so a layer that is gone or no longer alive is
    // dropped and rebuilt under the current canvas.
    if (layer && layer->IsAlive()) return layer;
    rectMessage.Reset();
    UICanvas* canvas = GameCentral::m_UICanvas();
    if (!canvas) {
        engine::Log::Warning("DialogAlert: no main canvas (UICanvas) to hold the message layer");
        return nullptr;
    }
    layer = engine::RectTransform::Create(kLayerName, &canvas->GetTransform());
    // Anchors on opposite corners with a zero size delta keep the layer exactly as large as the
    // canvas, even when that resizes.
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetPivot({0.5f, 0.5f});
    layer->SetAnchoredPosition({0, 0});
    layer->SetSizeDelta({0, 0});
    layer->GetTransform().SetLocalEulerAngles({0, 0, 0});
    layer->GetTransform().SetLocalScale({1, 1, 1});
    rectMessage = layer;
    return layer;
}

void DialogAlert::Init() { (void)RectMessage(); }

void DialogAlert::AddAlertDialog(const std::string& warning) {
    engine::GameObject* toast = GetCustomUI(kToastTemplate);
    if (!toast) return;
    if (auto* dialog = toast->GetComponent<DialogWarning>()) dialog->AddText(warning, kToastLife);
    else engine::Log::Warning("DialogAlert: template \"", kToastTemplate, "\" has no DialogWarning");
}

void DialogAlert::AddCustomUI(const std::string& templateName) { (void)GetCustomUI(templateName); }

engine::GameObject* DialogAlert::GetCustomUI(const std::string& templateName) {
    engine::RectTransform* layer = RectMessage();
    if (!layer) return nullptr;
    // Built straight under the layer with its world placement kept, so it is the
    // last child (on top) and its components wake up already inside the canvas.
    return engine::Resources::Instantiate(templateName, &layer->GetTransform(), true);
}

} // namespace game

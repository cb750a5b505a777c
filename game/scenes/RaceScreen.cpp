#include "game/scenes/RaceScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/race/UICanvas.h"
#include "game/toolkit/BTool.h"

namespace game {

using namespace engine;

namespace {

// The top strip's widgets, left to right after the back button (centres in canvas units).
struct StripWidget {
    const char* templateName;
    float x;
};
constexpr StripWidget kStrip[] = {{"UIElementLevel", 290}, {"UIElementGold", 595}, {"UIElementDiamond", 900}};

void FillPlayerStrip(GameObject& strip) {
    for (const StripWidget& w : kStrip) {
        GameObject* widget = Resources::Instantiate(w.templateName, &strip.GetTransform());
        if (!widget) continue; // the loader has logged the missing template
        if (auto* rect = widget->GetComponent<RectTransform>()) {
            rect->SetAnchors({0, 0.5f}, {0, 0.5f});
            rect->SetAnchoredPosition({w.x, 0});
        }
    }
}

} // namespace

void BuildRaceScreen() {
    Canvas* canvas = BTool::CreateCanvas(1080, 1920);
    if (!canvas) return;
    // As the menu canvas: the whole 1080x1920 design stays on screen at every
    // shape (the width decides on taller phones, the height on wider ones).
    if (auto* scaler = canvas->GetComponent<CanvasScaler>()) scaler->screenMatchMode = ScreenMatchMode::Expand;
    GameObject& screen = canvas->GetGameObject();
    screen.SetName("RaceCanvas");
    GameObject* hud = Resources::Instantiate(kRaceHudTemplate, &screen.GetTransform());
    if (!hud) {
        Log::Error("RaceScreen: the race HUD \"", kRaceHudTemplate, "\" is missing; the race runs without it");
        screen.AddComponent<UICanvas>();
        return;
    }
    auto* ui = hud->GetComponent<UICanvas>();
    if (GameObject* strip = ui ? ui->UIPlayerData.Get() : nullptr) FillPlayerStrip(*strip);
}

} // namespace game

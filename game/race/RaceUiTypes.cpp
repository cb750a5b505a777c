/*
 * Gathers the race components' registrations in one call: UICanvas and UIRanking register
 * themselves, while UIProgressMarker is given its Fill field and MainUI its StartSpeed operation
 * here.
 */
#include "game/race/RaceUiTypes.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiTypeRegistry.h"
#include "game/race/MainUI.h"
#include "game/race/UICanvas.h"
#include "game/race/UIProgressMarker.h"
#include "game/screens/UIRanking.h"

namespace game {

void RegisterRaceUiTypes() {
    UICanvas::RegisterUiType();
    UIRanking::RegisterUiType();
    engine::UiTypeRegistry::Register<UIProgressMarker>("UIProgressMarker").Field("Fill", &UIProgressMarker::Fill);
    engine::UiTypeRegistry::Register<MainUI>("MainUI").Operation("StartSpeed", &MainUI::StartSpeed);
}

} // namespace game

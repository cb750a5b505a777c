/*
 * Binds the inherited VisibleAlertUI under the name templates use, and starts the consent check
 * without using its result.
 */
#include "game/scenes/MenuCanvas.h"

#include "engine/ui/UiTypeRegistry.h"
#include "game/screens/UIServerPrivacy.h"

namespace game {

void MenuCanvas::Start() { (void)UIServerPrivacy::ShowIfNeeded(); }

void MenuCanvas::RegisterUiType() {
    engine::UiTypeRegistry::Register<MenuCanvas>("MenuCanvas").Operation("VisibleAlertUI", &UICanvas::VisibleAlertUI);
}

} // namespace game

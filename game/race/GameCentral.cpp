#include "game/race/GameCentral.h"

#include "engine/core/Runtime.h"
#include "game/race/UICanvas.h"

namespace game {

engine::Handle<UICanvas> GameCentral::uiCanvas;

UICanvas* GameCentral::m_UICanvas() {
    UICanvas* cached = uiCanvas.Get();
    if (!cached || cached->DestroyRequested()) {
        cached = engine::FindObjectOfType<UICanvas>();
        uiCanvas = cached;
    }
    return cached;
}

} // namespace game

// The static heart of a race. So far it holds the cached lookup of the main
// screen (`UICanvas`), which the dialog layer hangs its message layer under.
#pragma once

#include "engine/core/Object.h"

namespace game {

class UICanvas;

class GameCentral {
public:
    // The cached main screen; when the cache is empty or its object is gone (or
    // being destroyed), the first live `UICanvas` in the loaded scenes, cached
    // again. Null when there is none.
    static UICanvas* m_UICanvas();

private:
    // Non-owning: the screen belongs to its scene.
    static engine::Handle<UICanvas> uiCanvas;
};

} // namespace game

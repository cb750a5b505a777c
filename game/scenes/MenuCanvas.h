// The menu's main canvas (root of the "MainUI" template): a UICanvas, so the
// dialog layer lives under it and the page buttons open their screens through
// VisibleAlertUI, but one that never opens the race core. On its first frame it
// puts the first-launch consent page over everything when consent is missing.
#pragma once

#include "game/race/UICanvas.h"

namespace game {

class MenuCanvas : public UICanvas {
public:
    static constexpr const char* kTemplate = "MainUI";

    // Registers the type, with the operations the menu's buttons bind.
    static void RegisterUiType();

protected:
    // Deliberately empty: the race screen's start-up and panel switching stay in the race scene.
    void Awake() override {}
    void Update() override {}
    void OnDestroy() override {}
    void Start() override;
};

} // namespace game

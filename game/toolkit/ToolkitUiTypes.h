// Makes the toolkit's components usable from UI templates (assets/ui/README.md):
// FitScreen, BScroll, BSlider, UITextWriter, StartAlpha and DestroyForTime with
// their settings, enumerations written by name. The `type` settings of FitScreen
// and BScroll are written "fitType" and "scrollType", since "type" names the
// component. Call once at start-up, before templates load; calling again
// re-registers the same types.
#pragma once

namespace game {

void RegisterToolkitUiTypes();

} // namespace game

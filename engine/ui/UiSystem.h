// The UI module in the frame: right after input it lets the event system send
// this frame's pointer events; at render time it lays out every root canvas and
// rebuilds the one UI draw list the renderer draws (canvases in drawing order,
// each depth-first in sibling order, masks as scissors). Add it to the runtime
// after the InputSystem, so its BeginFrame sees the frame's touches.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Canvas;

class UiSystem final : public System {
public:
    // The current runtime's UI system; null when there is none.
    static UiSystem* Current();

    void BeginFrame() override;
    void Render() override;

    // Lays out the given root canvases (all of them when none are given).
    static void LayoutAll();
    static void LayoutAll(const std::vector<Canvas*>& roots);

    // Lays out and rebuilds the draw list now (Render does it every frame).
    void Rebuild();
    // Off when nothing draws the list (headless runs): Render then does nothing,
    // since every read of a rectangle lays out what it hangs on itself.
    void SetDrawListWanted(bool on) { m_drawListWanted = on; }
    const UiDrawList& DrawList() const { return m_list; }

private:
    UiDrawList m_list;
    bool m_drawListWanted = true;
    std::vector<Canvas*> m_canvases; // scratch, reused so an idle frame allocates nothing
};

} // namespace engine

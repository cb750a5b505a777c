/*
 * Runs the UI's part of a frame: BeginFrame hands over to the event system, and Render rebuilds
 * the draw list or, when nobody wants it, empties it. Rebuild gathers the root canvases into
 * m_canvases, lays them all out and then walks each tree with BuildNode. Alpha is passed down by
 * value, so a group fades its own subtree and not its siblings.
 */
#include "engine/ui/UiSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Rounds the edges and not the size, so rectangles that share an edge meet on the same pixel. For
// x 0.4 and width 10.2 the edges are 0 and 11, a width of 11. A negative size becomes 0.
ScissorRect ToScissor(const Rect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void BuildNode(GameObject& object, float alpha, UiDrawList& list) {
    if (!object.ActiveInHierarchy() || object.DestroyRequested()) return; // the dying count as absent
    const RectTransform* rt = object.GetComponent<RectTransform>();
    // A node without a RectTransform takes its whole subtree out of the walk.
    if (!rt) return;
    // Group alphas multiply on the way down: 0.5 inside 0.5 draws at 0.25, while
    // ignoreParentGroups starts again from 1.
    if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled())
        alpha = (g->ignoreParentGroups ? 1.0f : alpha) * mathf::Clamp01(g->alpha);
    if (alpha <= 0) return; // a faded-out subtree draws nothing

    const Mask* mask = object.GetComponent<Mask>();
    bool hideOwnGraphic = mask && mask->Enabled() && !mask->showMaskGraphic;
    if (!hideOwnGraphic)
        for (Graphic* graphic : object.GetComponents<Graphic>())
            if (graphic->Enabled()) graphic->Build(list, alpha);

    bool clips = Mask::Clips(object);
    // Pushed after the node's own graphics, so it clips only the children. The pop below has to
    // match it, or the clip would spill over to later siblings.
    if (clips) list.PushClip(ToScissor(rt->ScreenBounds()));
    for (Transform* child : object.GetTransform().Children()) BuildNode(child->GetGameObject(), alpha, list);
    if (clips) list.PopClip();
}

} // namespace

UiSystem* UiSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::BeginFrame() {
    if (EventSystem* events = EventSystem::Current()) events->Process();
}

void UiSystem::Render() {
    if (m_drawListWanted) {
        Rebuild();
        return;
    }
    // Nothing draws: every read of a rectangle or a corner lays out what it
    // hangs on itself (RectTransform::Refresh), so there is no pass to run.
    m_list.Clear();
}

void UiSystem::LayoutAll() {
    std::vector<Canvas*> roots;
    Canvas::RootCanvases(roots);
    LayoutAll(roots);
}

void UiSystem::LayoutAll(const std::vector<Canvas*>& roots) {
    for (Canvas* canvas : roots) {
        canvas->Refresh();
        if (const RectTransform* rt = canvas->GetRectTransform()) rt->LayoutSubtree();
    }
}

void UiSystem::Rebuild() {
    m_list.Clear();
    Canvas::RootCanvases(m_canvases);
    LayoutAll(m_canvases);
    for (Canvas* canvas : m_canvases) BuildNode(canvas->GetGameObject(), 1.0f, m_list);
}

} // namespace engine

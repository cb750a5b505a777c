/*
 * Walks each root canvas that has an enabled raycaster, parents before children, and collects the
 * graphics under a point. One depth count runs on through the walked canvases, and the finished
 * list is reversed to put the top-most hit first.
 */
#include "engine/ui/GraphicRaycast.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

struct Walk {
    Vector2 point;
    Canvas* canvas;
    std::vector<RaycastResult>& out;
    int depth = 0;

    // The blocking state goes down by value, so a canvas group affects its own subtree and not its
    // siblings. An object without a rect transform ends the walk for everything below it.
    void Visit(GameObject& object, bool blocks) {
        if (!object.ActiveInHierarchy() || object.DestroyRequested()) return;
        const RectTransform* rt = object.GetComponent<RectTransform>();
        if (!rt) return;
        if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled())
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            // Counted before the filters, so a skipped graphic still takes a depth: if the first
            // of two graphics is disabled, the second reports 2.
            ++depth;
            if (!blocks || !graphic->Enabled() || !graphic->raycastTarget) continue;
            if (!graphic->Raycast(point)) continue;
            RaycastResult hit;
            hit.gameObject = &object;
            hit.graphic = graphic;
            hit.canvas = canvas;
            hit.sortingOrder = canvas->sortingOrder;
            hit.depth = depth;
            hit.screenPosition = point;
            out.push_back(std::move(hit));
        }
        // Comes after the object's own graphics, so a mask limits its descendants but not the
        // graphic beside it.
        if (Mask::Clips(object) && !rt->ContainsScreenPoint(point)) return;
        for (Transform* child : object.GetTransform().Children()) Visit(child->GetGameObject(), blocks);
    }
};

} // namespace

std::vector<RaycastResult> GraphicRaycast::RaycastAll(Vector2 screenPosition) {
    std::vector<RaycastResult> hits;
    std::vector<Canvas*> canvases;
    Canvas::RootCanvases(canvases);
    UiSystem::LayoutAll(canvases);
    int depth = 0;
    for (Canvas* canvas : canvases) {
        const auto* raycaster = canvas->GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->Enabled()) continue;
        Walk walk{screenPosition, canvas, hits, depth};
        walk.Visit(canvas->GetGameObject(), true);
        depth = walk.depth;
    }
    // Collected in drawing order; the last drawn is on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

} // namespace engine

// The placement every dialog and screen applies to its own rectangle when its
// instance is first shown: anchored position 0, size offset 0 and scale 1, so a
// template authored with stretched anchors fills the message layer whatever
// world placement it kept when it was placed there (DialogAlert.h).
#pragma once

namespace engine {
class Component;
class RectTransform;
} // namespace engine

namespace game {

void ApplyDialogPlacement(engine::RectTransform& rect);
// The rectangle of the component's object; nothing when it has none.
void ApplyDialogPlacement(engine::Component& dialog);

// Applies the placement once, the first time it is called (from OnEnable, so a
// pop-up opened in the middle of a frame is never drawn misplaced).
class FirstShowPlacement {
public:
    void OnShown(engine::Component& dialog) {
        if (m_placed) return;
        m_placed = true;
        ApplyDialogPlacement(dialog);
    }

private:
    bool m_placed = false;
};

} // namespace game

// A selectable that raises onClick when clicked (pressed and released over it
// while interactable).
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& event) override;
};

} // namespace engine

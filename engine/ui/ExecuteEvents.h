// Sending a pointer event to an object's handler components, and finding the
// object up a hierarchy that handles one. Handlers may destroy or deactivate
// objects: each call re-checks liveness.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class ExecuteEvents {
public:
    // Calls `call(handler)` on every enabled H component of the object; false when there was none.
    template <class H, class Call> static bool Execute(GameObject* object, Call&& call) {
        if (!object || !object->IsAlive() || !object->ActiveInHierarchy()) return false;
        std::vector<Handle<Component>> snapshot;
        for (const auto& c : object->Components())
            if (dynamic_cast<H*>(c.get())) snapshot.emplace_back(c.get());
        bool handled = false;
        for (const auto& h : snapshot) {
            Component* c = h.Get();
            if (!c || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            call(*dynamic_cast<H*>(c));
            handled = true;
        }
        return handled;
    }

    template <class H> static bool CanHandle(const GameObject& object) {
        for (const auto& c : object.Components())
            if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }

    // The object itself or its nearest ancestor with an enabled H handler.
    template <class H> static GameObject* GetEventHandler(GameObject* object) {
        for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
            if (CanHandle<H>(t->GetGameObject())) return &t->GetGameObject();
        return nullptr;
    }

    // Sends the event to GetEventHandler<H>(object); returns the object that took it.
    template <class H, class Call> static GameObject* ExecuteHierarchy(GameObject* object, Call&& call) {
        GameObject* target = GetEventHandler<H>(object);
        if (target) Execute<H>(target, call);
        return target;
    }
};

} // namespace engine

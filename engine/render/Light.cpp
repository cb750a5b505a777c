/*
 * Searches the Light objects afresh on each call and stops at the first match.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"

namespace engine {

Light* Light::Main() {
    for (Light* l : FindObjectsOfType<Light>())
        if (l->Enabled() && l->type == LightType::Directional) return l;
    return nullptr;
}

} // namespace engine

// Registration of the engine's own widgets under their template names (Image,
// RawImage, Text, Button, Toggle, ...); the registry calls it once.
#pragma once

namespace engine {

class UiTypeRegistry;

void RegisterBuiltinUiTypes(UiTypeRegistry& registry);

} // namespace engine

// UI templates: JSON files under assets/ui (format: assets/ui/README.md) that
// describe a node tree with rect placement, components and their fields, and
// button/toggle bindings to component operations (UiTypeRegistry.h). Each is
// registered as a prefab, so Resources::Instantiate("NAME", parent) builds it,
// with every Awake deferred until the whole tree and its fields are set.
// Bad parts (unknown type, field, operation or path) warn, naming template,
// node and key, and are skipped; the rest of the template still loads.
#pragma once

#include <filesystem>
#include <string>

#include "engine/ui/UiValue.h"

namespace engine {

class GameObject;
class Transform;

class UiTemplates {
public:
    // Registers every *.json below the folder (default: the asset root's "ui"),
    // named by its path inside it without ".json"; returns how many.
    static int RegisterAll();
    static int RegisterAll(const std::filesystem::path& folder);
    // Registers one template name; its text "ui/NAME" is read through Resources
    // (files or text registered in memory) at each instantiation.
    static void Register(const std::string& name);

    // Reads and builds the template now, under `parent` (local placement kept);
    // nothing and a warning when it is missing or not valid JSON.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    // Builds a parsed template; `name` is used in warnings.
    static GameObject* Build(const std::string& name, const UiJson& tree, Transform* parent = nullptr);
};

} // namespace engine

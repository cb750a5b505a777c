// One registry for everything loaded by name: prefab builders (code), text and
// JSON assets (files under the asset folder), and typed resources such as
// textures and audio clips registered by the modules that make them.
// A missing name logs a warning and returns nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Transform;

class Resources {
public:
    // Builds the object tree of a prefab and returns its root.
    using PrefabBuilder = std::function<GameObject*()>;

    static void RegisterPrefab(const std::string& name, PrefabBuilder builder);
    static bool HasPrefab(const std::string& name);
    // Builds the prefab (under `parent` when given) with Awake deferred until it is complete.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr,
                                   bool keepWorldPlacement = false);

    static void SetAssetRoot(const std::filesystem::path& root);
    static std::filesystem::path AssetRoot();
    // "settings/app" finds settings/app, settings/app.json or settings/app.txt under the root.
    static std::optional<std::string> LoadText(const std::string& name);
    static std::optional<nlohmann::json> LoadJson(const std::string& name);
    // Registers text in memory under a name (content builders, tests); wins over files.
    static void RegisterText(const std::string& name, std::string text);

    template <class T> static void Register(const std::string& name, std::shared_ptr<T> resource) {
        Typed()[{std::type_index(typeid(T)), name}] = std::move(resource);
    }
    template <class T> static std::shared_ptr<T> Load(const std::string& name) {
        auto it = Typed().find({std::type_index(typeid(T)), name});
        if (it == Typed().end()) {
            WarnMissing(name);
            return nullptr;
        }
        return std::static_pointer_cast<T>(it->second);
    }
    template <class T> static bool Has(const std::string& name) {
        return Typed().count({std::type_index(typeid(T)), name}) > 0;
    }

    // Forgets every registration (the asset root stays).
    static void Clear();

private:
    using TypedKey = std::pair<std::type_index, std::string>;
    static std::map<TypedKey, std::shared_ptr<void>>& Typed();
    static void WarnMissing(const std::string& name);
};

} // namespace engine

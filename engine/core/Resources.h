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
        const TypedKey key{std::type_index(typeid(T)), name};
        Makers().erase(key);
        WhileUsed().erase(key);
        Typed()[key] = std::move(resource);
    }
    // Registers a resource that is made on its first Load (pictures painted in code):
    // registering costs nothing, and what is never loaded is never made. A maker that
    // returns nothing leaves the name missing.
    template <class T> static void RegisterLazy(const std::string& name, std::function<std::shared_ptr<T>()> make) {
        const TypedKey key{std::type_index(typeid(T)), name};
        Typed().erase(key);
        WhileUsed().erase(key);
        Makers()[key] = [make = std::move(make)]() -> std::shared_ptr<void> { return make(); };
    }
    // The same, but the registry does not hold what it made: Loads get the one that is
    // still in use somewhere, and once nothing holds it the next Load makes it again
    // (large things needed only now and then, such as a screen's music).
    template <class T>
    static void RegisterLazyWhileUsed(const std::string& name, std::function<std::shared_ptr<T>()> make) {
        RegisterLazy<T>(name, std::move(make));
        WhileUsed()[{std::type_index(typeid(T)), name}] = {};
    }
    template <class T> static std::shared_ptr<T> Load(const std::string& name) {
        return std::static_pointer_cast<T>(LoadTyped({std::type_index(typeid(T)), name}));
    }
    template <class T> static bool Has(const std::string& name) {
        const TypedKey key{std::type_index(typeid(T)), name};
        return Typed().count(key) > 0 || Makers().count(key) > 0;
    }

    // Forgets every registration (the asset root stays).
    static void Clear();

private:
    using TypedKey = std::pair<std::type_index, std::string>;
    static std::map<TypedKey, std::shared_ptr<void>>& Typed();
    static std::map<TypedKey, std::function<std::shared_ptr<void>()>>& Makers();
    static std::map<TypedKey, std::weak_ptr<void>>& WhileUsed(); // the last one made, not held
    static std::shared_ptr<void> LoadTyped(const TypedKey& key);
    static void WarnMissing(const std::string& name);
};

} // namespace engine

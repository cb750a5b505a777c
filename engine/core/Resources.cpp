/*
 * Keeps the registries in function-local statics and answers lookups by name. Text is sought in
 * memory first and then under the asset root, while a typed load tries a finished resource, then
 * one still in use elsewhere, then the maker. Callbacks are copied or moved out of their map
 * before they run, because they may change the registries themselves. Prefabs also need a current
 * Runtime, which collects their Awake calls until the tree is built and parented.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#ifndef MOTODRUM_ASSET_DIR
#define MOTODRUM_ASSET_DIR "assets"
#endif

namespace engine {

namespace {

std::map<std::string, Resources::PrefabBuilder>& Prefabs() {
    // Constructed on first call, so other static initialisers can register prefabs whatever order
    // they run in.
    static std::map<std::string, Resources::PrefabBuilder> prefabs;
    return prefabs;
}

std::map<std::string, std::string>& Texts() {
    static std::map<std::string, std::string> texts;
    return texts;
}

std::filesystem::path& Root() {
    static std::filesystem::path root = MOTODRUM_ASSET_DIR;
    return root;
}

// Resource names are relative paths inside the asset folder; nothing may reach outside it.
bool SafeName(const std::string& name) {
    if (name.empty()) return false;
    std::filesystem::path p(name);
    if (p.is_absolute() || p.has_root_name()) return false;
    // Whole path components are compared, so "a..b" passes while "a/../b" is refused even though
    // it would resolve inside the folder.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload turns a failed file query into an empty result instead of an
    // exception.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

std::map<Resources::TypedKey, std::shared_ptr<void>>& Resources::Typed() {
    static std::map<TypedKey, std::shared_ptr<void>> typed;
    return typed;
}

std::map<Resources::TypedKey, std::function<std::shared_ptr<void>()>>& Resources::Makers() {
    static std::map<TypedKey, std::function<std::shared_ptr<void>()>> makers;
    return makers;
}

std::map<Resources::TypedKey, std::weak_ptr<void>>& Resources::WhileUsed() {
    static std::map<TypedKey, std::weak_ptr<void>> whileUsed;
    return whileUsed;
}

// An entry in WhileUsed selects the remake path, where the maker stays registered for later loads.
// Without one the maker is used once and its result is held in Typed.
std::shared_ptr<void> Resources::LoadTyped(const TypedKey& key) {
    if (auto it = Typed().find(key); it != Typed().end()) return it->second;
    if (auto used = WhileUsed().find(key); used != WhileUsed().end()) {
        if (std::shared_ptr<void> alive = used->second.lock()) return alive;
        auto maker = Makers().find(key);
        if (maker == Makers().end() || !maker->second) {
            WarnMissing(key.second);
            return nullptr;
        }
        // A copy: the maker may register other resources while it runs.
        const auto make = maker->second;
        std::shared_ptr<void> made = make();
        if (!made) {
            WarnMissing(key.second);
            return nullptr;
        }
        // Searched again because the maker may have erased this entry, which would leave the
        // earlier iterator dangling.
        if (auto again = WhileUsed().find(key); again != WhileUsed().end()) again->second = made;
        return made;
    }
    auto maker = Makers().find(key);
    if (maker == Makers().end()) {
        WarnMissing(key.second);
        return nullptr;
    }
    // Taken out first: a maker may load or register other resources.
    auto make = std::move(maker->second);
    // With the maker already erased, a nested Load of the same key warns and returns null instead
    // of recursing without end. A failed maker is not tried again.
    Makers().erase(maker);
    std::shared_ptr<void> made = make ? make() : nullptr;
    if (!made) {
        WarnMissing(key.second);
        return nullptr;
    }
    Typed()[key] = made;
    return made;
}

void Resources::WarnMissing(const std::string& name) { Log::Warning("resource not found: \"", name, "\""); }

void Resources::RegisterPrefab(const std::string& name, PrefabBuilder builder) { Prefabs()[name] = std::move(builder); }

bool Resources::HasPrefab(const std::string& name) { return Prefabs().count(name) > 0; }

GameObject* Resources::Instantiate(const std::string& name, Transform* parent, bool keepWorldPlacement) {
    auto it = Prefabs().find(name);
    if (it == Prefabs().end() || !it->second) {
        WarnMissing(name);
        return nullptr;
    }
    if (!Runtime::Current()) {
        Log::Error("prefab \"", name, "\" instantiated with no runtime");
        return nullptr;
    }
    PrefabBuilder builder = it->second; // a builder may register more prefabs
    // The batch ends when this function returns, after SetParent, so Awake sees the final parent.
    // Inside an outer batch, Awake waits for that one to end.
    Runtime::AwakeBatch batch;
    GameObject* root = builder();
    if (!root) {
        Log::Warning("prefab \"", name, "\" built nothing");
        return nullptr;
    }
    if (parent) root->GetTransform().SetParent(parent, keepWorldPlacement);
    return root;
}

void Resources::SetAssetRoot(const std::filesystem::path& root) { Root() = root; }

std::filesystem::path Resources::AssetRoot() { return Root(); }

void Resources::RegisterText(const std::string& name, std::string text) { Texts()[name] = std::move(text); }

std::optional<std::string> Resources::LoadText(const std::string& name) {
    if (auto it = Texts().find(name); it != Texts().end()) return it->second;
    if (SafeName(name)) {
        for (const char* ext : {"", ".json", ".txt"})
            if (auto text = ReadFile(Root() / (name + ext))) return text;
    }
    WarnMissing(name);
    return std::nullopt;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& name) {
    auto text = LoadText(name);
    if (!text) return std::nullopt;
    // With exceptions off, malformed text yields a discarded value, which is tested below.
    auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        Log::Warning("resource \"", name, "\" is not valid JSON");
        return std::nullopt;
    }
    return json;
}

void Resources::Clear() {
    Prefabs().clear();
    Texts().clear();
    Typed().clear();
    Makers().clear();
    WhileUsed().clear();
}

} // namespace engine

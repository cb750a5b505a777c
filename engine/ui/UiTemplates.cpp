/*
 * Finds template files and builds a JSON tree into live nodes in two passes. Loader::BuildNode
 * first creates the nodes and components and queues each component with its JSON in m_pending;
 * ApplyFields then runs the field setters, at a point where a path can reach any node, even one
 * written later in the file. Build keeps one AwakeBatch open around both passes. Registering a
 * name stores only a callback, so a missing or broken template shows up when it is instantiated.
 */
#include "engine/ui/UiTemplates.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Json.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRefResolver.h"
#include "engine/ui/UiTypeRegistry.h"

namespace engine {

namespace {

// A created component that waits for its fields. type and json are borrowed, from the registry and
// from the parsed tree, so both must outlive the Loader; the tree does, because Build takes it by
// reference and the Loader is a local there. The handle lets ApplyFields skip a component that has
// gone in the meantime.
struct PendingComponent {
    Handle<Component> component;
    const UiTypeInfo* type;
    const UiJson* json;
    std::string nodePath;
};

class Loader {
public:
    explicit Loader(std::string name) : m_name(std::move(name)) {}

    // Creates one node and calls itself for the children, so paths grow as "Menu", then
    // "Menu/Panel". The name is read ahead of the other keys because the object and the warning
    // path need it; a missing or non-string name leaves "Node". The result is never null.
    GameObject* BuildNode(const UiJson& node, Transform* parent, const std::string& parentPath) {
        std::string name = "Node";
        if (auto n = node.find("name"); n != node.end()) {
            if (n->is_string())
                name = n->get<std::string>();
            else
                Warn(parentPath.empty() ? "(root)" : parentPath, "name", "must be a string");
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        RectTransform* rt = RectTransform::Create(name, parent);
        GameObject& object = rt->GetGameObject();

        for (const auto& [key, value] : node.items()) {
            if (key == "name") continue;
            if (key == "active") {
                if (auto active = UiValue::Bool(value))
                    object.SetActive(*active);
                else
                    Warn(path, key, "must be a bool, not " + UiValue::Describe(value));
            } else if (key == "tag") {
                if (auto tag = UiValue::String(value))
                    object.SetTag(*tag);
                else
                    Warn(path, key, "must be a string, not " + UiValue::Describe(value));
            } else if (key == "rect") {
                ApplyRect(*rt, value, path);
            } else if (key == "components") {
                AddComponents(object, value, path);
            } else if (key == "children") {
                if (!value.is_array()) {
                    Warn(path, key, "must be an array, not " + UiValue::Describe(value));
                    continue;
                }
                // A child that is not an object is skipped with a warning, and its siblings are
                // still built.
                for (const auto& child : value) {
                    if (child.is_object())
                        BuildNode(child, &object.GetTransform(), path);
                    else
                        Warn(path, key, "a child must be an object, not " + UiValue::Describe(child));
                }
            } else {
                Warn(path, key, "unknown node key");
            }
        }
        return &object;
    }

    void ApplyFields(GameObject& root) {
        // One resolver serves all the components, with paths counted from this root; SetContext
        // moves it on from key to key.
        UiRefResolver refs(m_name, root);
        for (const PendingComponent& p : m_pending) {
            Component* c = p.component.Get();
            if (!c) continue;
            for (const auto& [key, value] : p.json->items()) {
                if (key == "type") continue;
                refs.SetContext(p.nodePath, key);
                // Every component can be enabled or disabled, so this key is handled here and
                // needs no entry in the type's fields.
                if (key == "enabled") {
                    if (auto enabled = UiValue::Bool(value))
                        c->SetEnabled(*enabled);
                    else
                        refs.Warn("must be a bool, not " + UiValue::Describe(value));
                    continue;
                }
                auto field = p.type->fields.find(key);
                if (field == p.type->fields.end()) {
                    refs.Warn("unknown field of " + p.type->name);
                    continue;
                }
                // A setter reports a bad value by returning false. When a lookup through refs has
                // already warned about this key, the general message is held back, so one mistake
                // gives one warning.
                if (!field->second(*c, value, refs) && !refs.Warned())
                    refs.Warn("bad value (" + UiValue::Describe(value) + ") for " + p.type->name + "." + key);
            }
        }
    }

private:
    void Warn(const std::string& node, const std::string& key, const std::string& message) const {
        Log::Warning("ui template \"", m_name, "\", node \"", node, "\", key \"", key, "\": ", message);
    }

    // Each key is applied on its own: a bad one warns and leaves that setting as it was, while the
    // others still take effect.
    void ApplyRect(RectTransform& rt, const UiJson& rect, const std::string& path) {
        if (!rect.is_object()) {
            Warn(path, "rect", "must be an object, not " + UiValue::Describe(rect));
            return;
        }
        Transform& t = rt.GetTransform();
        for (const auto& [key, value] : rect.items()) {
            std::string where = "rect." + key;
            // An init-capture: clang 14 cannot capture a structured binding.
            auto bad = [&, &described = value](const char* wanted) { Warn(path, where, std::string("must be ") + wanted + ", not " + UiValue::Describe(described)); };
            if (key == "anchorMin" || key == "anchorMax" || key == "pivot" || key == "sizeDelta") {
                auto v = UiValue::Vector2Value(value);
                if (!v) {
                    bad("[x, y]");
                    continue;
                }
                if (key == "anchorMin") rt.SetAnchorMin(*v);
                if (key == "anchorMax") rt.SetAnchorMax(*v);
                if (key == "pivot") rt.SetPivot(*v);
                if (key == "sizeDelta") rt.SetSizeDelta(*v);
            } else if (key == "anchoredPosition") {
                if (auto v = UiValue::Vector3Value(value))
                    rt.SetAnchoredPosition3D(*v);
                else
                    bad("[x, y] or [x, y, z]");
            } else if (key == "scale") {
                // The forms are tried in order: 2 scales to (2, 2, 2), [2, 3] to (2, 3, 1), and
                // three numbers are used as they are. The pair is handled before the three-number
                // form so that z is set to 1 here.
                if (auto s = UiValue::Float(value))
                    t.SetLocalScale({*s, *s, *s});
                else if (value.is_array() && value.size() == 2 && UiValue::Vector2Value(value))
                    t.SetLocalScale({value[0].get<float>(), value[1].get<float>(), 1});
                else if (auto v = UiValue::Vector3Value(value))
                    t.SetLocalScale(*v);
                else
                    bad("a number, [x, y] or [x, y, z]");
            } else if (key == "rotation") {
                if (auto z = UiValue::Float(value))
                    t.SetLocalEulerAngles({0, 0, *z});
                else
                    bad("a number (degrees about z)");
            } else {
                Warn(path, where, "unknown rect key");
            }
        }
    }

    void AddComponents(GameObject& object, const UiJson& list, const std::string& path) {
        if (!list.is_array()) {
            Warn(path, "components", "must be an array, not " + UiValue::Describe(list));
            return;
        }
        for (const auto& c : list) {
            // value() may be called only on an object, so that is tested first. A missing "type"
            // reads as null and ends in the same warning as a wrong one.
            auto type = c.is_object() ? UiValue::String(c.value("type", UiJson())) : std::nullopt;
            if (!type) {
                Warn(path, "components", "each component needs a \"type\" string");
                continue;
            }
            const UiTypeInfo* info = UiTypeRegistry::Instance().Find(*type);
            // A registered type without a create function cannot be placed by a template and is
            // reported like an unknown one.
            if (!info || !info->create) {
                Warn(path, "type", "unknown component type \"" + *type + "\"");
                continue;
            }
            Component* component = info->create(object);
            if (!component) continue;
            // c is a reference into the tree, so &c stays valid after the loop; iterating by copy
            // would leave a dangling pointer in the queue.
            m_pending.push_back({Handle<Component>(component), info, &c, path});
        }
    }

    std::string m_name;
    std::vector<PendingComponent> m_pending;
};

} // namespace

void UiTemplates::Register(const std::string& name) {
    // The lambda holds its own copy of name, because it runs long after this call has returned.
    Resources::RegisterPrefab(name, [name]() -> GameObject* { return Instantiate(name); });
}

int UiTemplates::RegisterAll() { return RegisterAll(Resources::AssetRoot() / "ui"); }

int UiTemplates::RegisterAll(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Warning("ui templates: no folder ", folder.string());
        return 0;
    }
    std::vector<std::string> names;
    // The error_code forms report failures without throwing. If the walk cannot start or go on it
    // ends, and the names found so far are still registered.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::filesystem::path relative = std::filesystem::relative(it->path(), folder, ec);
        if (ec) continue;
        // A file "menus/Main.json" below the folder becomes "menus/Main"; generic_string writes
        // forward slashes on every platform.
        names.push_back(relative.replace_extension().generic_string());
    }
    // Directory order is unspecified, so sorting keeps the order of registration the same from run
    // to run.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) Register(name);
    return static_cast<int>(names.size());
}

GameObject* UiTemplates::Instantiate(const std::string& name, Transform* parent) {
    auto text = Resources::LoadText("ui/" + name);
    if (!text) {
        Log::Warning("ui template \"", name, "\" not found; nothing built");
        return nullptr;
    }
    auto tree = ParseOrderedJson(*text, "ui template \"" + name + "\"");
    if (!tree) {
        Log::Warning("ui template \"", name, "\" is not valid JSON; nothing built");
        return nullptr;
    }
    return Build(name, *tree, parent);
}

GameObject* UiTemplates::Build(const std::string& name, const UiJson& tree, Transform* parent) {
    if (!tree.is_object()) {
        Log::Warning("ui template \"", name, "\": the root must be an object, not ", UiValue::Describe(tree),
                     "; nothing built");
        return nullptr;
    }
    // Like the check above, this comes before the first node is made, so a null result leaves no
    // half-built tree behind.
    if (!Runtime::Current()) {
        Log::Error("ui template \"", name, "\" built with no runtime");
        return nullptr;
    }
    // Lives until the function returns, so its scope takes in both passes. Ending it before
    // ApplyFields would let components awake without their fields.
    Runtime::AwakeBatch batch;
    Loader loader(name);
    GameObject* root = loader.BuildNode(tree, parent, "");
    loader.ApplyFields(*root);
    return root;
}

} // namespace engine

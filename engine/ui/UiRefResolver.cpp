/*
 * Turns the references written in a template's JSON into live objects: node handles, textures and
 * callable bindings. Node and TextureNamed keep three outcomes apart: JSON null gives a filled
 * optional holding an empty reference, a match gives the reference, and a failure warns and gives
 * nullopt. BindingFrom finds its target through Node and checks types and arguments up front, so
 * the callback it returns only has to test whether the target is still there. Warnings take their
 * node and key from the last SetContext, which therefore has to precede the lookups.
 */
#include "engine/ui/UiRefResolver.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTypeRegistry.h"

namespace engine {

UiRefResolver::UiRefResolver(std::string templateName, GameObject& root) : m_template(std::move(templateName)), m_root(root) {}

void UiRefResolver::SetContext(std::string nodePath, std::string key) {
    m_node = std::move(nodePath);
    m_key = std::move(key);
    // Reset for each key, so that after a field setter has run the caller can tell whether that
    // very key has already been warned about.
    m_warned = false;
}

void UiRefResolver::Warn(const std::string& message) const {
    m_warned = true;
    Log::Warning("ui template \"", m_template, "\", node \"", m_node, "\", key \"", m_key, "\": ", message);
}

// __cxa_demangle returns a malloc'ed buffer, hence the copy into a string before std::free, which
// also accepts the null of a failed call. If demangling fails the raw type name is used. The
// leading "engine::", 8 characters, is dropped, so templates and warnings show the bare class
// name.
std::string UiRefResolver::TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return name;
}

// Looks below the root first and tries the root's own name only afterwards, so a child named like
// the root wins. With a root "Menu", the path "Menu/Ok" is first sought as a child "Menu" holding
// "Ok", then again as plain "Ok".
GameObject* UiRefResolver::FindNode(const std::string& path) const {
    if (path.empty() || path == ".") return &m_root;
    Transform& root = m_root.GetTransform();
    if (Transform* t = root.Find(path)) return &t->GetGameObject();
    const std::string& rootName = m_root.Name();
    if (path == rootName) return &m_root;
    // The test for the slash keeps "Menu2/Ok" from being taken as a path that starts at a root
    // named "Menu".
    if (path.size() > rootName.size() && path.compare(0, rootName.size(), rootName) == 0 && path[rootName.size()] == '/')
        if (Transform* t = root.Find(path.substr(rootName.size() + 1))) return &t->GetGameObject();
    return nullptr;
}

std::optional<Handle<GameObject>> UiRefResolver::Node(const UiJson& path) const {
    if (path.is_null()) return Handle<GameObject>{};
    if (!path.is_string()) {
        Warn("a node path must be a string, not " + UiValue::Describe(path));
        return std::nullopt;
    }
    const std::string& p = path.get_ref<const std::string&>();
    if (GameObject* node = FindNode(p)) return Handle<GameObject>(node);
    Warn("no node at path \"" + p + "\"");
    return std::nullopt;
}

std::optional<std::shared_ptr<Texture>> UiRefResolver::TextureNamed(const UiJson& name) const {
    if (name.is_null()) return std::shared_ptr<Texture>{};
    if (!name.is_string()) {
        Warn("a texture name must be a string, not " + UiValue::Describe(name));
        return std::nullopt;
    }
    const std::string& n = name.get_ref<const std::string&>();
    if (auto texture = Resources::Load<Texture>(n)) return texture;
    Warn("no texture named \"" + n + "\"");
    return std::nullopt;
}

std::vector<UiRefResolver::Binding> UiRefResolver::Bindings(const UiJson& list, UiArgKind eventKind) const {
    std::vector<Binding> out;
    if (!list.is_array()) {
        Warn("bindings must be an array, not " + UiValue::Describe(list));
        return out;
    }
    // A bad entry is left out and the rest are kept in order, so the result can be shorter than
    // the list.
    for (const auto& entry : list)
        if (auto binding = BindingFrom(entry, eventKind)) out.push_back(std::move(*binding));
    return out;
}

namespace {

std::optional<UiArg> ArgFrom(const UiJson& v) {
    if (v.is_boolean()) return UiArg(v.get<bool>());
    if (v.is_string()) return UiArg(v.get<std::string>());
    // The float test keeps the written form: 3 becomes an int argument, while 3.0 goes on to the
    // float case although its value is whole.
    if (auto i = UiValue::Int(v); i && !v.is_number_float()) return UiArg(*i);
    if (auto f = UiValue::Float(v)) return UiArg(*f);
    return std::nullopt;
}

// An int may stand in for a float, so 2 suits a float operation, but 2.5 is refused for an int
// one.
bool Fits(UiArgKind wanted, UiArgKind given) {
    return wanted == given || (wanted == UiArgKind::Float && given == UiArgKind::Int);
}

} // namespace

std::optional<UiRefResolver::Binding> UiRefResolver::BindingFrom(const UiJson& entry, UiArgKind eventKind) const {
    if (!entry.is_object()) {
        Warn("a binding must be an object, not " + UiValue::Describe(entry));
        return std::nullopt;
    }
    // An unknown key drops the whole entry. Otherwise a misspelt "arg" would pass unnoticed and
    // the binding would run as if no argument had been written.
    for (const auto& [key, value] : entry.items())
        if (key != "target" && key != "component" && key != "method" && key != "arg") {
            Warn("binding has an unknown key \"" + key + "\"");
            return std::nullopt;
        }
    auto component = UiValue::String(entry.value("component", UiJson()));
    auto method = UiValue::String(entry.value("method", UiJson()));
    if (!component || !method) {
        Warn("a binding needs \"component\" and \"method\" strings");
        return std::nullopt;
    }
    // A missing target defaults to "", which is the template root. An explicit null is a valid
    // reference to Node and comes back as an empty handle, so it has to be refused separately
    // below.
    auto target = Node(entry.value("target", UiJson("")));
    if (!target) return std::nullopt;
    if (!*target) {
        Warn("binding target is null");
        return std::nullopt;
    }

    std::optional<UiArg> fixed;
    if (entry.contains("arg")) {
        fixed = ArgFrom(entry["arg"]);
        if (!fixed) {
            Warn("binding argument must be a number, string or bool, not " + UiValue::Describe(entry["arg"]));
            return std::nullopt;
        }
    }
    // Settles where the argument comes from before a callback is made. A fixed argument must fit,
    // so one given to an operation that takes None is refused. Without one the event must supply
    // exactly the wanted kind: an int event does not feed a float operation, though a fixed int
    // does.
    auto checkArg = [&](UiArgKind wanted) {
        if (fixed && !Fits(wanted, fixed->Kind())) {
            Warn(*component + "." + *method + " takes " + UiArgKindName(wanted) + ", the binding gives " +
                 UiArgKindName(fixed->Kind()));
            return false;
        }
        if (!fixed && wanted != UiArgKind::None && wanted != eventKind) {
            Warn(*component + "." + *method + " needs " + UiArgKindName(wanted) + " (\"arg\")");
            return false;
        }
        return true;
    };

    // Activation belongs to the node and not to a component, so it is bound here without the
    // registry.
    if (*component == "GameObject") {
        if (*method != "SetActive") {
            Warn("GameObject has no bindable operation \"" + *method + "\" (only SetActive)");
            return std::nullopt;
        }
        if (!checkArg(UiArgKind::Bool)) return std::nullopt;
        // The callback keeps a handle and not a pointer, since the node may be destroyed before
        // the event comes.
        Handle<GameObject> node = *target;
        return Binding([node, fixed](const UiArg& event) {
            if (GameObject* o = node.Get()) o->SetActive(fixed ? fixed->Bool() : event.Bool());
        });
    }

    const UiTypeInfo* type = UiTypeRegistry::Instance().Find(*component);
    if (!type) {
        Warn("unknown component type \"" + *component + "\" in binding");
        return std::nullopt;
    }
    auto op = type->operations.find(*method);
    if (op == type->operations.end()) {
        Warn(*component + " has no bindable operation \"" + *method + "\"");
        return std::nullopt;
    }
    Component* c = type->find(**target);
    if (!c) {
        Warn("node \"" + entry.value("target", std::string()) + "\" has no " + *component);
        return std::nullopt;
    }
    if (!checkArg(op->second.arg)) return std::nullopt;
    UiArg arg = fixed ? *fixed : UiArg{};
    bool passEvent = !fixed && op->second.arg != UiArgKind::None;
    Handle<Component> handle(c);
    auto invoke = op->second.invoke;
    UiArgKind wanted = op->second.arg;
    // Captures by value, as the callback outlives this call along with its locals and the JSON
    // entry. An operation that takes None is invoked with the empty arg.
    return Binding([handle, invoke, arg, passEvent, wanted](const UiArg& event) {
        Component* target = handle.Get();
        if (!target) return; // a destroyed target counts as absent
        if (passEvent) {
            invoke(*target, event);
        } else if (wanted == UiArgKind::Float) {
            invoke(*target, UiArg(arg.Float())); // an int written for a float operation
        } else {
            invoke(*target, arg);
        }
    });
}

} // namespace engine

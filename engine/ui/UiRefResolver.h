// What a template field setter may ask the loader for while a template is being
// built: other nodes by path, components on them, textures by resource name and
// button/toggle bindings. Paths are relative to the template root ("" or "."
// is the root; "Panel/Ok" a descendant; a path may also start with the root's
// own name). Every failure logs one warning naming the template, node and key.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UiArg.h"
#include "engine/ui/UiValue.h"

namespace engine {

class Texture;

class UiRefResolver {
public:
    // Called with the event's value (nothing for clicks).
    using Binding = std::function<void(const UiArg& eventValue)>;

    UiRefResolver(std::string templateName, GameObject& root);

    // The node and key the next lookups are for (names them in warnings).
    void SetContext(std::string nodePath, std::string key);
    const std::string& TemplateName() const { return m_template; }
    GameObject& Root() const { return m_root; }

    // JSON null is a valid empty reference; a bad path warns and gives nothing.
    std::optional<Handle<GameObject>> Node(const UiJson& path) const;
    template <class C> std::optional<Handle<C>> ComponentAt(const UiJson& path) const {
        auto node = Node(path);
        if (!node) return std::nullopt;
        if (!*node) return Handle<C>{};
        if (C* c = (*node)->template GetComponent<C>()) return Handle<C>(c);
        Warn("node \"" + path.get<std::string>() + "\" has no " + TypeName(typeid(C)));
        return std::nullopt;
    }
    // Through Resources::Load<Texture>; null JSON clears the texture.
    std::optional<std::shared_ptr<Texture>> TextureNamed(const UiJson& name) const;

    // A list of {"target", "component", "method", "arg"} entries. An entry without
    // "arg" whose operation takes `eventKind` receives the event's value.
    std::vector<Binding> Bindings(const UiJson& list, UiArgKind eventKind) const;

    void Warn(const std::string& message) const;
    // Whether a warning was given since the last SetContext.
    bool Warned() const { return m_warned; }

    static std::string TypeName(const std::type_info& type);

private:
    GameObject* FindNode(const std::string& path) const;
    std::optional<Binding> BindingFrom(const UiJson& entry, UiArgKind eventKind) const;

    std::string m_template;
    GameObject& m_root;
    std::string m_node;
    std::string m_key;
    mutable bool m_warned = false;
};

} // namespace engine

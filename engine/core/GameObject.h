// A named, tagged node of a scene: one Transform, any number of components.
// Create with GameObject::Create; destroy with Destroy (deferred to the end of the frame).
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    // Makes an object in the active scene (or under `parent`, keeping local placement).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Survives scene loads (applies to the whole hierarchy, through its root).
    void MarkPersistent();
    bool IsPersistent() const;
    int SceneIndex() const { return m_sceneIndex; }

    template <class T, class... A> T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // By the component's class id (Component.h), not a dynamic_cast per component.
    template <class T> T* GetComponent() const {
        for (const auto& c : m_components)
            if (!c->DestroyRequested())
                if (auto* t = detail::ComponentAs<T>(c.get(), c->m_classId)) return t;
        return nullptr;
    }
    // GetComponents without the list: `fn` for each in order (for lookups made every frame).
    template <class T, class Fn> void ForEachComponent(Fn&& fn) const {
        for (const auto& c : m_components)
            if (!c->DestroyRequested())
                if (auto* t = detail::ComponentAs<T>(c.get(), c->m_classId)) fn(*t);
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (!c->DestroyRequested())
                if (auto* t = detail::ComponentAs<T>(c.get(), c->m_classId)) out.push_back(t);
        return out;
    }
    // Depth-first over this object and its descendants.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || m_activeInHierarchy)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Lookups over the loaded scenes, skipping objects being destroyed.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    GameObject(std::string name, int sceneIndex);

    void Attach(std::unique_ptr<Component> component);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || m_activeInHierarchy)
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : m_transform.Children())
            child->GetGameObject().CollectInChildren(out, includeInactive);
    }
    // Recomputes active-in-hierarchy below this object and fires the hooks.
    void RefreshActive();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    int m_sceneIndex = -1;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_persistent = false;
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }

// Asks for destruction at the end of the frame (after `delaySeconds` of scaled time when given).
void Destroy(Object* object, float delaySeconds = 0);

} // namespace engine

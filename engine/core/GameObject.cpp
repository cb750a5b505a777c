/*
 * Builds scene nodes, attaches components to them and keeps two activity flags in step: the
 * object's own switch, and the effective flag that also needs an active parent. Creation,
 * component registration, lifecycle hooks and destruction all go through the current Runtime.
 * SetActive changes only the own switch, then RefreshActive carries the result down the subtree.
 * The static lookups scan the runtime's object list and return non-owning pointers.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(std::string name, int sceneIndex) : m_name(std::move(name)), m_sceneIndex(sceneIndex) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Log::Error("GameObject '", name, "' made with no runtime");
        return nullptr;
    }
    GameObject* object = rt->NewObject(name);
    if (parent) object->m_transform.SetParent(parent, false);
    return object;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner and class id are filled in before the component is listed or registered, because
    // typed lookups match on m_classId and hooks may reach for the owner.
    c->m_gameObject = this;
    c->m_classId = detail::ComponentClassId(typeid(*c));
    m_components.push_back(std::move(component));
    m_transform.TouchReach();
    Runtime* rt = Runtime::Current();
    rt->RegisterComponent(c);
    // A component added to an inactive object gets no hooks here. RefreshActive reports the object
    // to the runtime once it becomes active.
    if (m_activeInHierarchy && !DestroyRequested()) rt->CallAwakeAndEnable(*c);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    // First settle the flag over the whole subtree, then call the hooks parent
    // first, so an Awake or OnEnable already sees its children active.
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        const Transform* parent = o->m_transform.Parent();
        // A parent is popped before its children, so its effective flag is already final here.
        // Switching off P with an active child C gives P false, then C true && false = false,
        // recorded in that order.
        bool now = o->m_activeSelf && (!parent || parent->GetGameObject().m_activeInHierarchy);
        if (now != o->m_activeInHierarchy) {
            o->m_activeInHierarchy = now;
            o->m_transform.TouchReach();
            changed.push_back(o);
        }
        const auto& children = o->m_transform.Children();
        // Pushed in reverse so the first child is popped first and hooks follow sibling order.
        for (size_t i = children.size(); i-- > 0;) stack.push_back(&children[i]->GetGameObject());
    }
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // Hooks may flip objects further down; those flips fire their own hooks, so an
    // object whose state no longer matches its recorded change is skipped here.
    std::vector<bool> activated;
    // Snapshot of the settled flags, taken before the first hook can change them.
    activated.reserve(changed.size());
    for (GameObject* o : changed) activated.push_back(o->m_activeInHierarchy);
    for (size_t i = 0; i < changed.size(); ++i) {
        GameObject* o = changed[i];
        if (o->m_activeInHierarchy != activated[i]) continue;
        if (activated[i])
            rt->ObjectActivated(*o);
        else
            rt->ObjectDeactivated(*o);
    }
}

void GameObject::MarkPersistent() {
    // Only the root carries the flag, and IsPersistent reads it there too, so moving an object
    // under another root can change its answer.
    Transform& root = m_transform.Root();
    root.GetGameObject().m_persistent = true;
}

bool GameObject::IsPersistent() const {
    const Transform* t = &m_transform;
    while (t->Parent()) t = t->Parent();
    return t->GetGameObject().m_persistent;
}

namespace {
// Live, active objects of the loaded scenes that satisfy `match`; stops at the first when `first`.
template <class Match> std::vector<GameObject*> FindLive(Match match, bool first) {
    std::vector<GameObject*> out;
    Runtime* rt = Runtime::Current();
    if (!rt) return out;
    for (const auto& o : rt->Objects()) {
        // Inactive objects are passed over as well, so the name and tag lookups cannot be used to
        // find something in order to switch it on.
        if (o->DestroyRequested() || !o->ActiveInHierarchy() || !match(*o)) continue;
        out.push_back(o.get());
        if (first) break;
    }
    return out;
}
} // namespace

GameObject* GameObject::Find(const std::string& name) {
    auto found = FindLive([&](const GameObject& o) { return o.m_name == name; }, true);
    return found.empty() ? nullptr : found.front();
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto found = FindLive([&](const GameObject& o) { return o.m_tag == tag; }, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    return FindLive([&](const GameObject& o) { return o.m_tag == tag; }, false);
}

void Destroy(Object* object, float delaySeconds) {
    Runtime* rt = Runtime::Current();
    // Null, already requested and no longer alive objects are ignored silently, so repeated calls
    // are harmless.
    if (!object || !rt || object->DestroyRequested() || !object->LifeToken()->alive) return;
    if (delaySeconds > 0) {
        // A handle is stored rather than the raw pointer, since the object may go away before its
        // time comes. A delay of 2 at clock time 10 is due at 12; zero or negative delays take the
        // immediate path below.
        rt->m_delayedDestroys.push_back({Handle<Object>(object), rt->Clock().time + delaySeconds});
        return;
    }
    rt->RequestDestroy(object);
}

} // namespace engine

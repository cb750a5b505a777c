/*
 * Keeps the UI component types by name in one registry for the whole process. Instance fills it
 * with the built-in types on first use, and Add hands out a blank entry for the caller to
 * complete.
 */
#include "engine/ui/UiTypeRegistry.h"

#include "engine/ui/UiBuiltinTypes.h"

namespace engine {

UiTypeRegistry::UiTypeRegistry() = default;

UiTypeRegistry& UiTypeRegistry::Instance() {
    static UiTypeRegistry* registry = [] {
        auto* r = new UiTypeRegistry(); // lives for the process: static components may register late
        // Gets *r directly, since calling Instance in here would re-enter the static's own
        // initialisation.
        RegisterBuiltinUiTypes(*r);
        return r;
    }();
    return *registry;
}

UiTypeInfo& UiTypeRegistry::Add(const std::string& name) {
    UiTypeInfo& info = m_types[name];
    // Adding a name again wipes the old entry, so none of its operations or fields linger.
    info = UiTypeInfo{};
    info.name = name;
    return info;
}

const UiTypeInfo* UiTypeRegistry::Find(const std::string& name) const {
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : &it->second;
}

void UiTypeRegistry::Unregister(const std::string& name) { m_types.erase(name); }

} // namespace engine

// The component types UI templates may name: for each, a factory, the fields a
// template may set (name -> setter taking the JSON value and a resolver for
// node paths) and the operations buttons and toggles may bind (name -> invoker
// with an optional argument). The built-in widgets are registered on first use;
// game components register themselves at start-up:
//
//   UiTypeRegistry::Register<UIDaySign>("UIDaySign")
//       .Field("ButtonGet", &UIDaySign::ButtonGet)        // Handle<Button>: a node path
//       .Operation("GetReward", &UIDaySign::GetReward);   // void GetReward(int)
#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UiArg.h"
#include "engine/ui/UiFieldReader.h"
#include "engine/ui/UiRefResolver.h"
#include "engine/ui/UiValue.h"

namespace engine {

// False: the value does not fit the field (the loader warns unless the resolver already did).
using UiFieldSetter = std::function<bool(Component&, const UiJson&, const UiRefResolver&)>;

struct UiOperation {
    UiArgKind arg = UiArgKind::None;
    std::function<void(Component&, const UiArg&)> invoke;
};

struct UiTypeInfo {
    std::string name;
    std::function<Component*(GameObject&)> create;
    // The object's first component of this type, or null.
    std::function<Component*(const GameObject&)> find;
    std::map<std::string, UiFieldSetter> fields;
    std::map<std::string, UiOperation> operations;
};

template <class T> class UiTypeBuilder;

class UiTypeRegistry {
public:
    static UiTypeRegistry& Instance();

    // Registers (or replaces) a type made with AddComponent<T>().
    template <class T> static UiTypeBuilder<T> Register(const std::string& name) { return Instance().Type<T>(name); }
    template <class T> UiTypeBuilder<T> Type(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        UiTypeInfo& info = Add(name);
        info.create = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
        info.find = [](const GameObject& o) -> Component* { return o.GetComponent<T>(); };
        return UiTypeBuilder<T>(info);
    }
    const UiTypeInfo* Find(const std::string& name) const;
    void Unregister(const std::string& name);

private:
    UiTypeRegistry();
    UiTypeInfo& Add(const std::string& name);

    std::map<std::string, UiTypeInfo> m_types;
};

namespace detail {
template <class A> constexpr UiArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return UiArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return UiArgKind::Int;
    else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return UiArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return UiArgKind::String;
    else static_assert(sizeof(A) == 0, "operations take no argument or one int, float, string or bool");
}
template <class A> std::decay_t<A> ArgAs(const UiArg& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return arg.Bool();
    else if constexpr (std::is_same_v<D, int>) return arg.Int();
    else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return static_cast<D>(arg.Float());
    else return arg.String();
}
} // namespace detail

template <class T> class UiTypeBuilder {
public:
    explicit UiTypeBuilder(UiTypeInfo& info) : m_info(info) {}

    UiTypeBuilder& Field(const std::string& name, std::function<bool(T&, const UiJson&, const UiRefResolver&)> set) {
        m_info.fields[name] = [set = std::move(set)](Component& c, const UiJson& v, const UiRefResolver& r) {
            return set(static_cast<T&>(c), v, r);
        };
        return *this;
    }
    // A data member read by UiFieldReader<V> (numbers, bools, strings, colours,
    // vectors, rects, textures, Handle<GameObject>, Handle<component>, enums as ints, vectors of these).
    template <class C, class V> UiTypeBuilder& Field(const std::string& name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return Field(name, [member](T& c, const UiJson& v, const UiRefResolver& r) {
            auto value = UiFieldReader<V>::Read(v, r);
            if (!value) return false;
            c.*member = std::move(*value);
            return true;
        });
    }

    template <class C, class R> UiTypeBuilder& Operation(const std::string& name, R (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        return Operation(name, UiArgKind::None, [method](T& c, const UiArg&) { (c.*method)(); });
    }
    template <class C, class R, class A> UiTypeBuilder& Operation(const std::string& name, R (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        return Operation(name, detail::ArgKindOf<A>(),
                         [method](T& c, const UiArg& a) { (c.*method)(detail::ArgAs<A>(a)); });
    }
    UiTypeBuilder& Operation(const std::string& name, UiArgKind arg, std::function<void(T&, const UiArg&)> invoke) {
        m_info.operations[name] = {arg, [invoke = std::move(invoke)](Component& c, const UiArg& a) {
                                       invoke(static_cast<T&>(c), a);
                                   }};
        return *this;
    }

private:
    UiTypeInfo& m_info;
};

} // namespace engine

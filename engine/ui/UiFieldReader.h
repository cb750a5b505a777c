// How a template value becomes a field of a given C++ type, for fields
// registered as data members (UiTypeRegistry.h). Nothing when it does not fit.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiRefResolver.h"
#include "engine/ui/UiValue.h"

namespace engine {

// Picks the conversion from the field's exact C++ type at compile time. is_same_v does not widen,
// so a long or unsigned member matches no branch and stops the build at the static_assert, whose
// condition depends on V so that it fires only when such a type is used.
template <class V, class Enable = void> struct UiFieldReader {
    static std::optional<V> Read(const UiJson& v, const UiRefResolver& r) {
        if constexpr (std::is_same_v<V, bool>) return UiValue::Bool(v);
        else if constexpr (std::is_same_v<V, int>) return UiValue::Int(v);
        else if constexpr (std::is_same_v<V, float>) return UiValue::Float(v);
        else if constexpr (std::is_same_v<V, double>) {
            auto f = UiValue::Float(v);
            return f ? std::optional<double>(*f) : std::nullopt;
        } else if constexpr (std::is_same_v<V, std::string>) return UiValue::String(v);
        else if constexpr (std::is_same_v<V, Color>) return UiValue::ColorValue(v);
        else if constexpr (std::is_same_v<V, Vector2>) return UiValue::Vector2Value(v);
        else if constexpr (std::is_same_v<V, Vector3>) return UiValue::Vector3Value(v);
        else if constexpr (std::is_same_v<V, engine::Rect>) return UiValue::RectValue(v);
        else if constexpr (std::is_same_v<V, std::shared_ptr<Texture>>) return r.TextureNamed(v);
        else if constexpr (std::is_enum_v<V>) {
            // Read as a number and cast to the enum, so 1 gives the enumerator with value 1;
            // fields written by name need a setter instead.
            auto i = UiValue::Int(v);
            return i ? std::optional<V>(static_cast<V>(*i)) : std::nullopt;
        } else static_assert(sizeof(V) == 0, "no template reader for this field type; register a setter lambda");
    }
};

template <> struct UiFieldReader<Handle<GameObject>> {
    static std::optional<Handle<GameObject>> Read(const UiJson& v, const UiRefResolver& r) { return r.Node(v); }
};

// C must be a complete type where the field is registered, since is_base_of_v cannot test a class
// that is only forward-declared.
template <class C> struct UiFieldReader<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::optional<Handle<C>> Read(const UiJson& v, const UiRefResolver& r) { return r.ComponentAt<C>(v); }
};

// Items go through the reader for E, so nested vectors and vectors of handles work too.
template <class E> struct UiFieldReader<std::vector<E>> {
    static std::optional<std::vector<E>> Read(const UiJson& v, const UiRefResolver& r) {
        if (!v.is_array()) return std::nullopt;
        std::vector<E> out;
        for (const auto& item : v) {
            auto e = UiFieldReader<E>::Read(item, r);
            // All or nothing: if the third of five items does not fit, the two already read are
            // dropped. An empty array gives an empty vector, which counts as a fit.
            if (!e) return std::nullopt;
            out.push_back(std::move(*e));
        }
        return out;
    }
};

} // namespace engine

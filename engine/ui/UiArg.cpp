/*
 * Reads a bound argument by type; a mismatch gives 0, an empty string or false instead of an
 * exception.
 */
#include "engine/ui/UiArg.h"

namespace engine {

// Kind() casts the variant's index, so UiArgKind must list its values in the variant's order.
const char* UiArgKindName(UiArgKind kind) {
    switch (kind) {
    case UiArgKind::None: return "no argument";
    case UiArgKind::Int: return "an int";
    case UiArgKind::Float: return "a float";
    case UiArgKind::String: return "a string";
    case UiArgKind::Bool: return "a bool";
    }
    return "an unknown argument";
}

int UiArg::Int() const {
    const int* v = std::get_if<int>(&value);
    return v ? *v : 0;
}

float UiArg::Float() const {
    if (const float* f = std::get_if<float>(&value)) return *f;
    // An int 3 reads as 3.0f, while Int() on a float gives 0.
    if (const int* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    return 0;
}

std::string UiArg::String() const {
    const std::string* v = std::get_if<std::string>(&value);
    return v ? *v : std::string{};
}

bool UiArg::Bool() const {
    const bool* v = std::get_if<bool>(&value);
    return v && *v;
}

} // namespace engine

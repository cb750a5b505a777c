// The argument a template binding passes to a component operation: nothing, or
// one fixed int, float, string or bool (or, for value-change events, the new value).
#pragma once

#include <string>
#include <variant>

namespace engine {

enum class UiArgKind { None, Int, Float, String, Bool };

const char* UiArgKindName(UiArgKind kind);

struct UiArg {
    std::variant<std::monostate, int, float, std::string, bool> value;

    UiArg() = default;
    UiArg(int v) : value(v) {}
    UiArg(float v) : value(v) {}
    UiArg(std::string v) : value(std::move(v)) {}
    UiArg(const char* v) : value(std::string(v)) {}
    UiArg(bool v) : value(v) {}

    UiArgKind Kind() const { return static_cast<UiArgKind>(value.index()); }
    // Each reads its own kind; Float also reads an int. Anything else gives the default.
    int Int() const;
    float Float() const;
    std::string String() const;
    bool Bool() const;
};

} // namespace engine

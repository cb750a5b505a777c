// Plain values as UI templates write them: numbers, bools, strings, colours
// ("#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1), vectors ([x, y] or
// [x, y, z]) and rectangles ([x, y, width, height]). Each reader gives nothing
// when the JSON has another shape; the template loader turns that into a warning.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

// Templates keep their key order: fields apply in the order they are written.
using UiJson = nlohmann::ordered_json;

class UiValue {
public:
    static std::optional<float> Float(const UiJson& v);
    // Whole numbers only (3.0 counts; 3.5 does not).
    static std::optional<int> Int(const UiJson& v);
    static std::optional<bool> Bool(const UiJson& v);
    static std::optional<std::string> String(const UiJson& v);
    static std::optional<Color> ColorValue(const UiJson& v);
    static std::optional<Vector2> Vector2Value(const UiJson& v);
    // [x, y] gives z = 0.
    static std::optional<Vector3> Vector3Value(const UiJson& v);
    static std::optional<engine::Rect> RectValue(const UiJson& v);
    // A short description of the JSON's kind for warnings ("a string", "an array").
    static std::string Describe(const UiJson& v);
};

} // namespace engine

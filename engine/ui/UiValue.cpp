/*
 * Converts JSON from UI templates into engine values, giving nullopt when the kind, length or
 * range does not fit. Number readers rely on FiniteNumber, while vectors, rectangles and array
 * colours go through Floats, so one bad element rejects the whole value. The readers keep no state
 * and log nothing; Describe supplies the wording for a caller's message.
 */
#include "engine/ui/UiValue.h"

#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool FiniteNumber(const UiJson& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Takes from minCount to N elements. The array starts zeroed, so absent trailing elements read as
// 0: [1, 2] with N = 3 and minCount = 2 gives {1, 2, 0}.
template <size_t N> std::optional<std::array<float, N>> Floats(const UiJson& v, size_t minCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > N) return std::nullopt;
    std::array<float, N> out{};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!FiniteNumber(v[i])) return std::nullopt;
        out[i] = v[i].get<float>();
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<float> UiValue::Float(const UiJson& v) {
    if (!FiniteNumber(v)) return std::nullopt;
    return v.get<float>();
}

std::optional<int> UiValue::Int(const UiJson& v) {
    if (!FiniteNumber(v)) return std::nullopt;
    double d = v.get<double>();
    // The range is tested while the value is still a double, because casting an out-of-range
    // double to int is undefined. 2147483648 is therefore refused rather than wrapped.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}

std::optional<bool> UiValue::Bool(const UiJson& v) {
    if (!v.is_boolean()) return std::nullopt;
    return v.get<bool>();
}

std::optional<std::string> UiValue::String(const UiJson& v) {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

std::optional<Color> UiValue::ColorValue(const UiJson& v) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Both lengths leave an even number of digits after the '#', so s[i + 1] in the loop stays
        // inside the string.
        if (s.size() != 7 && s.size() != 9) return std::nullopt;
        if (s[0] != '#') return std::nullopt;
        float parts[4] = {0, 0, 0, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Two hex digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about
            // 0.502.
            parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    auto f = Floats<4>(v, 3);
    if (!f) return std::nullopt;
    // The length decides the alpha, since Floats fills a missing fourth element with 0, which
    // would make [r, g, b] fully transparent.
    return Color{(*f)[0], (*f)[1], (*f)[2], v.size() == 4 ? (*f)[3] : 1.0f};
}

std::optional<Vector2> UiValue::Vector2Value(const UiJson& v) {
    auto f = Floats<2>(v, 2);
    if (!f) return std::nullopt;
    return Vector2{(*f)[0], (*f)[1]};
}

std::optional<Vector3> UiValue::Vector3Value(const UiJson& v) {
    auto f = Floats<3>(v, 2);
    if (!f) return std::nullopt;
    return Vector3{(*f)[0], (*f)[1], (*f)[2]};
}

std::optional<engine::Rect> UiValue::RectValue(const UiJson& v) {
    auto f = Floats<4>(v, 4);
    if (!f) return std::nullopt;
    return engine::Rect{(*f)[0], (*f)[1], (*f)[2], (*f)[3]};
}

std::string UiValue::Describe(const UiJson& v) {
    switch (v.type()) {
    case UiJson::value_t::null: return "null";
    case UiJson::value_t::boolean: return "a bool";
    case UiJson::value_t::string: return "a string";
    case UiJson::value_t::array: return "an array";
    case UiJson::value_t::object: return "an object";
    case UiJson::value_t::number_integer:
    case UiJson::value_t::number_unsigned:
    case UiJson::value_t::number_float: return "a number";
    default: return "an unsupported value";
    }
}

} // namespace engine

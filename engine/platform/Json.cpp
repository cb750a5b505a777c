/*
 * Turns the JSON library's exceptions into return values and log lines. One template parses and
 * one writes, each shared by the sorted and the key-ordered JSON types, so both behave alike on
 * bad input.
 */
#include "engine/platform/Json.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

template <class JsonType> std::optional<JsonType> Parse(std::string_view text, std::string_view source) {
    try {
        return JsonType::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        // error.what() quotes the text near the fault, so only the offset is logged.
        Log::Warning("Json: cannot parse ", source, " (error at byte ", error.byte, ")");
    } catch (const nlohmann::json::exception& error) {
        // Well-formed text can still fail, as the number 1e999 does by overflowing a double.
        // parse_error derives from exception, so its handler has to stay first.
        Log::Warning("Json: cannot parse ", source, " (error ", error.id, ")");
    }
    return std::nullopt;
}

template <class JsonType> std::string Dump(const JsonType& value, int indent) {
    try {
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception& error) {
        // Replace mode leaves nothing to throw for; this guards the promise regardless.
        Log::Error("Json: cannot write a value (error ", error.id, ")");
        // The result stays valid JSON even on this path.
        return "null";
    }
}

} // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source) {
    return Parse<nlohmann::json>(text, source);
}

std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, std::string_view source) {
    return Parse<nlohmann::ordered_json>(text, source);
}

std::string DumpJson(const nlohmann::json& value, int indent) { return Dump(value, indent); }

std::string DumpJson(const nlohmann::ordered_json& value, int indent) { return Dump(value, indent); }

} // namespace engine

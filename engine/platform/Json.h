// JSON reading and writing that never throws: bad text becomes nullopt with a
// warning, and text with broken UTF-8 is still written (bad bytes replaced).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// `source` names the text in the warning (a file name, "server answer"). The
// warning gives only the byte offset, never the text: it may hold secrets.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source = "JSON text");
// Keeps the key order of the text, for data whose order means something (UI trees).
std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text,
                                                       std::string_view source = "JSON text");

// indent < 0 writes one compact line. Invalid UTF-8 in strings becomes U+FFFD.
std::string DumpJson(const nlohmann::json& value, int indent = -1);
std::string DumpJson(const nlohmann::ordered_json& value, int indent = -1);

} // namespace engine

/*
 * Converts an equipment item to and from its JSON object, parses its kind and quality texts, and
 * ranks items against each other. Reading starts from a default item and passes each key through
 * one small reader, so a bad value costs that field and not the whole item. Writing and reading
 * name the same keys separately, and the two lists have to stay in step. An entry that is no
 * object still yields an item, with a negative ID, so that the positions of its neighbours hold.
 */
#include "game/equipment/Equip.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"
#include "game/equipment/EquipFixedProperty.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// A float written through its shortest decimal form, so 0.01f lands in the file
// as 0.01 rather than 0.009999999776482582.
Json FloatValue(float value) {
    // The last byte is held back for the terminator that strtod needs; the shortest form of a
    // float is far below 31 characters.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

// Reads one key into `field` when it is there with a fitting type; otherwise the
// field keeps its default, and a present but unfitting value is logged.
class FieldReader {
public:
    // Keeps a reference and a view, not copies, so the object and the text must outlive the
    // reader.
    FieldReader(const Json& object, std::string_view where) : m_object(object), m_where(where) {}

    void Read(const char* key, std::int32_t& field) const {
        const Json* value = Find(key);
        if (!value) return;
        constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
        constexpr auto highest = std::numeric_limits<std::int32_t>::max();
        bool fits = false;
        // This test has to come first, because the library counts unsigned numbers as integers
        // too. Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
        if (value->is_number_unsigned()) {
            fits = value->get<std::uint64_t>() <= static_cast<std::uint64_t>(highest);
        } else if (value->is_number_integer()) {
            const auto whole = value->get<std::int64_t>();
            fits = whole >= lowest && whole <= highest;
        } else if (value->is_number_float()) {
            // 5.0 is a whole number; 5.5 is not an id or a level.
            const double number = value->get<double>();
            // The range is checked before the cast below, since casting a double that does not fit
            // an int is undefined. NaN fails the comparison with its own floor, and infinity fails
            // the range.
            fits = std::floor(number) == number && number >= lowest && number <= highest;
        }
        if (fits) {
            // One conversion serves all three number forms; a double holds each 32-bit integer
            // exactly.
            field = static_cast<std::int32_t>(value->get<double>());
            return;
        }
        Unfitting(key, "a 32-bit integer");
    }
    void Read(const char* key, float& field) const {
        const Json* value = Find(key);
        if (!value) return;
        if (value->is_number()) {
            const double number = value->get<double>();
            // A number such as 1e39 is finite as a double but too large for a float, so it is
            // refused before narrowing.
            if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
                field = static_cast<float>(number);
                return;
            }
        }
        Unfitting(key, "a number");
    }
    void Read(const char* key, std::string& field) const {
        const Json* value = Find(key);
        if (!value) return;
        if (value->is_string()) {
            field = value->get<std::string>();
            return;
        }
        Unfitting(key, "a text");
    }
    void Read(const char* key, bool& field) const {
        const Json* value = Find(key);
        if (!value) return;
        // The numbers 0 and 1 and the text "true" are not booleans here, and leave the default in
        // place.
        if (value->is_boolean()) {
            field = value->get<bool>();
            return;
        }
        Unfitting(key, "true or false");
    }

private:
    // Null means the key is absent, which the callers pass over silently; a present value of the
    // wrong type goes on to Unfitting. The pointer leads into the object itself.
    const Json* Find(const char* key) const {
        auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }
    void Unfitting(const char* key, const char* wanted) const {
        engine::Log::Warning("Equip: ", m_where, " \"", key, "\" is not ", wanted, "; kept the default");
    }

    const Json& m_object;
    std::string_view m_where;
};

// Quality outweighs level as long as levels stay in range: Common at level 29 scores 2929, Rare at
// level 0 scores 3900. The sum is 64-bit, so an extreme Level from the file cannot overflow it.
std::int64_t Score(const Equip& e) {
    const auto quality = ParseEquipLevelType(e.m_EquipLevelType).value_or(EquipLevelType::Common);
    return static_cast<std::int64_t>(e.Level) + 100 * static_cast<std::int64_t>(quality);
}

} // namespace

// Logs on each call for an unknown kind, so code that runs often may prefer ParseEquipType
// directly.
std::optional<EquipType> Equip::GetEquipType() const {
    auto type = ParseEquipType(m_EquipType);
    if (!type) engine::Log::Error("Equip ", ID, ": unknown kind \"", m_EquipType, "\"");
    return type;
}

std::optional<EquipLevelType> Equip::GetEquipLevelType() const {
    auto type = ParseEquipLevelType(m_EquipLevelType);
    if (!type) engine::Log::Error("Equip ", ID, ": unknown quality \"", m_EquipLevelType, "\"");
    return type;
}

// The higher score gives -1, which puts the best items first in an ascending sort. A result of 0
// means equal scores, not equal items: IDs and kinds are not compared.
int Equip::CompareTo(const Equip& other) const {
    const std::int64_t mine = Score(*this), theirs = Score(other);
    if (mine > theirs) return -1;
    if (mine < theirs) return 1;
    return 0;
}

Equip Equip::Project() const { return *this; }

nlohmann::ordered_json Equip::ToJson() const {
    // An ordered object keeps insertion order, so the order of these assignments is the order in
    // the file.
    Json j = Json::object();
    j["ID"] = ID;
    j["m_EquipType"] = m_EquipType;
    j["Name"] = Name;
    j["Identify"] = Identify;
    j["sprite_Path"] = sprite_Path;
    j["prefeb_Path"] = prefeb_Path;
    j["Level"] = Level;
    j["m_EquipLevelType"] = m_EquipLevelType;
    j["SpeedMain"] = FloatValue(SpeedMain);
    j["SpeedMax"] = FloatValue(SpeedMax);
    j["Agility"] = FloatValue(Agility);
    j["Resistance"] = FloatValue(Resistance);
    j["Invincible"] = Invincible;
    j["Excited"] = Excited;
    return j;
}

Equip Equip::FromJson(const nlohmann::ordered_json& json, std::string_view where) {
    if (!json.is_object()) {
        // Keeps its place in the file (writes address items by position) but holds
        // no item: read it as a deleted slot, which the next addition reuses.
        engine::Log::Warning("Equip: ", where, " is not an item object; read as an empty slot");
        Equip placeholder = EquipFixedProperty::MotorcycleBody(0);
        // The factory leaves ID at 0, which would count as a live item, so the deleted mark has to
        // be set afterwards.
        placeholder.ID = -1;
        return placeholder;
    }
    Equip e;
    const FieldReader read(json, where);
    read.Read("ID", e.ID);
    read.Read("m_EquipType", e.m_EquipType);
    read.Read("Name", e.Name);
    read.Read("Identify", e.Identify);
    read.Read("sprite_Path", e.sprite_Path);
    read.Read("prefeb_Path", e.prefeb_Path);
    read.Read("Level", e.Level);
    read.Read("m_EquipLevelType", e.m_EquipLevelType);
    read.Read("SpeedMain", e.SpeedMain);
    read.Read("SpeedMax", e.SpeedMax);
    read.Read("Agility", e.Agility);
    read.Read("Resistance", e.Resistance);
    read.Read("Invincible", e.Invincible);
    read.Read("Excited", e.Excited);
    return e;
}

} // namespace game

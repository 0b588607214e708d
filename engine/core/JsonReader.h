#pragma once
// Typed fields of one data file's JSON: every loader reads through it, so every fault is thrown the
// same way and reads "<file>: <json path>: <rule>".

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// The first fault found in a data file. The path is empty for a fault of the whole file; the file is
// empty while a reader that does not know it is at work, and whoever opened the file adds it.
struct JsonFault : std::runtime_error {
    JsonFault(std::string file, std::string path, std::string rule);
    std::string file;
    std::string path;
    std::string rule;
};

// Paths as the loaders write them: "units[3].damage".
std::string JsonJoin(const std::string& path, std::string_view key);
std::string JsonIndex(const std::string& path, std::size_t index);
// A string as JSON writes it, quotes and escapes included.
std::string JsonQuote(std::string_view text);
// A value as a fault shows it: "the string \"abc\"", "2.5", "an object".
std::string JsonDescribe(const nlohmann::json& value);

// Field access within one file. Numbers beyond `numberLimit` (by default a float's range) are out of
// range; a loader whose values are multiplied in play passes a smaller one.
class JsonReader {
public:
    using Json = nlohmann::json;

    explicit JsonReader(std::string file, double numberLimit = std::numeric_limits<float>::max());

    const std::string& File() const { return _file; }

    [[noreturn]] void Fail(const std::string& path, const std::string& rule) const;

    bool Has(const Json& object, const char* key) const { return object.contains(key); }
    const Json& Field(const Json& object, const std::string& path, const char* key) const;

    const Json& Object(const Json& value, const std::string& path) const;
    // An object whose every member is one of `allowed`: a misspelt field is a fault, not a default.
    const Json& Object(const Json& value, const std::string& path,
                       std::initializer_list<const char*> allowed) const;
    const Json& Array(const Json& value, const std::string& path) const;
    const Json& Array(const Json& object, const std::string& path, const char* key) const;

    float Float(const Json& value, const std::string& path) const;
    float Float(const Json& object, const std::string& path, const char* key) const;
    float FloatOr(const Json& object, const std::string& path, const char* key, float fallback) const;
    int Int(const Json& object, const std::string& path, const char* key) const;
    bool Bool(const Json& value, const std::string& path) const;
    bool Bool(const Json& object, const std::string& path, const char* key) const;
    bool BoolOr(const Json& object, const std::string& path, const char* key, bool fallback) const;
    // A non-empty string.
    std::string String(const Json& value, const std::string& path) const;
    std::string String(const Json& object, const std::string& path, const char* key) const;
    // A required field that holds a name or null.
    std::optional<std::string> NameOrNull(const Json& object, const std::string& path, const char* key) const;
    // An optional field that may be absent, null or a name.
    std::optional<std::string> OptionalName(const Json& object, const std::string& path,
                                            const char* key) const;
    // Exactly `count` numbers.
    std::vector<float> Floats(const Json& value, const std::string& path, std::size_t count) const;
    // [x, y], [x, y, z], [x, y, z, w].
    glm::vec2 Vec2(const Json& value, const std::string& path) const;
    glm::vec2 Vec2(const Json& object, const std::string& path, const char* key) const;
    glm::vec4 Vec4(const Json& value, const std::string& path) const;
    glm::vec4 Vec4(const Json& object, const std::string& path, const char* key) const;
    glm::vec3 Vec3(const Json& value, const std::string& path) const;
    glm::vec3 Vec3(const Json& object, const std::string& path, const char* key) const;
    // "#RRGGBB", each channel from 0 to 1.
    glm::vec3 Color(const Json& value, const std::string& path) const;
    glm::vec3 Color(const Json& object, const std::string& path, const char* key) const;

    // A string field that must be one of the names, in the order of the enum's values.
    template <typename Enum, std::size_t N>
    Enum EnumField(const Json& object, const std::string& path, const char* key,
                   const std::pair<const char*, Enum> (&names)[N]) const {
        const Json& value = Field(object, path, key);
        std::string allowed;
        for (const auto& [name, enumValue] : names) {
            if (value.is_string() && value.get<std::string>() == name) {
                return enumValue;
            }
            allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        }
        Fail(JsonJoin(path, key), JsonDescribe(value) + " is not one of " + allowed);
    }

private:
    std::string _file;
    double _numberLimit;
};

}  // namespace engine

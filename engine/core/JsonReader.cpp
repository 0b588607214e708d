/*
 * Turns parsed JSON into checked C++ values and throws a JsonFault at the first value that breaks
 * a rule. Many getters come in two forms: one checks a value already in hand, the other finds a
 * key through Field, extends the path with JsonJoin and passes both to the first. The path serves
 * only the messages, so callers must pass the one that belongs to the value. Json references
 * handed back point into the caller's document, which must outlive them.
 */
#include "engine/core/JsonReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

// An empty part is dropped together with its separator: "a.json", "units[3].damage" and "missing
// field" give "a.json: units[3].damage: missing field", while an empty path gives "a.json: missing
// field".
std::string Message(const std::string& file, const std::string& path, const std::string& rule) {
    return (file.empty() ? std::string() : file + ": ") + (path.empty() ? std::string() : path + ": ") + rule;
}

}  // namespace

// The base class is initialised before the members, so the message is built while the three
// parameters still hold their text; the moves come after.
JsonFault::JsonFault(std::string faultFile, std::string faultPath, std::string faultRule)
    : std::runtime_error(Message(faultFile, faultPath, faultRule)),
      file(std::move(faultFile)),
      path(std::move(faultPath)),
      rule(std::move(faultRule)) {}

// At the root the key stands alone, so the result is "units" and not ".units".
std::string JsonJoin(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string JsonIndex(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string JsonQuote(std::string_view text) {
    return nlohmann::json(std::string(text)).dump();
}

std::string JsonDescribe(const nlohmann::json& value) {
    if (value.is_string()) {
        return "the string " + JsonQuote(value.get<std::string>());
    }
    if (value.is_number_float()) {
        // Default stream formatting keeps the number short in a message: 2.50 reads as 2.5. Whole
        // numbers take the dump branch below and keep all their digits.
        std::ostringstream out;
        out << value.get<double>();
        return out.str();
    }
    if (value.is_number()) {
        return value.dump();
    }
    return std::string(value.is_boolean()  ? "a boolean"
                       : value.is_null()   ? "null"
                       : value.is_object() ? "an object"
                                           : "an array");
}

JsonReader::JsonReader(std::string file, double numberLimit)
    : _file(std::move(file)), _numberLimit(numberLimit) {}

void JsonReader::Fail(const std::string& path, const std::string& rule) const {
    throw JsonFault(_file, path, rule);
}

const JsonReader::Json& JsonReader::Field(const Json& object, const std::string& path,
                                          const char* key) const {
    // On a value that is not an object, find returns end, so that case is also reported as a
    // missing field. Call Object first where the message should name the wrong type.
    auto it = object.find(key);
    if (it == object.end()) {
        Fail(JsonJoin(path, key), "missing field");
    }
    return *it;
}

const JsonReader::Json& JsonReader::Object(const Json& value, const std::string& path) const {
    if (!value.is_object()) {
        Fail(path, "expected an object, found " + JsonDescribe(value));
    }
    return value;
}

const JsonReader::Json& JsonReader::Object(const Json& value, const std::string& path,
                                           std::initializer_list<const char*> allowed) const {
    // Checked before the loop because items() also walks arrays, whose indices would then be
    // reported as unknown fields.
    Object(value, path);
    for (const auto& item : value.items()) {
        // Compares the text of the keys and stops at the first stranger. Absent fields are not
        // noticed here; Field reports them when they are read.
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&](const char* key) { return item.key() == key; })) {
            Fail(JsonJoin(path, item.key()), "unknown field");
        }
    }
    return value;
}

const JsonReader::Json& JsonReader::Array(const Json& value, const std::string& path) const {
    if (!value.is_array()) {
        Fail(path, "expected an array, found " + JsonDescribe(value));
    }
    return value;
}

const JsonReader::Json& JsonReader::Array(const Json& object, const std::string& path,
                                          const char* key) const {
    return Array(Field(object, path, key), JsonJoin(path, key));
}

float JsonReader::Float(const Json& value, const std::string& path) const {
    if (!value.is_number()) {
        Fail(path, "expected a number, found " + JsonDescribe(value));
    }
    // Integers are widened as well, so one limit covers both kinds of number. With a limit of
    // 1000, both 1000 and -1000 pass and 1000.5 fails.
    double number = value.get<double>();
    // Beyond the limit a float would turn into infinity on the way in, or overflow in play.
    if (!std::isfinite(number) || std::abs(number) > _numberLimit) {
        Fail(path, JsonDescribe(value) + " is out of range");
    }
    return static_cast<float>(number);
}

float JsonReader::Float(const Json& object, const std::string& path, const char* key) const {
    return Float(Field(object, path, key), JsonJoin(path, key));
}

float JsonReader::FloatOr(const Json& object, const std::string& path, const char* key,
                          float fallback) const {
    // The fallback covers an absent key only. A field that is present but null or of another type
    // is still a fault.
    return Has(object, key) ? Float(object, path, key) : fallback;
}

int JsonReader::Int(const Json& object, const std::string& path, const char* key) const {
    const Json& value = Field(object, path, key);
    std::string at = JsonJoin(path, key);
    if (value.is_number_float()) {
        double number = value.get<double>();
        // A number written with a fraction part is accepted when that part is zero: 3.0 gives 3,
        // 2.5 is refused.
        if (number != std::floor(number)) {
            Fail(at, "expected a whole number, found " + JsonDescribe(value));
        }
    } else if (!value.is_number()) {
        Fail(at, "expected a whole number, found " + JsonDescribe(value));
    }
    double number = value.get<double>();
    // Must come before the cast, since converting a double outside int's range is undefined. A
    // double holds both bounds exactly, so 2147483647 passes and 2147483648 fails.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        Fail(at, JsonDescribe(value) + " is out of range");
    }
    return static_cast<int>(number);
}

bool JsonReader::Bool(const Json& value, const std::string& path) const {
    // There is no conversion from other types: 0, 1 and the string "true" are all refused.
    if (!value.is_boolean()) {
        Fail(path, "expected true or false, found " + JsonDescribe(value));
    }
    return value.get<bool>();
}

bool JsonReader::Bool(const Json& object, const std::string& path, const char* key) const {
    return Bool(Field(object, path, key), JsonJoin(path, key));
}

bool JsonReader::BoolOr(const Json& object, const std::string& path, const char* key, bool fallback) const {
    // As in FloatOr, the fallback stands in for an absent key and not for a wrong value.
    return Has(object, key) ? Bool(object, path, key) : fallback;
}

std::string JsonReader::String(const Json& value, const std::string& path) const {
    if (!value.is_string()) {
        Fail(path, "expected a string, found " + JsonDescribe(value));
    }
    std::string text = value.get<std::string>();
    // Refused here so that callers need not test for an empty name; the optional getters below
    // inherit the rule.
    if (text.empty()) {
        Fail(path, "must not be empty");
    }
    return text;
}

std::string JsonReader::String(const Json& object, const std::string& path, const char* key) const {
    return String(Field(object, path, key), JsonJoin(path, key));
}

// Field throws when the key is absent, so leaving it out differs from writing null: null gives
// nullopt, a missing key or an empty string is a fault.
std::optional<std::string> JsonReader::NameOrNull(const Json& object, const std::string& path,
                                                  const char* key) const {
    if (Field(object, path, key).is_null()) {
        return std::nullopt;
    }
    return String(object, path, key);
}

std::optional<std::string> JsonReader::OptionalName(const Json& object, const std::string& path,
                                                    const char* key) const {
    // The contains test has to come first, because operator[] on a const object requires the key
    // to exist. An absent key and null both give nullopt, but an empty string still fails in
    // String.
    if (!object.contains(key) || object[key].is_null()) {
        return std::nullopt;
    }
    return String(object, path, key);
}

std::vector<float> JsonReader::Floats(const Json& value, const std::string& path, std::size_t count) const {
    // The array test is needed beside the size, since an object with two members also has size 2.
    // The elements are checked one by one below, so a bad second entry is reported at "path[1]".
    if (!value.is_array() || value.size() != count) {
        Fail(path, "expected " + std::to_string(count) + " numbers, found " +
                       (value.is_array() ? std::to_string(value.size()) : JsonDescribe(value)));
    }
    std::vector<float> numbers;
    numbers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        numbers.push_back(Float(value[i], JsonIndex(path, i)));
    }
    return numbers;
}

glm::vec2 JsonReader::Vec2(const Json& value, const std::string& path) const {
    // Floats returns exactly the count asked for or throws, so the indexing below stays in bounds.
    const std::vector<float> v = Floats(value, path, 2);
    return {v[0], v[1]};
}

glm::vec2 JsonReader::Vec2(const Json& object, const std::string& path, const char* key) const {
    return Vec2(Field(object, path, key), JsonJoin(path, key));
}

glm::vec4 JsonReader::Vec4(const Json& value, const std::string& path) const {
    const std::vector<float> v = Floats(value, path, 4);
    return {v[0], v[1], v[2], v[3]};
}

glm::vec4 JsonReader::Vec4(const Json& object, const std::string& path, const char* key) const {
    return Vec4(Field(object, path, key), JsonJoin(path, key));
}

glm::vec3 JsonReader::Vec3(const Json& value, const std::string& path) const {
    if (!value.is_array() || value.size() != 3) {
        Fail(path, "expected [x, y, z], found " +
                       (value.is_array() ? std::to_string(value.size()) + " numbers" : JsonDescribe(value)));
    }
    // Braces evaluate from left to right, so when several components are wrong the fault names the
    // lowest index.
    return {Float(value[0], JsonIndex(path, 0)), Float(value[1], JsonIndex(path, 1)),
            Float(value[2], JsonIndex(path, 2))};
}

glm::vec3 JsonReader::Vec3(const Json& object, const std::string& path, const char* key) const {
    return Vec3(Field(object, path, key), JsonJoin(path, key));
}

glm::vec3 JsonReader::Color(const Json& value, const std::string& path) const {
    if (!value.is_string()) {
        Fail(path, "expected a colour \"#RRGGBB\", found " + JsonDescribe(value));
    }
    std::string text = value.get<std::string>();
    // The length is tested first, so the later tests can index freely. Digits of either case pass,
    // and the cast to unsigned char is there because isxdigit is undefined for negative values.
    bool ok = text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
                  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
              });
    if (!ok) {
        Fail(path, JsonQuote(text) + " is not a colour \"#RRGGBB\"");
    }
    // Reads two hex digits starting at the given position; the check above guarantees that stoi
    // can parse them. "#FF8000" gives FF = 255 or 1.0, 80 = 128 or about 0.502, and 00 = 0.
    auto channel = [&](int at) {
        return static_cast<float>(std::stoi(text.substr(static_cast<std::size_t>(at), 2), nullptr, 16)) /
               255.0f;
    };
    return {channel(1), channel(3), channel(5)};
}

glm::vec3 JsonReader::Color(const Json& object, const std::string& path, const char* key) const {
    return Color(Field(object, path, key), JsonJoin(path, key));
}

}  // namespace engine

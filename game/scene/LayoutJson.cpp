/*
 * Reads typed values out of parsed JSON and throws at the first one that breaks its rule. The
 * helpers build on each other: a member is fetched by Field, converted and checked by Number, and
 * the stricter readers add their own test to the result. The path grows by a key or an index on
 * the way down, so a fault names the exact value.
 */
#include "game/scene/LayoutJson.h"

#include <cmath>
#include <limits>

namespace game::layout_json {

LayoutFault::LayoutFault(std::string faultPath, std::string faultRule)
    : engine::JsonFault({}, std::move(faultPath), std::move(faultRule)) {}

// The result refers into the object, so it is valid only as long as the object is.
const json& Field(const json& object, const std::string& path, const char* key) {
    if (!object.is_object()) {
        throw LayoutFault(path, "expected an object");
    }
    auto it = object.find(key);
    if (it == object.end()) {
        throw LayoutFault(path + "/" + key, "missing");
    }
    return *it;
}

float Number(const json& value, const std::string& path) {
    // The type test comes first because reading a string or an object as a double would throw the
    // library's own exception, without the path.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        throw LayoutFault(path, "expected a number");
    }
    // Beyond a float the value would turn into infinity on the way in.
    if (std::fabs(value.get<double>()) > std::numeric_limits<float>::max()) {
        // 1e39 gets here: it is finite as a double but above the float limit of about 3.4e38.
        throw LayoutFault(path, "out of range");
    }
    return static_cast<float>(value.get<double>());
}

float Number(const json& object, const std::string& path, const char* key) {
    return Number(Field(object, path, key), path + "/" + key);
}

float Positive(const json& object, const std::string& path, const char* key) {
    const float value = Number(object, path, key);
    // Tests the converted float, so 1e-60, which becomes zero, is refused too.
    if (!(value > 0.0f)) {
        throw LayoutFault(path + "/" + key, "must be positive");
    }
    return value;
}

float NotNegative(const json& object, const std::string& path, const char* key) {
    const float value = Number(object, path, key);
    if (value < 0.0f) {
        throw LayoutFault(path + "/" + key, "must not be negative");
    }
    return value;
}

std::vector<float> Numbers(const json& value, const std::string& path, std::size_t count) {
    // An array that is too long is refused as well, so callers can index the result up to count
    // without checking.
    if (!value.is_array() || value.size() != count) {
        throw LayoutFault(path, "expected " + std::to_string(count) + " numbers");
    }
    std::vector<float> numbers;
    numbers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        numbers.push_back(Number(value[i], path + "/" + std::to_string(i)));
    }
    return numbers;
}

std::vector<float> Numbers(const json& object, const std::string& path, const char* key, std::size_t count) {
    return Numbers(Field(object, path, key), path + "/" + key, count);
}

glm::vec2 Vector2(const json& object, const std::string& path, const char* key) {
    const std::vector<float> v = Numbers(object, path, key, 2);
    return {v[0], v[1]};
}

glm::vec3 Vector3(const json& object, const std::string& path, const char* key) {
    const std::vector<float> v = Numbers(object, path, key, 3);
    return {v[0], v[1], v[2]};
}

glm::vec2 Size2(const json& object, const std::string& path, const char* key) {
    const glm::vec2 size = Vector2(object, path, key);
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        throw LayoutFault(path + "/" + key, "sizes must be positive");
    }
    return size;
}

std::string String(const json& value, const std::string& path) {
    if (!value.is_string() || value.get<std::string>().empty()) {
        throw LayoutFault(path, "expected a non-empty string");
    }
    return value.get<std::string>();
}

}  // namespace game::layout_json

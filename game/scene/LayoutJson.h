#pragma once
// Reading the scene files' JSON: typed fields that throw a LayoutFault naming the JSON path on the
// first thing that is wrong. It is the engine's JsonFault, so the scene files fail the way every data
// file does; the loader that opened the file puts its name in front.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/math/Math.h"

namespace game::layout_json {

using nlohmann::json;

// A fault at a JSON path ("/camera/fieldOfView"); what() reads "<path>: <rule>".
struct LayoutFault : engine::JsonFault {
    LayoutFault(std::string path, std::string rule);
};

// The member `key` of an object at `path`.
const json& Field(const json& object, const std::string& path, const char* key);
// A finite number.
float Number(const json& value, const std::string& path);
float Number(const json& object, const std::string& path, const char* key);
float Positive(const json& object, const std::string& path, const char* key);
float NotNegative(const json& object, const std::string& path, const char* key);
// Exactly `count` numbers.
std::vector<float> Numbers(const json& value, const std::string& path, std::size_t count);
std::vector<float> Numbers(const json& object, const std::string& path, const char* key, std::size_t count);
glm::vec2 Vector2(const json& object, const std::string& path, const char* key);
glm::vec3 Vector3(const json& object, const std::string& path, const char* key);
// Two numbers, both above zero.
glm::vec2 Size2(const json& object, const std::string& path, const char* key);
// A non-empty string.
std::string String(const json& value, const std::string& path);

}  // namespace game::layout_json

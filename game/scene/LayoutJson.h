#pragma once
// Reading the scene files' JSON through the one JSON reader: typed fields that throw its JsonFault
// naming the JSON path ("camera.fieldOfView", "particles[2].name") on the first thing that is wrong,
// and objects that refuse a key nothing reads. The loader that opened the file puts its name in front.

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"

namespace game::layout_json {

using nlohmann::json;
using LayoutFault = engine::JsonFault;

[[noreturn]] void Fail(const std::string& path, const std::string& rule);

// Paths as every loader writes them.
std::string Join(const std::string& path, const char* key);
std::string Index(const std::string& path, std::size_t index);

// An object whose keys are all among `allowed` (a "comment" is always allowed): a misspelt key is a
// fault, not a default. Returns the object.
const json& Keys(const json& object, const std::string& path, std::initializer_list<const char*> allowed);

// An object.
const json& Object(const json& value, const std::string& path);
// The member `key` of an object at `path`.
const json& Field(const json& object, const std::string& path, const char* key);
// A finite number.
float Number(const json& value, const std::string& path);
float Number(const json& object, const std::string& path, const char* key);
float Positive(const json& object, const std::string& path, const char* key);
float NotNegative(const json& object, const std::string& path, const char* key);
// A whole number from `minimum` to `maximum`.
int Integer(const json& object, const std::string& path, const char* key, int minimum, int maximum);
bool Bool(const json& object, const std::string& path, const char* key);
// Exactly `count` numbers.
std::vector<float> Numbers(const json& value, const std::string& path, std::size_t count);
std::vector<float> Numbers(const json& object, const std::string& path, const char* key, std::size_t count);
glm::vec2 Vector2(const json& object, const std::string& path, const char* key);
glm::vec3 Vector3(const json& value, const std::string& path);
glm::vec3 Vector3(const json& object, const std::string& path, const char* key);
// Two or three numbers, all above zero.
glm::vec2 Size2(const json& object, const std::string& path, const char* key);
glm::vec3 Size3(const json& object, const std::string& path, const char* key);
// [r, g, b, a], each from 0 to 1.
glm::vec4 Color(const json& object, const std::string& path, const char* key);
// A non-empty string.
std::string String(const json& value, const std::string& path);
std::string String(const json& object, const std::string& path, const char* key);
// An array of non-empty strings.
std::vector<std::string> Strings(const json& object, const std::string& path, const char* key);
// An array (`least` elements at the least).
const json& Array(const json& object, const std::string& path, const char* key, std::size_t least = 0);

// The smallest canvas of each shape, in canvas units: the canvas never shrinks below the reference in
// either direction, and it is wider than tall exactly when the screen is. A rect anchored within 0..1
// that fits these fits every larger canvas of the same shape, since a longer side only moves it away
// from the edges it is anchored to.
inline constexpr glm::vec2 TallCanvas = engine::Canvas::ReferenceResolution;
inline constexpr glm::vec2 WideCanvas{engine::Canvas::ReferenceResolution.y,
                                      engine::Canvas::ReferenceResolution.y};
// On a canvas that keeps its scale when the screen turns (Canvas::SetUpright) a wide screen gives at
// least the reference turned on its side.
inline constexpr glm::vec2 UprightWideCanvas{engine::Canvas::ReferenceResolution.y,
                                             engine::Canvas::ReferenceResolution.x};

// Empty when a rect anchored and pivoted at `anchor`, placed at `position` from it, lies wholly inside a
// parent of that size; else where it stands ("x -100..90, y 0..190 of 0..1080, 0..1920").
std::string Outside(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 parent);

}  // namespace game::layout_json

/*
 * Puts the scene files' own rules, such as ranges, allowed keys and minimum lengths, on top of the
 * engine's JSON reader. The overloads that take a key fetch the member through Field, extend the
 * path with Join and pass both on, so a fault names the member and not just its parent. Range
 * checks run on the value the reader has already converted, and those that fail end in Fail. As
 * Fail does not return, code after a check can rely on the value.
 */
#include "game/scene/LayoutJson.h"

#include <algorithm>
#include <sstream>

namespace game::layout_json {

namespace {

// The file's name is added by whoever opened it.
const engine::JsonReader& Reader() {
    // Built on the first call and then shared by all the functions here.
    static const engine::JsonReader reader{std::string()};
    return reader;
}

}  // namespace

// The header declares this [[noreturn]], so the reader's Fail has to throw; coming back from here
// would be undefined behaviour.
void Fail(const std::string& path, const std::string& rule) {
    Reader().Fail(path, rule);
}

std::string Join(const std::string& path, const char* key) {
    return engine::JsonJoin(path, key);
}

std::string Index(const std::string& path, std::size_t index) {
    return engine::JsonIndex(path, index);
}

const json& Keys(const json& object, const std::string& path, std::initializer_list<const char*> allowed) {
    // Must come before the loop: items() also walks arrays, using their indices as keys, and a
    // list would then be reported as an object with the unknown field "0".
    Reader().Object(object, path);
    for (const auto& item : object.items()) {
        // Compares the text of the keys, not pointers. The value of a "comment" is not looked at,
        // and a listed key that is absent goes unnoticed here; that is left to the read of that
        // key.
        if (item.key() != "comment" && std::none_of(allowed.begin(), allowed.end(),
                                                    [&](const char* key) { return item.key() == key; })) {
            Fail(Join(path, item.key().c_str()), "unknown field");
        }
    }
    return object;
}

const json& Object(const json& value, const std::string& path) {
    return Reader().Object(value, path);
}

const json& Field(const json& object, const std::string& path, const char* key) {
    // Checked before the lookup so that a parent of the wrong type is reported at its own path,
    // not at the member's.
    Reader().Object(object, path);
    return Reader().Field(object, path, key);
}

float Number(const json& value, const std::string& path) {
    return Reader().Float(value, path);
}

float Number(const json& object, const std::string& path, const char* key) {
    return Number(Field(object, path, key), Join(path, key));
}

float Positive(const json& object, const std::string& path, const char* key) {
    const float value = Number(object, path, key);
    // Written as a negation so that NaN, which fails every comparison, would be refused along with
    // 0 and negative numbers.
    if (!(value > 0.0f)) {
        Fail(Join(path, key), "must be above 0");
    }
    return value;
}

float NotNegative(const json& object, const std::string& path, const char* key) {
    const float value = Number(object, path, key);
    if (value < 0.0f) {
        Fail(Join(path, key), "must not be negative");
    }
    return value;
}

int Integer(const json& object, const std::string& path, const char* key, int minimum, int maximum) {
    // Called for its checks alone, its result being dropped: the reader's Int takes the object and
    // the key and looks the member up itself.
    Field(object, path, key);
    const int value = Reader().Int(object, path, key);
    // Both bounds are allowed values. With a range of 1 to 10, a 0 gives "must be from 1 to 10".
    if (value < minimum || value > maximum) {
        Fail(Join(path, key), "must be from " + std::to_string(minimum) + " to " + std::to_string(maximum));
    }
    return value;
}

bool Bool(const json& object, const std::string& path, const char* key) {
    return Reader().Bool(Field(object, path, key), Join(path, key));
}

std::vector<float> Numbers(const json& value, const std::string& path, std::size_t count) {
    return Reader().Floats(value, path, count);
}

std::vector<float> Numbers(const json& object, const std::string& path, const char* key, std::size_t count) {
    return Numbers(Field(object, path, key), Join(path, key), count);
}

glm::vec2 Vector2(const json& object, const std::string& path, const char* key) {
    return Reader().Vec2(Field(object, path, key), Join(path, key));
}

glm::vec3 Vector3(const json& value, const std::string& path) {
    return Reader().Vec3(value, path);
}

glm::vec3 Vector3(const json& object, const std::string& path, const char* key) {
    return Vector3(Field(object, path, key), Join(path, key));
}

glm::vec2 Size2(const json& object, const std::string& path, const char* key) {
    const glm::vec2 size = Vector2(object, path, key);
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        Fail(Join(path, key), "sizes must be above 0");
    }
    return size;
}

glm::vec3 Size3(const json& object, const std::string& path, const char* key) {
    const glm::vec3 size = Vector3(object, path, key);
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        Fail(Join(path, key), "sizes must be above 0");
    }
    return size;
}

glm::vec4 Color(const json& object, const std::string& path, const char* key) {
    const std::string at = Join(path, key);
    const glm::vec4 color = Reader().Vec4(Field(object, path, key), at);
    for (int i = 0; i < 4; ++i) {
        // The fault points at the single channel: [1, 0.5, 1.2, 1] under "toggleOnColor" is
        // reported at "toggleOnColor[2]".
        if (color[i] < 0.0f || color[i] > 1.0f) {
            Fail(Index(at, static_cast<std::size_t>(i)), "colour channels go from 0 to 1");
        }
    }
    return color;
}

std::string String(const json& value, const std::string& path) {
    return Reader().String(value, path);
}

std::string String(const json& object, const std::string& path, const char* key) {
    return String(Field(object, path, key), Join(path, key));
}

std::vector<std::string> Strings(const json& object, const std::string& path, const char* key) {
    // No minimum is passed, so an empty array is accepted and gives an empty list.
    const json& list = Array(object, path, key);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        names.push_back(String(list[i], Index(Join(path, key), i)));
    }
    return names;
}

const json& Array(const json& object, const std::string& path, const char* key, std::size_t least) {
    // The result refers into the caller's JSON, which must outlive it.
    const json& list = Reader().Array(Field(object, path, key), Join(path, key));
    if (list.size() < least) {
        Fail(Join(path, key), "expected at least " + std::to_string(least) +
                                  (least == 1 ? " element" : " elements") + ", found " +
                                  std::to_string(list.size()));
    }
    return list;
}

std::string Outside(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 parent) {
    // The anchor serves as pivot too, so it is applied once to the parent and once to the rect.
    // Anchor (0.5, 0.5), position (0, 0) and size 800 x 700 in a 1080 x 1920 parent give lower
    // (140, 610) and upper (940, 1310), which is inside.
    const glm::vec2 lower = anchor * parent + position - anchor * size;
    const glm::vec2 upper = lower + size;
    // Touching an edge still counts as inside.
    if (lower.x >= 0.0f && lower.y >= 0.0f && upper.x <= parent.x && upper.y <= parent.y) {
        return {};
    }
    // The stream prints six significant digits by default, so a tiny overhang such as 1080.001
    // shows as 1080.
    std::ostringstream where;
    where << "x " << lower.x << ".." << upper.x << ", y " << lower.y << ".." << upper.y << " of 0.."
          << parent.x << ", 0.." << parent.y;
    return where.str();
}

}  // namespace game::layout_json

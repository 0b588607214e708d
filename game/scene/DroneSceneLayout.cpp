/*
 * Reads the drone's block of the scene file into a DroneSceneLayout and refuses values the scene
 * can't use. Small readers take a vector, a list of points, a name, a UI element or a rocket, and
 * throw a fault with the JSON path of the bad value. ReadDroneSceneLayout calls them in a fixed
 * order, which decides the fault reported when several values are broken, and turns the exception
 * into a returned value.
 */
#include "game/scene/DroneSceneLayout.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using nlohmann::json;

using Fault = layout_json::LayoutFault;
using layout_json::Field;
using layout_json::Number;
using layout_json::Positive;

// The path grows by the index, so a bad second number of restPosition is reported at
// ".../restPosition/1". The limit is tested on the double, because a value such as 1e39 doesn't
// fit a float. The test is written as a negated "at most", which a NaN fails too.
template <int N>
glm::vec<N, float> Vector(const json& value, const std::string& path) {
    if (!value.is_array() || value.size() != N) {
        throw Fault{path, "expected " + std::to_string(N) + " numbers"};
    }
    glm::vec<N, float> v(0.0f);
    for (int i = 0; i < N; ++i) {
        const json& number = value[static_cast<size_t>(i)];
        if (!number.is_number() || !(std::fabs(number.get<double>()) <= std::numeric_limits<float>::max())) {
            throw Fault{path + "/" + std::to_string(i), "expected a number"};
        }
        v[i] = static_cast<float>(number.get<double>());
    }
    return v;
}

// Finds the value under the key first and adds the key to the path, so faults from the other
// overload name the full place.
template <int N>
glm::vec<N, float> Vector(const json& object, const std::string& path, const char* key) {
    return Vector<N>(Field(object, path, key), path + "/" + key);
}

// A zero on one axis is enough to refuse the size, since it would flatten the model or the ground
// box.
glm::vec3 PositiveSize(const json& object, const std::string& path, const char* key) {
    const glm::vec3 size = Vector<3>(object, path, key);
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        throw Fault{path + "/" + key, "sizes must be positive"};
    }
    return size;
}

// With `least` at 0 an empty list is accepted, as for the trails, but the value must still be an
// array. Faults inside a point carry both indexes, such as ".../launchPoints/2/0".
std::vector<glm::vec3> Points(const json& object, const std::string& path, const char* key, size_t least) {
    const json& value = Field(object, path, key);
    const std::string at = path + "/" + key;
    if (!value.is_array() || value.size() < least) {
        throw Fault{at, "expected at least " + std::to_string(least) + " points"};
    }
    std::vector<glm::vec3> points;
    for (size_t i = 0; i < value.size(); ++i) {
        points.push_back(Vector<3>(value[i], at + "/" + std::to_string(i)));
    }
    return points;
}

std::string Name(const json& object, const std::string& path, const char* key) {
    const json& value = Field(object, path, key);
    if (!value.is_string() || value.get<std::string>().empty()) {
        throw Fault{path + "/" + key, "expected a non-empty string"};
    }
    return value.get<std::string>();
}

// Anchors are fractions of the parent, with 0 and 1 themselves allowed. The position has no such
// limit and may be negative, as it is an offset from the anchor.
DroneSceneLayout::Element ReadElement(const json& object, const std::string& path, const char* key) {
    const json& block = Field(object, path, key);
    const std::string at = path + "/" + key;
    DroneSceneLayout::Element element;
    element.anchor = Vector<2>(block, at, "anchor");
    if (element.anchor.x < 0.0f || element.anchor.x > 1.0f || element.anchor.y < 0.0f ||
        element.anchor.y > 1.0f) {
        throw Fault{at + "/anchor", "must lie between 0 and 1"};
    }
    element.position = Vector<2>(block, at, "position");
    element.size = Vector<2>(block, at, "size");
    if (!(element.size.x > 0.0f && element.size.y > 0.0f)) {
        throw Fault{at + "/size", "sizes must be positive"};
    }
    return element;
}

// Sets the name and the speed and leaves the template's other fields at their defaults. The name
// must not be empty because the scene looks up the content's projectile by it.
ProjectileTemplate ReadRocket(const json& object, const std::string& path, const char* key) {
    const json& block = Field(object, path, key);
    const std::string at = path + "/" + key;
    ProjectileTemplate rocket;
    rocket.name = Name(block, at, "name");
    rocket.speed = Positive(block, at, "speed");
    return rocket;
}

// Launch point i fires rocket i; the upgraded drone fires three.
constexpr size_t MinLaunchPoints = 3;

}  // namespace

// The block is read into a local layout first. `layout` is written after the last check has
// passed, so a caller that gets a fault still has its former values.
std::optional<DroneSceneLayoutFault> ReadDroneSceneLayout(const json& block, const std::string& path,
                                                          DroneSceneLayout& layout) {
    try {
        DroneSceneLayout read;
        read.restPosition = Vector<3>(block, path, "restPosition");
        read.endPosition = Vector<3>(block, path, "endPosition");
        read.baseModelScale = PositiveSize(block, path, "baseModelScale");
        read.upgradedModelScale = PositiveSize(block, path, "upgradedModelScale");
        read.launchPoints = Points(block, path, "launchPoints", MinLaunchPoints);
        read.trailPoints = Points(block, path, "trailPoints", 0);
        read.trailWidth = Positive(block, path, "trailWidth");
        read.trailTime = Positive(block, path, "trailTime");
        read.baseRocket = ReadRocket(block, path, "baseRocket");
        read.upgradedRocket = ReadRocket(block, path, "upgradedRocket");
        read.aimHeight = Number(block, path, "aimHeight");
        read.aimSize = Positive(block, path, "aimSize");
        read.groundCenter = Vector<3>(block, path, "groundCenter");
        read.groundSize = PositiveSize(block, path, "groundSize");
        read.tutorTimeScale = Number(block, path, "tutorTimeScale");
        // 0 would freeze the battle for good: the tutorial's own wait runs on game time.
        if (!(read.tutorTimeScale > 0.0f && read.tutorTimeScale <= 1.0f)) {
            throw Fault{path + "/tutorTimeScale", "must lie above 0 and at most 1"};
        }
        read.button = ReadElement(block, path, "button");
        read.finger = ReadElement(block, path, "finger");
        read.title = ReadElement(block, path, "title");
        read.window = ReadElement(block, path, "window");
        read.windowTweenDuration = Number(block, path, "windowTweenDuration");
        // Zero is allowed here, unlike for the trail's width and time, which go through Positive.
        if (read.windowTweenDuration < 0.0f) {
            throw Fault{path + "/windowTweenDuration", "must not be negative"};
        }
        // Moved rather than copied, as the local layout with its point lists and rocket names is
        // not needed again.
        layout = std::move(read);
    } catch (const Fault& fault) {
        return DroneSceneLayoutFault{fault.path, fault.rule};
    }
    return std::nullopt;
}

}  // namespace game

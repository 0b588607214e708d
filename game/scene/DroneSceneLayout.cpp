/*
 * Reads the drone's JSON block into a DroneSceneLayout and checks the values on the way. The small
 * readers throw a LayoutFault carrying the JSON path and the broken rule, and ReadDroneSceneLayout
 * catches it in one place and returns it as a plain value. Reading therefore stops at the first
 * fault, and the order of the reads decides which one is reported.
 */
#include "game/scene/DroneSceneLayout.h"

#include <nlohmann/json.hpp>

#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using nlohmann::json;

using layout_json::Fail;
using layout_json::Field;
using layout_json::Index;
using layout_json::Join;
using layout_json::Keys;
using layout_json::Number;
using layout_json::Positive;
using layout_json::Size3;
using layout_json::Vector2;
using layout_json::Vector3;

// Passes the least count on to the array reader and builds a path with the index for each point,
// so a fault names the very entry that is wrong.
std::vector<glm::vec3> Points(const json& object, const std::string& path, const char* key, size_t least) {
    const json& value = layout_json::Array(object, path, key, least);
    std::vector<glm::vec3> points;
    for (size_t i = 0; i < value.size(); ++i) {
        points.push_back(Vector3(value[i], Index(Join(path, key), i)));
    }
    return points;
}

// Reads a UI place from its three fields. The joined path goes into each read, so that the same
// field name in the button, finger, title or window can be told apart in a fault.
DroneSceneLayout::Element ReadElement(const json& object, const std::string& path, const char* key) {
    const std::string at = Join(path, key);
    const json& block = Keys(Field(object, path, key), at, {"anchor", "position", "size"});
    DroneSceneLayout::Element element;
    element.anchor = Vector2(block, at, "anchor");
    // An anchor is a fraction of the parent's size, so 0 and 1 are its edges and both are
    // accepted, while 1.2 is a fault. Offsets past an edge belong in position, which has no such
    // limit here.
    if (element.anchor.x < 0.0f || element.anchor.x > 1.0f || element.anchor.y < 0.0f ||
        element.anchor.y > 1.0f) {
        Fail(Join(at, "anchor"), "must lie between 0 and 1");
    }
    element.position = Vector2(block, at, "position");
    element.size = layout_json::Size2(block, at, "size");
    return element;
}

// Sets the name and speed alone; the other members keep ProjectileTemplate's defaults. The name is
// also the key by which the scene looks for a fuller projectile in the content.
ProjectileTemplate ReadRocket(const json& object, const std::string& path, const char* key) {
    const std::string at = Join(path, key);
    const json& block = Keys(Field(object, path, key), at, {"name", "speed"});
    ProjectileTemplate rocket;
    rocket.name = layout_json::String(block, at, "name");
    rocket.speed = Positive(block, at, "speed");
    return rocket;
}

// Launch point i fires rocket i; the upgraded drone fires three.
constexpr size_t MinLaunchPoints = 3;

}  // namespace

// Just LayoutFault is turned into a return value; an exception of another type passes through to
// the caller.
std::optional<DroneSceneLayoutFault> ReadDroneSceneLayout(const json& block, const std::string& path,
                                                          DroneSceneLayout& layout) {
    try {
        // Keep this list in step with the reads below: a new field needs an entry in both.
        Keys(block, path, {"restPosition", "endPosition",    "baseModelScale", "upgradedModelScale",
                           "launchPoints", "trailPoints",    "trailWidth",     "trailTime",
                           "baseRocket",   "upgradedRocket", "aimHeight",      "aimSize",
                           "groundCenter", "groundSize",     "tutorTimeScale", "button",
                           "finger",       "title",          "window",         "windowTweenDuration"});
        // Filled as a local copy, so a fault halfway through leaves the caller's layout as it was.
        DroneSceneLayout read;
        read.restPosition = Vector3(block, path, "restPosition");
        read.endPosition = Vector3(block, path, "endPosition");
        read.baseModelScale = Size3(block, path, "baseModelScale");
        read.upgradedModelScale = Size3(block, path, "upgradedModelScale");
        read.launchPoints = Points(block, path, "launchPoints", MinLaunchPoints);
        // A minimum of 0 allows an empty list, which gives a drone without ribbons.
        read.trailPoints = Points(block, path, "trailPoints", 0);
        read.trailWidth = Positive(block, path, "trailWidth");
        read.trailTime = Positive(block, path, "trailTime");
        read.baseRocket = ReadRocket(block, path, "baseRocket");
        read.upgradedRocket = ReadRocket(block, path, "upgradedRocket");
        read.aimHeight = Number(block, path, "aimHeight");
        read.aimSize = Positive(block, path, "aimSize");
        read.groundCenter = Vector3(block, path, "groundCenter");
        read.groundSize = Size3(block, path, "groundSize");
        read.tutorTimeScale = Number(block, path, "tutorTimeScale");
        // 0 would freeze the battle for good: the tutorial's own wait runs on game time.
        if (!(read.tutorTimeScale > 0.0f && read.tutorTimeScale <= 1.0f)) {
            Fail(Join(path, "tutorTimeScale"), "must lie above 0 and at most 1");
        }
        read.button = ReadElement(block, path, "button");
        read.finger = ReadElement(block, path, "finger");
        read.title = ReadElement(block, path, "title");
        read.window = ReadElement(block, path, "window");
        // The upgrade offer holds the lobby until one of its buttons is tapped.
        for (const auto& [shape, canvas] :
             {std::pair{"tall", layout_json::TallCanvas}, std::pair{"wide", layout_json::WideCanvas}}) {
            // Checked on both canvas shapes because the anchor lands at a different spot on each,
            // and a position that fits the tall one can hang over the edge of the wide one. An
            // empty result means the window fits.
            const std::string outside =
                layout_json::Outside(read.window.anchor, read.window.position, read.window.size, canvas);
            if (!outside.empty()) {
                Fail(Join(Join(path, "window"), "position"),
                     std::string("reaches outside the canvas on a ") + shape + " screen: " + outside +
                         "; a window the player must answer stays on the screen");
            }
        }
        // Zero is accepted here, unlike the trail's time, which has to be positive.
        read.windowTweenDuration = layout_json::NotNegative(block, path, "windowTweenDuration");
        layout = std::move(read);
    } catch (const layout_json::LayoutFault& fault) {
        return DroneSceneLayoutFault{fault.path, fault.rule};
    }
    return std::nullopt;
}

}  // namespace game

/*
 * Turns a JSON object into a typed layout, checking values as they are read and stopping at the
 * first fault. Each section has its own reader, which receives the section's object together with
 * its JSON path and extends that path for every key it faults. The shared layout_json readers
 * cover the common shapes, and the helpers here add whole numbers, box sizes and colours with
 * their ranges.
 */
#include "game/scene/ExtrasSceneLayout.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using nlohmann::json;

using layout_json::Field;
using layout_json::NotNegative;
using layout_json::Number;
using layout_json::Numbers;
using layout_json::Positive;
using layout_json::Size2;
using layout_json::Vector2;
using layout_json::Vector3;

// Marked as not returning, so code after a failed check can rely on the value being good without
// an else branch.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw layout_json::LayoutFault(path, what);
}

// The type check refuses 5.0 as well as text, since the JSON library stores it as a floating-point
// number. The range is compared while the value is still a long long, so the cast to int cannot
// cut it off.
int Integer(const json& object, const std::string& path, const char* key, int minimum) {
    const json& value = Field(object, path, key);
    if (!value.is_number_integer()) {
        Fail(path + "/" + key, "expected a whole number");
    }
    const long long number = value.get<long long>();
    if (number < minimum || number > 1000000000LL) {
        Fail(path + "/" + key, "must be from " + std::to_string(minimum) + " to 1000000000");
    }
    return static_cast<int>(number);
}

// Zero is refused too, on each axis, so a box cannot be flat.
glm::vec3 Size3(const json& object, const std::string& path, const char* key) {
    const glm::vec3 size = Vector3(object, path, key);
    if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) {
        Fail(path + "/" + key, "sizes must be positive");
    }
    return size;
}

// A fault names the channel by its index: a blue of 1.2 is reported at ".../color/2". The four
// reads at the end rely on the count of 4 asked for here.
glm::vec4 Color(const json& object, const std::string& path, const char* key) {
    const std::vector<float> v = Numbers(object, path, key, 4);
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] < 0.0f || v[i] > 1.0f) {
            Fail(path + "/" + key + "/" + std::to_string(i), "colour channels go from 0 to 1");
        }
    }
    return {v[0], v[1], v[2], v[3]};
}

ExtrasSceneLayout::Settings ReadSettings(const json& object, const std::string& path) {
    ExtrasSceneLayout::Settings settings;
    settings.buttonAnchor = Vector2(object, path, "buttonAnchor");
    // Both ends are allowed, because 0 and 1 are the screen edges the button is anchored to.
    if (settings.buttonAnchor.x < 0.0f || settings.buttonAnchor.x > 1.0f || settings.buttonAnchor.y < 0.0f ||
        settings.buttonAnchor.y > 1.0f) {
        Fail(path + "/buttonAnchor", "anchors go from 0 to 1");
    }
    settings.buttonPosition = Vector2(object, path, "buttonPosition");
    settings.buttonSize = Size2(object, path, "buttonSize");
    settings.panelSize = Size2(object, path, "panelSize");
    settings.tweenDuration = NotNegative(object, path, "tweenDuration");
    settings.toggleSize = Size2(object, path, "toggleSize");
    settings.dotSize = Size2(object, path, "dotSize");
    settings.toggleOffX = Number(object, path, "toggleOffX");
    settings.toggleOnX = Number(object, path, "toggleOnX");
    settings.switchAnimationSpeed = Number(object, path, "switchAnimationSpeed");
    // A speed of 0 would leave the dot where it is forever.
    if (settings.switchAnimationSpeed <= 0.0f || settings.switchAnimationSpeed > 1.0f) {
        Fail(path + "/switchAnimationSpeed", "expected a fraction above 0 and at most 1");
    }
    settings.toggleOnColor = Color(object, path, "toggleOnColor");
    settings.toggleOffColor = Color(object, path, "toggleOffColor");
    return settings;
}

ExtrasSceneLayout::Bonus ReadBonus(const json& object, const std::string& path) {
    ExtrasSceneLayout::Bonus bonus;
    bonus.start = Vector3(object, path, "start");
    bonus.end = Vector3(object, path, "end");
    bonus.speed = Positive(object, path, "speed");
    bonus.colliderCenter = Vector3(object, path, "colliderCenter");
    bonus.colliderSize = Size3(object, path, "colliderSize");
    const json& model = Field(object, path, "model");
    const std::string modelPath = path + "/model";
    // An empty list is a fault as well, since the runner would otherwise have a collider and
    // nothing to see.
    if (!model.is_array() || model.empty()) {
        Fail(modelPath, "expected a list of parts");
    }
    for (size_t i = 0; i < model.size(); ++i) {
        // The index becomes part of the path, so a bad size in the second part is reported at
        // "/extras/bonus/model/1/size".
        const std::string at = modelPath + "/" + std::to_string(i);
        ExtrasSceneLayout::ModelPart part;
        part.position = Vector3(model[i], at, "position");
        part.size = Size3(model[i], at, "size");
        part.color = Color(model[i], at, "color");
        bonus.model.push_back(part);
    }
    bonus.fingerSize = Size2(object, path, "fingerSize");
    bonus.popupSize = Size2(object, path, "popupSize");
    bonus.tweenDuration = NotNegative(object, path, "tweenDuration");
    bonus.developerReward = Integer(object, path, "developerReward", 0);
    return bonus;
}

ExtrasSceneLayout::CheatMenu ReadCheatMenu(const json& object, const std::string& path) {
    ExtrasSceneLayout::CheatMenu cheatMenu;
    const json& enabled = Field(object, path, "enabled");
    // Checked by hand so that a 0, a 1 or a quoted "true" fails with its path, instead of with the
    // JSON library's own type error.
    if (!enabled.is_boolean()) {
        Fail(path + "/enabled", "expected true or false");
    }
    cheatMenu.enabled = enabled.get<bool>();
    cheatMenu.openerSize = Size2(object, path, "openerSize");
    // The minimum is 1, as an opener waiting for zero taps would make no sense.
    cheatMenu.openTaps = Integer(object, path, "openTaps", 1);
    cheatMenu.openWindow = Positive(object, path, "openWindow");
    return cheatMenu;
}

}  // namespace

// Sections are read in a fixed order, so with several faults the earliest in this order is
// reported. The developer panel's values are checked even when it is disabled.
ExtrasSceneLayout ParseExtrasSceneLayout(const json& value, const std::string& path) {
    ExtrasSceneLayout layout;
    layout.sortingOrder = Integer(value, path, "sortingOrder", 0);
    layout.settings = ReadSettings(Field(value, path, "settings"), path + "/settings");
    layout.bonus = ReadBonus(Field(value, path, "bonus"), path + "/bonus");
    layout.cheatMenu = ReadCheatMenu(Field(value, path, "cheatMenu"), path + "/cheatMenu");
    return layout;
}

}  // namespace game

/*
 * Turns parsed JSON for the settings window, the bonus run and the cheat menu into one plain
 * struct, refusing bad values on the way. ParseExtrasSceneLayout reads the top level and hands
 * each nested object, together with its JSON path, to the reader for that part. Each reader first
 * refuses unknown keys, then overwrites the defaults of a fresh struct field by field. The first
 * fault throws, so a caller never receives a half-read layout.
 */
#include "game/scene/ExtrasSceneLayout.h"

#include <nlohmann/json.hpp>

#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using layout_json::Bool;
using layout_json::Color;
using layout_json::Fail;
using layout_json::Field;
using layout_json::Index;
using layout_json::Join;
using layout_json::Keys;
using layout_json::NotNegative;
using layout_json::Number;
using layout_json::Positive;
using layout_json::Size2;
using layout_json::Size3;
using layout_json::Vector2;
using layout_json::Vector3;
using nlohmann::json;

// Fixes the upper bound at one billion, which still fits a 32-bit int, so calls here give just the
// lower bound.
int Integer(const json& object, const std::string& path, const char* key, int minimum) {
    return layout_json::Integer(object, path, key, minimum, 1000000000);
}

ExtrasSceneLayout::Settings ReadSettings(const json& object, const std::string& path) {
    // This list and the reads below must stay in step: a key that is read but not listed would be
    // refused as unknown as soon as a scene file set it.
    Keys(object, path,
         {"buttonAnchor", "buttonPosition", "buttonSize", "panelSize", "tweenDuration", "toggleSize",
          "dotSize", "toggleOffX", "toggleOnX", "switchAnimationSpeed", "toggleOnColor", "toggleOffColor"});
    ExtrasSceneLayout::Settings settings;
    settings.buttonAnchor = Vector2(object, path, "buttonAnchor");
    // Both ends are allowed: (0, 0) and (1, 1) pass, while (0.5, 1.2) is a fault.
    if (settings.buttonAnchor.x < 0.0f || settings.buttonAnchor.x > 1.0f || settings.buttonAnchor.y < 0.0f ||
        settings.buttonAnchor.y > 1.0f) {
        Fail(Join(path, "buttonAnchor"), "anchors go from 0 to 1");
    }
    settings.buttonPosition = Vector2(object, path, "buttonPosition");
    settings.buttonSize = Size2(object, path, "buttonSize");
    settings.panelSize = Size2(object, path, "panelSize");
    settings.tweenDuration = NotNegative(object, path, "tweenDuration");
    settings.toggleSize = Size2(object, path, "toggleSize");
    settings.dotSize = Size2(object, path, "dotSize");
    // The two positions are not compared with each other, so either may be negative and "on" may
    // lie left of "off".
    settings.toggleOffX = Number(object, path, "toggleOffX");
    settings.toggleOnX = Number(object, path, "toggleOnX");
    settings.switchAnimationSpeed = Number(object, path, "switchAnimationSpeed");
    // A speed of 0 would leave the dot where it is forever.
    if (settings.switchAnimationSpeed <= 0.0f || settings.switchAnimationSpeed > 1.0f) {
        Fail(Join(path, "switchAnimationSpeed"), "expected a fraction above 0 and at most 1");
    }
    settings.toggleOnColor = Color(object, path, "toggleOnColor");
    settings.toggleOffColor = Color(object, path, "toggleOffColor");
    return settings;
}

ExtrasSceneLayout::Bonus ReadBonus(const json& object, const std::string& path) {
    Keys(object, path,
         {"start", "end", "speed", "colliderCenter", "colliderSize", "model", "fingerSize", "popupSize",
          "tweenDuration", "developerReward"});
    ExtrasSceneLayout::Bonus bonus;
    bonus.start = Vector3(object, path, "start");
    bonus.end = Vector3(object, path, "end");
    bonus.speed = Positive(object, path, "speed");
    bonus.colliderCenter = Vector3(object, path, "colliderCenter");
    bonus.colliderSize = Size3(object, path, "colliderSize");
    // The 1 makes an empty model a fault, so the loop runs at least once.
    const json& model = layout_json::Array(object, path, "model", 1);
    for (size_t i = 0; i < model.size(); ++i) {
        // The path carries the element's index so that a fault names the exact part: under
        // "extras.bonus", a bad alpha in the third part is reported at
        // "extras.bonus.model[2].color[3]".
        const std::string at = Index(Join(path, "model"), i);
        Keys(model[i], at, {"position", "size", "color"});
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
    Keys(object, path, {"enabled", "openerSize", "openTaps", "openWindow"});
    ExtrasSceneLayout::CheatMenu cheatMenu;
    cheatMenu.enabled = Bool(object, path, "enabled");
    cheatMenu.openerSize = Size2(object, path, "openerSize");
    cheatMenu.openTaps = Integer(object, path, "openTaps", 1);
    cheatMenu.openWindow = Positive(object, path, "openWindow");
    return cheatMenu;
}

}  // namespace

ExtrasSceneLayout ParseExtrasSceneLayout(const json& value, const std::string& path) {
    // Looks at this level's keys alone, since each nested reader checks its own. A misspelt
    // "bonus" is therefore reported as an unknown field before "bonus" itself is looked up.
    Keys(value, path, {"sortingOrder", "settings", "bonus", "cheatMenu"});
    ExtrasSceneLayout layout;
    layout.sortingOrder = Integer(value, path, "sortingOrder", 0);
    layout.settings = ReadSettings(Field(value, path, "settings"), Join(path, "settings"));
    layout.bonus = ReadBonus(Field(value, path, "bonus"), Join(path, "bonus"));
    layout.cheatMenu = ReadCheatMenu(Field(value, path, "cheatMenu"), Join(path, "cheatMenu"));
    return layout;
}

}  // namespace game

#include "game/scene/ExtrasSceneLayout.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

const json& Field(const json& object, const std::string& path, const char* key) {
    if (!object.is_object()) {
        Fail(path, "expected an object");
    }
    auto it = object.find(key);
    if (it == object.end()) {
        Fail(path + "/" + key, "missing");
    }
    return *it;
}

float Number(const json& object, const std::string& path, const char* key) {
    const json& value = Field(object, path, key);
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        Fail(path + "/" + key, "expected a number");
    }
    return value.get<float>();
}

float Positive(const json& object, const std::string& path, const char* key) {
    const float value = Number(object, path, key);
    if (value <= 0.0f) {
        Fail(path + "/" + key, "must be positive");
    }
    return value;
}

float NotNegative(const json& object, const std::string& path, const char* key) {
    const float value = Number(object, path, key);
    if (value < 0.0f) {
        Fail(path + "/" + key, "must not be negative");
    }
    return value;
}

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

std::vector<float> Numbers(const json& object, const std::string& path, const char* key, size_t count) {
    const json& value = Field(object, path, key);
    const std::string at = path + "/" + key;
    if (!value.is_array() || value.size() != count) {
        Fail(at, "expected " + std::to_string(count) + " numbers");
    }
    std::vector<float> numbers;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
            Fail(at + "/" + std::to_string(i), "expected a number");
        }
        numbers.push_back(value[i].get<float>());
    }
    return numbers;
}

glm::vec2 Vector2(const json& object, const std::string& path, const char* key) {
    const std::vector<float> v = Numbers(object, path, key, 2);
    return {v[0], v[1]};
}

glm::vec2 Size2(const json& object, const std::string& path, const char* key) {
    const glm::vec2 size = Vector2(object, path, key);
    if (size.x <= 0.0f || size.y <= 0.0f) {
        Fail(path + "/" + key, "sizes must be positive");
    }
    return size;
}

glm::vec3 Vector3(const json& object, const std::string& path, const char* key) {
    const std::vector<float> v = Numbers(object, path, key, 3);
    return {v[0], v[1], v[2]};
}

glm::vec3 Size3(const json& object, const std::string& path, const char* key) {
    const glm::vec3 size = Vector3(object, path, key);
    if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) {
        Fail(path + "/" + key, "sizes must be positive");
    }
    return size;
}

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
    if (!model.is_array() || model.empty()) {
        Fail(modelPath, "expected a list of parts");
    }
    for (size_t i = 0; i < model.size(); ++i) {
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
    if (!enabled.is_boolean()) {
        Fail(path + "/enabled", "expected true or false");
    }
    cheatMenu.enabled = enabled.get<bool>();
    cheatMenu.openerSize = Size2(object, path, "openerSize");
    cheatMenu.openTaps = Integer(object, path, "openTaps", 1);
    cheatMenu.openWindow = Positive(object, path, "openWindow");
    return cheatMenu;
}

}  // namespace

ExtrasSceneLayout ParseExtrasSceneLayout(const json& value, const std::string& path) {
    ExtrasSceneLayout layout;
    layout.sortingOrder = Integer(value, path, "sortingOrder", 0);
    layout.settings = ReadSettings(Field(value, path, "settings"), path + "/settings");
    layout.bonus = ReadBonus(Field(value, path, "bonus"), path + "/bonus");
    layout.cheatMenu = ReadCheatMenu(Field(value, path, "cheatMenu"), path + "/cheatMenu");
    return layout;
}

}  // namespace game

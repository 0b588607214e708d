#include "game/scene/CollectionSceneLayout.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using json = nlohmann::json;
using Fault = CollectionSceneLayout::Fault;

// Thrown inside Read only; Read hands it back as a value.
struct Broken {
    Fault fault;
};

const json& Field(const json& object, const std::string& path, const char* key) {
    if (!object.is_object()) {
        throw Broken{{path, "expected an object"}};
    }
    auto it = object.find(key);
    if (it == object.end()) {
        throw Broken{{path + "/" + key, "missing"}};
    }
    return *it;
}

float Number(const json& object, const std::string& path, const char* key) {
    const json& value = Field(object, path, key);
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        throw Broken{{path + "/" + key, "expected a number"}};
    }
    return value.get<float>();
}

float NotNegative(const json& object, const std::string& path, const char* key) {
    const float value = Number(object, path, key);
    if (value < 0.0f) {
        throw Broken{{path + "/" + key, "must not be negative"}};
    }
    return value;
}

glm::vec2 Pair(const json& object, const std::string& path, const char* key) {
    const json& value = Field(object, path, key);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw Broken{{path + "/" + key, "expected 2 numbers"}};
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

glm::vec2 Size(const json& object, const std::string& path, const char* key) {
    const glm::vec2 size = Pair(object, path, key);
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        throw Broken{{path + "/" + key, "sizes must be positive"}};
    }
    return size;
}

int Integer(const json& object, const std::string& path, const char* key, int minimum) {
    const json& value = Field(object, path, key);
    if (!value.is_number_integer() || value.get<long long>() < minimum || value.get<long long>() > 1000) {
        throw Broken{
            {path + "/" + key, "expected a whole number from " + std::to_string(minimum) + " to 1000"}};
    }
    return value.get<int>();
}

}  // namespace

std::optional<Fault> CollectionSceneLayout::Read(const json& section, const std::string& path,
                                                 CollectionSceneLayout& layout) {
    try {
        CollectionSceneLayout read;
        read.sortingOrder = Integer(section, path, "sortingOrder", 0);
        const std::string button = path + "/collectionButton";
        const json& place = Field(section, path, "collectionButton");
        read.collectionButton.anchor = Pair(place, button, "anchor");
        read.collectionButton.position = Pair(place, button, "position");
        read.collectionButton.size = Size(place, button, "size");
        read.popupTweenDuration = NotNegative(section, path, "popupTweenDuration");
        read.windowTweenDuration = NotNegative(section, path, "windowTweenDuration");
        const std::string cards = path + "/cards";
        const json& grid = Field(section, path, "cards");
        read.cardColumns = Integer(grid, cards, "columns", 1);
        read.cardSize = Size(grid, cards, "size");
        read.cardSpacing = Pair(grid, cards, "spacing");
        if (read.cardSpacing.x < 0.0f || read.cardSpacing.y < 0.0f) {
            throw Broken{{cards + "/spacing", "must not be negative"}};
        }
        read.cardPadding = NotNegative(grid, cards, "padding");
        layout = read;
        return std::nullopt;
    } catch (const Broken& broken) {
        return broken.fault;
    }
}

}  // namespace game

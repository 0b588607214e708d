/*
 * Turns the collection's section of the scene file into a CollectionSceneLayout, or into the first
 * fault found in it. The values are read one after another into a local layout, and a broken one
 * ends the reading with an exception. Two kinds of exception carry a fault, the local Broken and
 * the shared LayoutFault, and Read turns both into its own Fault.
 */
#include "game/scene/CollectionSceneLayout.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using json = nlohmann::json;
using Fault = CollectionSceneLayout::Fault;
using layout_json::Field;
using layout_json::NotNegative;
using layout_json::Number;
using layout_json::Size2;
using layout_json::Vector2;

// Thrown inside Read only; Read hands it back as a value.
struct Broken {
    Fault fault;
};

// Both ends of the range are allowed: a minimum of 1 takes 1 to 1000. A number written as 3.0 is
// refused, since the JSON library keeps it as floating point. The range is checked as long long,
// before narrowing to int could change the value.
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
        read.collectionButton.anchor = Vector2(place, button, "anchor");
        read.collectionButton.position = Vector2(place, button, "position");
        read.collectionButton.size = Size2(place, button, "size");
        read.popupTweenDuration = NotNegative(section, path, "popupTweenDuration");
        read.windowTweenDuration = NotNegative(section, path, "windowTweenDuration");
        const std::string cards = path + "/cards";
        const json& grid = Field(section, path, "cards");
        read.cardColumns = Integer(grid, cards, "columns", 1);
        read.cardSize = Size2(grid, cards, "size");
        read.cardSpacing = Vector2(grid, cards, "spacing");
        if (read.cardSpacing.x < 0.0f || read.cardSpacing.y < 0.0f) {
            throw Broken{{cards + "/spacing", "must not be negative"}};
        }
        read.cardPadding = NotNegative(grid, cards, "padding");
        // Reached only when nothing threw, so after a fault the caller's layout keeps its old
        // values.
        layout = read;
        return std::nullopt;
    } catch (const Broken& broken) {
        return broken.fault;
    } catch (const layout_json::LayoutFault& fault) {
        return Fault{fault.path, fault.rule};
    }
}

}  // namespace game

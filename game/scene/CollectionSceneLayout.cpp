/*
 * Turns one JSON section into a CollectionSceneLayout, all or nothing. Read checks the key set of
 * each object, then pulls the values out with the layout_json helpers, which report a broken value
 * by throwing. The catch at the end turns that exception into the returned Fault, so callers deal
 * with a plain optional.
 */
#include "game/scene/CollectionSceneLayout.h"

#include <nlohmann/json.hpp>

#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using json = nlohmann::json;
using Fault = CollectionSceneLayout::Fault;
using layout_json::Fail;
using layout_json::Field;
using layout_json::Join;
using layout_json::Keys;
using layout_json::NotNegative;
using layout_json::Size2;
using layout_json::Vector2;

// Hides the shared reader of the same name to fix its last argument at 1000; callers choose only
// the minimum.
int Integer(const json& object, const std::string& path, const char* key, int minimum) {
    return layout_json::Integer(object, path, key, minimum, 1000);
}

}  // namespace

std::optional<Fault> CollectionSceneLayout::Read(const json& section, const std::string& path,
                                                 CollectionSceneLayout& layout) {
    try {
        Keys(section, path,
             {"sortingOrder", "collectionButton", "popupTweenDuration", "windowTweenDuration", "cards"});
        // Starts from the struct's defaults, not from the caller's layout, and is copied out only
        // after the last check, so a fault leaves the caller's values untouched.
        CollectionSceneLayout read;
        read.sortingOrder = Integer(section, path, "sortingOrder", 0);
        const std::string button = Join(path, "collectionButton");
        const json& place =
            Keys(Field(section, path, "collectionButton"), button, {"anchor", "position", "size"});
        read.collectionButton.anchor = Vector2(place, button, "anchor");
        read.collectionButton.position = Vector2(place, button, "position");
        read.collectionButton.size = Size2(place, button, "size");
        read.popupTweenDuration = NotNegative(section, path, "popupTweenDuration");
        read.windowTweenDuration = NotNegative(section, path, "windowTweenDuration");
        const std::string cards = Join(path, "cards");
        const json& grid =
            Keys(Field(section, path, "cards"), cards, {"columns", "size", "spacing", "padding"});
        read.cardColumns = Integer(grid, cards, "columns", 1);
        read.cardSize = Size2(grid, cards, "size");
        read.cardSpacing = Vector2(grid, cards, "spacing");
        // Vector2 also reads positions, so the sign is checked here: {30, -5} fails on y, {0, 0}
        // passes.
        if (read.cardSpacing.x < 0.0f || read.cardSpacing.y < 0.0f) {
            Fail(Join(cards, "spacing"), "must not be negative");
        }
        read.cardPadding = NotNegative(grid, cards, "padding");
        layout = read;
        return std::nullopt;
    } catch (const layout_json::LayoutFault& fault) {
        return Fault{fault.path, fault.rule};
    }
}

}  // namespace game

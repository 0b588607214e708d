/*
 * Checks that the collection part of the main scene's layout file loads, and that a faulty one is
 * refused with a precise message. The first test loads the shipped file as the game does. The
 * second damages a fresh copy of its collection section in one place per case, so that the
 * reported path and reason can only come from that damage.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/scene/CollectionSceneLayout.h"
#include "game/scene/MainSceneLayout.h"

namespace collection_test {
namespace {

// Parses the file anew on each call, so no case sees another's damage. A missing file or section
// throws and fails the test.
nlohmann::json ShippedSection() {
    std::ifstream in(std::string(MF_ASSETS_DIR) + "/scene/main.json");
    return nlohmann::json::parse(in).at("collection");
}

TEST(CollectionSceneLayout, TheShippedSectionLoadsWithTheMainLayout) {
    const auto result = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
    // The layout is dereferenced next, so a failed load has to stop the test here.
    ASSERT_TRUE(result.Ok()) << result.error;
    const game::CollectionSceneLayout& layout = result.layout->collection;
    EXPECT_GE(layout.cardColumns, 1);
    EXPECT_GT(layout.collectionButton.size.x, 0.0f);
    EXPECT_GE(layout.popupTweenDuration, 0.0f);
}

TEST(CollectionSceneLayout, ABrokenSectionNamesTheField) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> breakIt;
        const char* path;
        const char* what;
    };
    const Case cases[] = {
        {"not an object", [](nlohmann::json& j) { j = 3; }, "collection", "expected an object"},
        {"no button", [](nlohmann::json& j) { j.erase("collectionButton"); }, "collection.collectionButton",
         "missing field"},
        {"short anchor", [](nlohmann::json& j) { j["collectionButton"]["anchor"] = {0.5}; },
         "collection.collectionButton.anchor", "expected 2 numbers"},
        {"flat button",
         [](nlohmann::json& j) {
             // The braces make a JSON array, [100, 0]: the width is fine, and the height of 0
             // alone breaks the rule.
             j["collectionButton"]["size"] = {100, 0};
         },
         "collection.collectionButton.size", "sizes must be above 0"},
        {"negative tween", [](nlohmann::json& j) { j["popupTweenDuration"] = -0.1; },
         "collection.popupTweenDuration", "must not be negative"},
        {"text tween", [](nlohmann::json& j) { j["windowTweenDuration"] = "slow"; },
         "collection.windowTweenDuration", "expected a number"},
        {"no columns", [](nlohmann::json& j) { j["cards"]["columns"] = 0; }, "collection.cards.columns",
         "must be from 1 to 1000"},
        {"fractional order", [](nlohmann::json& j) { j["sortingOrder"] = 2.5; }, "collection.sortingOrder",
         "expected a whole number"},
        {"negative spacing",
         [](nlohmann::json& j) {
             j["cards"]["spacing"] = {-1, 0};
         },
         "collection.cards.spacing", "must not be negative"},
        {"misspelt key", [](nlohmann::json& j) { j["cards"]["colums"] = 4; }, "collection.cards.colums",
         "unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json section = ShippedSection();
        c.breakIt(section);
        game::CollectionSceneLayout layout;
        // A mark to find again after Read, which must not fill in part of the layout before it
        // meets the fault.
        layout.cardColumns = 7;
        const auto fault = game::CollectionSceneLayout::Read(section, "collection", layout);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->path, c.path);
        // rfind from position 0 matches only at the start, so the message may go on with details
        // after the expected words.
        EXPECT_EQ(fault->what.rfind(c.what, 0), 0u) << fault->what;
        EXPECT_EQ(layout.cardColumns, 7) << "a broken section must leave the layout as it was";
    }
}

}  // namespace
}  // namespace collection_test

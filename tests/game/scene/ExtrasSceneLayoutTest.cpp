/*
 * Checks that the layout loader refuses a faulty extras section and says where the fault lies. The
 * shipped main.json is parsed once; each table row damages its own copy, which is written into a
 * temporary copy of the scene folder and loaded from there. The error must begin with the path of
 * the loaded file, followed by the row's field message.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/scene/MainSceneLayout.h"

namespace {

TEST(ExtrasSceneLayoutTest, ABrokenExtrasValueNamesTheFileAndTheField) {
    std::ifstream in(std::string(MF_ASSETS_DIR) + "/scene/main.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> breakIt;
        // Only the start of the message after the path, so the loader may add detail behind it.
        const char* expected;
    };
    const Case cases[] = {
        {"no extras", [](nlohmann::json& j) { j.erase("extras"); }, "extras: missing field"},
        {"runner standing still", [](nlohmann::json& j) { j["extras"]["bonus"]["speed"] = 0; },
         "extras.bonus.speed: must be above 0"},
        {"end point short of a coordinate", [](nlohmann::json& j) { j["extras"]["bonus"]["end"].erase(2); },
         "extras.bonus.end: expected [x, y, z]"},
        {"model part without a size",
         [](nlohmann::json& j) { j["extras"]["bonus"]["model"][1].erase("size"); },
         "extras.bonus.model[1].size: missing field"},
        {"colour channel too bright",
         [](nlohmann::json& j) { j["extras"]["settings"]["toggleOnColor"][1] = 3; },
         "extras.settings.toggleOnColor[1]: colour channels go from 0 to 1"},
        {"dot that never moves",
         [](nlohmann::json& j) { j["extras"]["settings"]["switchAnimationSpeed"] = 0; },
         "extras.settings.switchAnimationSpeed: expected a fraction above 0 and at most 1"},
        {"text for a tap count", [](nlohmann::json& j) { j["extras"]["cheatMenu"]["openTaps"] = "five"; },
         "extras.cheatMenu.openTaps: expected a whole number"},
        {"switch that is not a flag", [](nlohmann::json& j) { j["extras"]["cheatMenu"]["enabled"] = 1; },
         "extras.cheatMenu.enabled: expected true or false"},
        {"misspelt key", [](nlohmann::json& j) { j["extras"]["bonus"]["sped"] = 4; },
         "extras.bonus.sped: unknown field"},
    };
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto path =
        std::filesystem::temp_directory_path() / ("extras-layout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    // The scene file's neighbours come along, so only the broken value is wrong.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(MF_ASSETS_DIR) + "/scene")) {
        // Overwriting lets a folder left behind under the same process id be reused instead of
        // making the copy throw.
        std::filesystem::copy_file(entry.path(), path / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const auto file = path / "main.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json broken = shipped;
        c.breakIt(broken);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(file) << broken.dump();
        const auto result = game::LoadMainSceneLayout(file);
        EXPECT_FALSE(result.Ok());
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means the error begins with this text.
        EXPECT_EQ(result.error.rfind(file.string() + ": " + c.expected, 0), 0u) << result.error;
    }
    std::filesystem::remove_all(path);
}

}  // namespace

/*
 * Draws unit pictures through one engine and one DesktopLook and writes them as PNG files. The
 * folder and the game data come first, and a failure there ends the run before an engine is made.
 * After that a unit that fails is reported and skipped, and the outcome is carried to the end in
 * one status value.
 */
#include "app/Portraits.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/DesktopLook.h"
#include "app/GameData.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/gl/FrameImage.h"
#include "game/content/Unit.h"
#include "game/content/UnitsData.h"

namespace app {

int RunPortraits(const Options& options, engine::DesktopPlatform& window) {
    (void)window;  // its GL context is the one the portraits are drawn in
    std::error_code error;
    std::filesystem::create_directories(options.portraitsDir, error);
    // The folder itself decides, not the error above, so one that was already there is fine.
    if (!std::filesystem::is_directory(options.portraitsDir)) {
        std::fprintf(stderr, "mergefront: portraits: cannot make the folder %s\n",
                     options.portraitsDir.c_str());
        return 1;
    }
    std::optional<GameData> data = LoadGameData(options);
    if (!data) {
        return 2;
    }
    engine::Engine engine(EngineSettingsFor(options));
    DesktopLook look(engine, *data->content);
    int status = 0;
    for (const game::Unit* unit : data->content->Units().units) {
        // The collection shows a kind by its icon's picture, drawn from the kind's model.
        std::optional<engine::FrameImage> picture;
        // A unit without a model or an icon leaves the picture empty and is reported like a failed
        // drawing.
        if (unit->modelTemplate != nullptr && !unit->icon.empty()) {
            picture = look.Renderer().ReadPortrait(unit->icon);
        }
        if (!picture.has_value()) {
            std::fprintf(stderr, "mergefront: portraits: cannot draw %s\n", unit->name.c_str());
            status = 2;
            continue;
        }
        const std::string path =
            (std::filesystem::path(options.portraitsDir) / (unit->name + ".png")).string();
        std::string reason;
        if (!picture->WritePng(path, &reason)) {
            std::fprintf(stderr, "mergefront: portraits: %s: %s\n", path.c_str(), reason.c_str());
            // A failed write never lowers a 2 to 1, while a failed drawing turns an earlier 1 into
            // 2.
            status = status == 0 ? 1 : status;
            continue;
        }
        std::printf("portrait %s: %s\n", unit->name.c_str(), path.c_str());
    }
    std::fflush(stdout);
    engine.NotifyQuit();
    return status;
}

}  // namespace app

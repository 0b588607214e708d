// Same seed, same game: two bot runs with one seed end in the very same state, down to the last bit
// of every object's transform, every saved value and the random generator, and print the same
// "state" line; another seed ends elsewhere. The level lines round coins and seconds, so they could
// agree while the games drift.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Autoplay.h"
#include "app/GameStateHash.h"
#include "app/Options.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace {

struct Ending {
    std::string printed;  // the run's last line
    std::string hashed;   // the state line made from the engine and the store the run ended with
};

Ending PlayLevels(unsigned seed, int levels) {
    app::Options options;
    options.headless = true;
    options.seed = seed;
    options.seedGiven = true;
    options.assetsDir = MF_ASSETS_DIR;
    options.autoplay = levels;
    Ending ending;
    std::FILE* out = std::tmpfile();
    const int status = app::RunAutoplay(
        options, nullptr, out, [&](engine::Engine& engine, const engine::IPreferenceStore& store) {
            const auto* saved = dynamic_cast<const engine::MemoryPreferenceStore*>(&store);
            ASSERT_NE(saved, nullptr) << "the bot plays a fresh profile kept in memory";
            ASSERT_FALSE(saved->Values().empty());
            ending.hashed = app::StateLine(app::GameStateHash(engine, saved->Values()));
        });
    EXPECT_EQ(status, 0);
    std::rewind(out);
    char line[512];
    while (std::fgets(line, sizeof(line), out) != nullptr) {
        ending.printed = line;
    }
    std::fclose(out);
    if (!ending.printed.empty() && ending.printed.back() == '\n') {
        ending.printed.pop_back();
    }
    return ending;
}

TEST(AutoplayDeterminism, TheSameSeedEndsInTheSameStateAndAnotherSeedElsewhere) {
    const Ending first = PlayLevels(1, 4);
    EXPECT_EQ(first.printed, first.hashed) << "the run ends with the state line";
    EXPECT_EQ(PlayLevels(1, 4).printed, first.printed);
    EXPECT_NE(PlayLevels(2, 4).printed, first.printed);
}

}  // namespace

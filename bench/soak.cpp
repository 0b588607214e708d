// The soak: the autoplay bot plays 60 levels for each of many seeds, the way `mergefront --headless
// --autoplay 60 --seed S` does, and reports what a player would have suffered: the longest battle in
// game time, the battles that never ended, and the share of battles in which a melee fighter stood
// still for five seconds or more with its target out of reach.
//
//   bench_soak --benchmark_filter=Soak/10/     seeds 1 to 10 (600 battles)
//   bench_soak --benchmark_filter=Soak/100/    seeds 1 to 100

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"

namespace {

constexpr int LevelsPerSeed = 60;
// A fighter that waits this long out of reach is plainly stuck, not pausing in the crowd.
constexpr float IdleSeconds = 5.0f;

void Soak(benchmark::State& state) {
    const int seeds = static_cast<int>(state.range(0));
    std::vector<app::AutoplayLevel> all;
    int failedRuns = 0;
    for (auto _ : state) {
        all.clear();
        failedRuns = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            app::Options options;
            options.headless = true;
            options.seed = static_cast<unsigned>(seed);
            options.seedGiven = true;
            options.autoplay = LevelsPerSeed;
            options.assetsDir = MF_ASSETS_DIR;
            std::vector<app::AutoplayLevel> results;
            if (app::RunAutoplay(options, &results, nullptr) != 0) {
                ++failedRuns;
                std::fprintf(stderr, "soak: seed %d stopped after %zu levels\n", seed, results.size());
            }
            all.insert(all.end(), results.begin(), results.end());
        }
    }
    float longest = 0.0f;
    int idle = 0;
    int stuck = 0;
    for (const app::AutoplayLevel& level : all) {
        longest = std::max(longest, level.battleSeconds);
        idle += level.longestIdleOutsideReach >= IdleSeconds ? 1 : 0;
        stuck += level.stuck ? 1 : 0;
    }
    const double battles = static_cast<double>(all.size());
    state.counters["battles"] = battles;
    state.counters["longest_battle_s"] = longest;
    state.counters["stuck_battles"] = stuck;
    state.counters["failed_runs"] = failedRuns;
    state.counters["idle_5s_share_pct"] = battles > 0.0 ? 100.0 * idle / battles : 0.0;
    std::fprintf(stderr,
                 "soak: %zu battles over %d seeds; longest battle %.1f s of game time; %d never ended; "
                 "a melee fighter idled %.0f s or more out of reach in %d (%.1f%%)\n",
                 all.size(), seeds, static_cast<double>(longest), stuck, static_cast<double>(IdleSeconds),
                 idle, battles > 0.0 ? 100.0 * idle / battles : 0.0);
}
BENCHMARK(Soak)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

#pragma once
// The hash of where a game stands: the scene's object tree, the clocks, the random stream's state and
// every value the profile holds. Two runs that end with the same hash played the same game.

#include <cstdint>
#include <string>

#include "engine/storage/PreferenceValues.h"

namespace engine {
class Engine;
class IPreferenceStore;
}  // namespace engine

namespace app {

// The values of a store the game plays on (in memory or the save folder's); none for another kind.
const engine::PreferenceValues::Map* StoredValues(const engine::IPreferenceStore& store);

// FNV-1a over the state, fed in a fixed order. Reading it draws nothing from the game's stream.
std::uint64_t GameStateHash(engine::Engine& engine, const engine::PreferenceValues::Map& values);

// "state 0123456789abcdef": the line autoplay and a replay end with.
std::string StateLine(std::uint64_t hash);

}  // namespace app

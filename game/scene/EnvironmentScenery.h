#pragma once
// Dresses the scene's environment variants as scenery: a ground of the variant's colour and a few
// props along both sides of the field (trees and rocks, dunes and dry bushes, pines and snow mounds).
// Every variant is dressed; the one the level picks is the one shown.

namespace engine {
class Scene;
}

namespace game {

struct EnvironmentScenery {
    // The name of the object under a variant that holds its scenery.
    static constexpr const char* Name = "Scenery";

    // Dresses the variants in the scene that carry no scenery yet. Props draw and cast shadows, and
    // nothing else: no collider, no update, no draw on the game's random numbers.
    static void Dress(engine::Scene& scene);
};

}  // namespace game

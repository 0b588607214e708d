#pragma once
// The mesh a model part is drawn with, shared by everything that draws the game's models: units on
// the field, projectiles, portraits and benches.

#include <memory>

namespace engine {
class Mesh;
class RenderAssets;
}  // namespace engine

namespace game {

struct ModelPart;

// The part's box, cylinder or sphere from the shared mesh cache; nullptr for a shape it does not know.
std::shared_ptr<const engine::Mesh> PartMesh(const ModelPart& part, engine::RenderAssets& assets);

}  // namespace game

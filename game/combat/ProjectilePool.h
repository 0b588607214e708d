#pragma once
// The projectiles one shooter fires, kept for reuse per template: a spent copy (switched off when it
// arrived or lost its target) is handed out again looking and behaving as a fresh one, so a battle in
// full swing builds no projectiles and piles up no dead ones.

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Scene;
class TrailRenderer;
}  // namespace engine

namespace game {

class Arrow;
class AssetsManager;
struct ProjectileTemplate;

class ProjectilePool {
public:
    ProjectilePool() = default;
    ProjectilePool(const ProjectilePool&) = delete;
    ProjectilePool& operator=(const ProjectilePool&) = delete;
    // Copies still in flight go when they are spent; the spent ones are left to the scene (Clear
    // destroys them).
    ~ProjectilePool();

    // A copy of the template at a point and orientation, as Arrow::Spawn makes it: a spent one of
    // this template when there is one, else a new one. Refs to what the reused copy was read as none.
    Arrow* Spawn(engine::Scene& scene, const ProjectileTemplate& projectile,
                 const AssetsManager* assetsManager, glm::vec3 position, glm::quat rotation);
    // Keeps at least `count` copies of the template, making the missing ones now, switched off, so
    // the shots that follow take them instead of building new ones.
    void Reserve(engine::Scene& scene, const ProjectileTemplate& projectile,
                 const AssetsManager* assetsManager, std::size_t count);
    // Lets every copy go: spent ones are destroyed now, those in flight when they are spent.
    void Clear(engine::Scene& scene);

    // Copies kept, in flight or spent.
    std::size_t Size() const { return _entries.size(); }

private:
    void Keep(Arrow* arrow, const ProjectileTemplate& projectile);

    struct Entry {
        const ProjectileTemplate* projectile = nullptr;
        engine::Ref<Arrow> arrow;
        // Found once when the copy is made, so a reuse does not search the copy's components.
        engine::Ref<engine::TrailRenderer> trail;
    };

    std::vector<Entry> _entries;
};

}  // namespace game

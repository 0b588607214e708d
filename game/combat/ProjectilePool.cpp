/*
 * Hands out projectiles from a list of kept copies and builds a new one when no spent copy of the
 * wanted template is found. A copy's own active state tells whether it is in use: switched on
 * means flying, switched off means free. Reserve fills the list ahead of time with switched-off
 * copies, Spawn switches them on, and Clear or the destructor lets them go. Copies can vanish from
 * the scene on their own, so entries whose reference has become empty are swept out along the way.
 */
#include "game/combat/ProjectilePool.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/Arrow.h"
#include "game/content/ProjectileTemplate.h"
#include "game/content/UnitModel.h"
#include "game/units/AssetsManager.h"

namespace game {

namespace {

// Shows every part of a reused copy as a new one shows it: all but the wreck parts. Parts are built
// in order, each under an earlier part or under the copy itself, so the k-th part built under a node
// is that node's k-th child.
void ResetParts(engine::Transform& node, int nodePart, const UnitModel& model) {
    // With part parents -1, 0, -1, the copy's children are parts 0 and 2, and part 1 is found by
    // the nested call for part 0. A nested call matches only parts later than its own, so the
    // recursion ends.
    const auto& children = node.Children();
    std::size_t child = 0;
    for (std::size_t i = 0; i < model.parts.size() && child < children.size(); ++i) {
        const int parent = model.parts[i].parent;
        // A parent index that is not earlier than the part itself counts as the copy, the same as
        // a negative one.
        const bool underCopy = parent < 0 || parent >= static_cast<int>(i);
        if (underCopy ? nodePart != -1 : parent != nodePart) {
            continue;
        }
        engine::Transform& part = *children[child++];
        part.GetGameObject().SetActive(model.parts[i].group != ModelPart::Group::Wreck);
        ResetParts(part, static_cast<int>(i), model);
    }
}

}  // namespace

ProjectilePool::~ProjectilePool() {
    // No scene is passed in here to destroy anything with, so the copies are only flagged.
    for (Entry& entry : _entries) {
        if (Arrow* arrow = entry.arrow.Get()) {
            arrow->_destroyWhenSpent = true;
        }
    }
}

Arrow* ProjectilePool::Spawn(engine::Scene& scene, const ProjectileTemplate& projectile,
                             const AssetsManager* assetsManager, glm::vec3 position, glm::quat rotation) {
    bool gone = false;
    for (Entry& entry : _entries) {
        Arrow* arrow = entry.arrow.Get();
        // Dead entries are just noted during the walk, since erasing would upset the loop; the
        // sweep waits until no copy could be reused.
        gone = gone || arrow == nullptr;
        // Templates are told apart by address, so two with equal contents do not share copies.
        if (arrow == nullptr || entry.projectile != &projectile) {
            continue;
        }
        engine::GameObject& object = arrow->GetGameObject();
        if (object.ActiveSelf() || object.IsDestroyPending()) {
            continue;  // still flying, or on its way out
        }
        // The trail pointer is fetched before RetireIdentity, because references made earlier read
        // as none afterwards. Both references in the entry are then made anew; otherwise the pool
        // would take its own copy for a lost one.
        engine::TrailRenderer* const trail = entry.trail.Get();
        engine::RetireIdentity(object);
        entry.arrow = arrow;
        entry.trail = trail;
        // Everything set while it is still switched off, so it comes on as a new copy does: the trail
        // starts afresh where the copy now is.
        object.GetTransform().SetPositionAndRotation(position, rotation);
        arrow->ResetFlight();
        arrow->SetSpeed(projectile.speed);
        // Null is passed on purpose when there is no impact effect, so that the value from the
        // previous use is replaced.
        arrow->SetAdditionalParticle(assetsManager != nullptr && !projectile.impactParticle.empty()
                                         ? assetsManager->GetParticle(projectile.impactParticle)
                                         : nullptr);
        if (projectile.model != nullptr) {
            ResetParts(object.GetTransform(), -1, *projectile.model);
        }
        if (projectile.trail && trail != nullptr) {
            trail->SetColor(glm::vec4(projectile.trail->color, 1.0f));
            trail->SetWidth(projectile.trail->width);
            trail->SetTime(projectile.trail->time);
        }
        object.SetActive(true);
        return arrow;
    }
    if (gone) {
        std::erase_if(_entries, [](const Entry& entry) { return !entry.arrow; });
    }
    Arrow* arrow = Arrow::Spawn(scene, projectile, assetsManager, position, rotation);
    Keep(arrow, projectile);
    return arrow;
}

void ProjectilePool::Reserve(engine::Scene& scene, const ProjectileTemplate& projectile,
                             const AssetsManager* assetsManager, std::size_t count) {
    // Lost copies are removed first so that they do not count toward the wanted number.
    std::erase_if(_entries, [](const Entry& entry) { return !entry.arrow; });
    std::size_t kept = static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(),
                      [&projectile](const Entry& entry) { return entry.projectile == &projectile; }));
    // With 2 kept and 5 wanted, room is made for 3 more. The comparison keeps the unsigned
    // subtraction from wrapping when more are kept than wanted.
    _entries.reserve(_entries.size() + (count > kept ? count - kept : 0));
    for (; kept < count; ++kept) {
        Arrow* arrow = Arrow::Spawn(scene, projectile, assetsManager, glm::vec3(0.0f), engine::Identity());
        // Spawn passes over active copies, so one left on would count as flying and not be handed
        // out.
        arrow->GetGameObject().SetActive(false);
        Keep(arrow, projectile);
    }
}

// The template's address is stored for comparison and not read through later. The trail may be
// none, which Spawn checks before using it.
void ProjectilePool::Keep(Arrow* arrow, const ProjectileTemplate& projectile) {
    _entries.push_back(Entry{
        &projectile, engine::Ref<Arrow>(arrow),
        engine::Ref<engine::TrailRenderer>(arrow->GetGameObject().GetComponent<engine::TrailRenderer>())});
}

void ProjectilePool::Clear(engine::Scene& scene) {
    for (Entry& entry : _entries) {
        if (Arrow* arrow = entry.arrow.Get()) {
            if (arrow->GetGameObject().ActiveSelf()) {
                arrow->_destroyWhenSpent = true;
            } else {
                scene.Destroy(&arrow->GetGameObject());
            }
        }
    }
    // Flying copies leave the list as well, so a later Spawn cannot pick them up again.
    _entries.clear();
}

}  // namespace game

/*
 * Turns a kind's model description into a tree of scene objects and later switches parts of that
 * tree as the unit enters battle or dies. Build sorts references to the new objects into lists by
 * group, and the later calls walk those lists without needing the description again. Anchors for
 * shots and hits are scene objects too, so a position is read from where the model stands at the
 * moment of the call. References are checked before use, so a part that has gone is passed over.
 */
#include "game/combat/GameUnit.h"

#include "engine/core/Scene.h"
#include "game/board/AssetsManager.h"
#include "game/combat/UnitAnimator.h"
#include "game/content/Unit.h"
#include "game/content/UnitModel.h"

namespace game {

namespace {
// The position is local to the parent, so the anchor moves and turns with the model.
engine::Transform* Point(engine::Scene& scene, const char* name, glm::vec3 local, engine::Transform& parent) {
    engine::GameObject* point = scene.CreateGameObject(name, &parent);
    point->GetTransform().SetLocalPosition(local);
    return &point->GetTransform();
}
}  // namespace

GameUnit* GameUnit::Build(engine::Scene& scene, const Unit& kind, engine::Transform& parent) {
    engine::GameObject* root = scene.CreateGameObject(kind.name, &parent);
    root->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    GameUnit* model = root->AddComponent<GameUnit>();
    model->_unitAnimator = root->AddComponent<UnitAnimator>();
    const UnitModel* description = kind.modelTemplate;
    // A kind without a description still gets a usable model: its root and animator, with both
    // anchors at the root. The part lists stay empty, so InBattle and Death change nothing on it.
    if (description == nullptr) {
        model->_hitPoint = &root->GetTransform();
        model->_arrowPoint = &root->GetTransform();
        return model;
    }
    std::vector<engine::GameObject*> parts;
    parts.reserve(description->parts.size());
    for (const ModelPart& part : description->parts) {
        // A parent index counts only when it names a part already built. For part 2, parents 0 and
        // 1 are taken, while -1, 2 or 5 puts the part under the root.
        engine::Transform& partParent = part.parent >= 0 && part.parent < static_cast<int>(parts.size())
                                            ? parts[static_cast<size_t>(part.parent)]->GetTransform()
                                            : root->GetTransform();
        engine::GameObject* object = scene.CreateGameObject(part.name, &partParent);
        object->GetTransform().SetLocalPosition(part.position);
        object->GetTransform().SetLocalRotation(engine::Euler(part.rotation));
        // Parts of every group go in here, so a position in this list equals the part's index in
        // the description, which the parent, animator and turret indices rely on.
        parts.push_back(object);
        switch (part.group) {
            case ModelPart::Group::Live:
                model->_liveObjects.emplace_back(object);
                break;
            case ModelPart::Group::Wreck:
                model->_deathObjects.emplace_back(object);
                // The wreck stays hidden until Death swaps it for the live parts.
                object->SetActive(false);
                break;
            case ModelPart::Group::Battle:
                model->_inBattleObjects.emplace_back(object);
                break;
            case ModelPart::Group::Body:
                break;
        }
    }
    // An index outside the built parts is skipped, so the animator list can be shorter than the
    // description's.
    for (int index : description->additionalAnimatorParts) {
        if (index >= 0 && index < static_cast<int>(parts.size())) {
            model->_additionalAnimators.emplace_back(
                parts[static_cast<size_t>(index)]->AddComponent<UnitAnimator>());
        }
    }
    if (description->turretPart >= 0 && description->turretPart < static_cast<int>(parts.size())) {
        model->_unitTower = &parts[static_cast<size_t>(description->turretPart)]->GetTransform();
    }
    model->_hitPoint = Point(scene, "HitPoint", description->hitPoint, root->GetTransform());
    model->_arrowPoint = Point(scene, "ArrowPoint", description->arrowPoint, root->GetTransform());
    for (const glm::vec3& launch : description->launchPoints) {
        model->_launchPoints.emplace_back(Point(scene, "LaunchPoint", launch, root->GetTransform()));
    }
    return model;
}

// Battle parts leave Build switched on and go off here. InBattle must come after this, or its
// parts would be hidden again.
void GameUnit::OnStart() {
    for (auto& object : _inBattleObjects) {
        if (object) {
            object->SetActive(false);
        }
    }
}

glm::vec3 GameUnit::ArrowPoint() const {
    return _arrowPoint ? _arrowPoint->Position() : GetTransform().Position();
}

glm::vec3 GameUnit::HitPoint() const {
    return _hitPoint ? _hitPoint->Position() : GetTransform().Position();
}

// The result is a fresh list of positions, not a view of the anchors, and it is shorter than the
// anchor list when some of them have gone.
std::vector<glm::vec3> GameUnit::LaunchPoints() const {
    std::vector<glm::vec3> points;
    for (const auto& point : _launchPoints) {
        if (point) {
            points.push_back(point->Position());
        }
    }
    return points;
}

void GameUnit::InBattle() {
    for (auto& object : _inBattleObjects) {
        if (object) {
            object->SetActive(true);
        }
    }
}

// Body and battle parts are in neither list, so they keep the state they had when the unit died.
void GameUnit::Death() {
    for (auto& object : _liveObjects) {
        if (object) {
            object->SetActive(false);
        }
    }
    for (auto& object : _deathObjects) {
        if (object) {
            object->SetActive(true);
        }
    }
}

void GameUnit::PlayAdditionalAnimation() {
    for (auto& animator : _additionalAnimators) {
        if (animator) {
            animator->SetTrigger(AdditionalAnimationHash);
        }
    }
}

void GameUnit::PlayAdditionalAnimationDeath() {
    for (auto& animator : _additionalAnimators) {
        if (animator) {
            animator->SetTrigger(AdditionalAnimationDeathHash);
        }
    }
}

// Only the name is copied; null clears it to an empty string.
void GameUnit::UpdateMaterial(const NamedMaterial* material) {
    _materialName = material != nullptr ? material->name : std::string();
}

}  // namespace game

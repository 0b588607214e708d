#pragma once
// A unit's visual model built from its kind's model description: parts, anchors, the shoot signal.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

struct NamedMaterial;
struct Unit;
class UnitAnimator;

class GameUnit : public engine::Component {
public:
    static constexpr const char* AdditionalAnimationHash = "Additional";
    static constexpr const char* AdditionalAnimationDeathHash = "Death";

    // Builds the model of the kind under `parent`: one child object per part, grouped as the
    // description says, with its animator.
    static GameUnit* Build(engine::Scene& scene, const Unit& kind, engine::Transform& parent);

    engine::Event<> OnShoot;

    UnitAnimator* GetUnitAnimator() const { return _unitAnimator.Get(); }
    glm::vec3 ArrowPoint() const;
    glm::vec3 HitPoint() const;
    std::vector<glm::vec3> LaunchPoints() const;
    engine::Transform* UnitTower() const { return _unitTower.Get(); }

    void OnAnimationShoot() { OnShoot.Invoke(); }
    void InBattle();
    void Death();
    void PlayAdditionalAnimation();
    void PlayAdditionalAnimationDeath();
    void UpdateMaterial(const NamedMaterial* material);
    const std::string& MaterialName() const { return _materialName; }

protected:
    void OnStart() override;

private:
    engine::Ref<UnitAnimator> _unitAnimator;
    engine::Ref<engine::Transform> _arrowPoint;
    std::vector<engine::Ref<engine::GameObject>> _liveObjects;
    std::vector<engine::Ref<engine::GameObject>> _deathObjects;
    engine::Ref<engine::Transform> _unitTower;
    std::vector<engine::Ref<engine::GameObject>> _inBattleObjects;
    std::vector<engine::Ref<UnitAnimator>> _additionalAnimators;
    std::vector<engine::Ref<engine::Transform>> _launchPoints;
    engine::Ref<engine::Transform> _hitPoint;
    std::string _materialName;
};

}  // namespace game

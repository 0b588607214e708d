#pragma once
// A unit's visual model built from its kind's model description: parts, anchors, the shoot signal.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class MeshRenderer;
class RenderAssets;
class SpriteRenderer;
struct AnimationEvent;
struct Material;
}  // namespace engine

namespace game {

struct ModelPart;
struct NamedMaterial;
struct Unit;
struct UnitModel;
class UnitAnimator;
class UnitTower;

class GameUnit : public engine::Component {
public:
    static constexpr const char* AdditionalAnimationHash = "Additional";
    static constexpr const char* AdditionalAnimationDeathHash = "Death";
    // The clip event on which a blow lands or a projectile leaves.
    static constexpr const char* ShootEventName = "OnAnimationShoot";
    // Override sets of the extra-part animators are named after the part.
    static constexpr const char* AdditionalOverridePrefix = "Additional.";

    // Builds the model of the kind under `parent`: one child object per part, grouped as the
    // description says, with its animators.
    static GameUnit* Build(engine::Scene& scene, const Unit& kind, engine::Transform& parent);
    // One object per part of the description under `parent`, each drawing its solid (shared by shape
    // through the engine's render assets) in the part's colour with `material`; none draws the plain
    // look. Parents come before children, so part i is object i. Groups are left to the caller.
    static std::vector<engine::GameObject*> BuildParts(
        engine::Scene& scene, const UnitModel& description, engine::Transform& parent,
        const std::shared_ptr<const engine::Material>& material);

    engine::Event<> OnShoot;

    UnitAnimator* GetUnitAnimator() const { return _unitAnimator.Get(); }
    glm::vec3 ArrowPoint() const;
    glm::vec3 HitPoint() const;
    // The transform projectiles follow: the hit point, or the model itself without one.
    engine::Transform* HitPointTransform() const;
    // World positions of the launch points, in their order.
    std::vector<glm::vec3> LaunchPoints() const;
    int LaunchPointCount() const { return static_cast<int>(_launchPoints.size()); }
    glm::vec3 LaunchPoint(int index) const;
    UnitTower* GetUnitTower() const { return _unitTower.Get(); }
    const std::vector<engine::Ref<engine::Animator>>& AdditionalAnimators() const {
        return _additionalAnimators;
    }
    const std::vector<engine::Ref<engine::GameObject>>& LiveObjects() const { return _liveObjects; }
    const std::vector<engine::Ref<engine::GameObject>>& DeathObjects() const { return _deathObjects; }
    const std::vector<engine::Ref<engine::GameObject>>& InBattleObjects() const { return _inBattleObjects; }
    // Every part's renderer, whichever group it is in; the merge hint's material goes to all of them.
    const std::vector<engine::Ref<engine::MeshRenderer>>& Renderers() const { return _renderers; }

    // Raises OnShoot; the attack clips call it through their shoot event.
    void OnAnimationShoot();
    void InBattle();
    void Death();
    void PlayAdditionalAnimation();
    void PlayAdditionalAnimationDeath();
    void UpdateMaterial(const NamedMaterial* material);

    // Dresses the model in its army's colour: the uniform parts (not skin, dark gear or bright
    // markings) take the colour, and a ring in it and a soft shadow lie under the model.
    void MarkSide(glm::vec4 color);
    glm::vec4 SideColor() const { return _sideColor; }
    // Blends every part toward white by `amount` (0 shows the model's own colours): the hit flash.
    void SetFlash(float amount);
    float Flash() const { return _flash; }
    engine::SpriteRenderer* SideRing() const { return _sideRing.Get(); }
    engine::SpriteRenderer* Shadow() const { return _shadow.Get(); }
    // The pictures of the ring and the shadow, painted by the art data.
    static constexpr const char* RingSpriteName = "SideRing";
    static constexpr const char* ShadowSpriteName = "BlobShadow";
    // Whether a part of a model is part of the uniform that takes the side's colour.
    static bool TakesSideColor(const ModelPart& part);
    // A uniform part's colour in the side's colour, shaded as the part is against the model's main
    // cloth of lightness `cloth`; a near-white band made pale.
    static glm::vec3 SideShade(glm::vec3 own, glm::vec3 side, float cloth);
    static float Lightness(glm::vec3 color);
    static constexpr float PaleBandLightness = 0.85f;
    const std::string& MaterialName() const { return _materialName; }

protected:
    void OnStart() override;
    // Keeps the shadow where the sun casts it, whichever way the model faces.
    void OnLateUpdate() override;

private:
    void OnAnimationEvent(const engine::AnimationEvent& event);

    engine::Ref<UnitAnimator> _unitAnimator;
    engine::Ref<engine::Transform> _arrowPoint;
    std::vector<engine::Ref<engine::GameObject>> _liveObjects;
    std::vector<engine::Ref<engine::GameObject>> _deathObjects;
    engine::Ref<UnitTower> _unitTower;
    std::vector<engine::Ref<engine::GameObject>> _inBattleObjects;
    std::vector<engine::Ref<engine::Animator>> _additionalAnimators;
    std::vector<engine::Ref<engine::Transform>> _launchPoints;
    engine::Ref<engine::Transform> _hitPoint;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    std::string _materialName;
    engine::Subscription _animationEvents;
    const UnitModel* _description = nullptr;
    glm::vec4 _sideColor{1.0f};
    // The parts' colours once dressed in the side's colour, which the flash blends from.
    std::vector<glm::vec4> _baseColors;
    float _flash = 0.0f;
    engine::Ref<engine::SpriteRenderer> _sideRing;
    engine::Ref<engine::SpriteRenderer> _shadow;
    // The model's pose and the offsets the last shadow placing saw, so a unit that stands still
    // leaves its shadow alone.
    glm::vec3 _shadowFeet{0.0f};
    glm::quat _shadowTurn{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _shadowScale{1.0f};
    glm::vec3 _shadowHitLocal{0.0f};
    glm::vec3 _shadowLocal{0.0f};
    bool _shadowSettled = false;
};

}  // namespace game

/*
 * Turns a kind's model description into scene objects and drives their look afterwards. Build
 * creates the root, lets BuildParts make the parts, then sorts them into the lists that OnStart,
 * InBattle and Death switch on and off. MarkSide paints the parts and stores the result as the
 * base SetFlash blends from, so it has to run before a flash can show. The shoot signal goes from
 * the animator's clip event through OnAnimationEvent to OnShoot. OnLateUpdate moves the shadow
 * that MarkSide created.
 */
#include "game/units/GameUnit.h"

#include <algorithm>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/Unit.h"
#include "game/content/UnitModel.h"
#include "game/units/AssetsManager.h"
#include "game/units/PartMesh.h"
#include "game/units/UnitAnimator.h"
#include "game/units/UnitTower.h"

namespace game {

namespace {
// The offset is in the parent's local space, so under a model root scaled by 2 an offset of 1 ends
// up 2 units away.
engine::Transform* Point(engine::Scene& scene, const char* name, glm::vec3 local, engine::Transform& parent) {
    engine::GameObject* point = scene.CreateGameObject(name, &parent);
    point->GetTransform().SetLocalPosition(local);
    return &point->GetTransform();
}
}  // namespace

std::vector<engine::GameObject*> GameUnit::BuildParts(
    engine::Scene& scene, const UnitModel& description, engine::Transform& parent,
    const std::shared_ptr<const engine::Material>& material) {
    engine::RenderAssets& assets = engine::RenderAssets::Of(scene.GetEngine());
    std::vector<engine::GameObject*> parts;
    parts.reserve(description.parts.size());
    for (const ModelPart& part : description.parts) {
        // A parent index counts only if that part is already built. While part 3 is being made the
        // list holds 3 objects, so 0 to 2 are accepted, and -1 or anything from 3 up hangs the
        // part from `parent` instead.
        engine::Transform& partParent = part.parent >= 0 && part.parent < static_cast<int>(parts.size())
                                            ? parts[static_cast<size_t>(part.parent)]->GetTransform()
                                            : parent;
        engine::GameObject* object = scene.CreateGameObject(part.name, &partParent);
        object->GetTransform().SetLocalPosition(part.position);
        object->GetTransform().SetLocalRotation(engine::Euler(part.rotation));
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(PartMesh(part, assets));
        renderer->SetMaterial(material);
        renderer->SetColor(glm::vec4(part.color, 1.0f));
        parts.push_back(object);
    }
    return parts;
}

GameUnit* GameUnit::Build(engine::Scene& scene, const Unit& kind, engine::Transform& parent) {
    engine::GameObject* root = scene.CreateGameObject(kind.name, &parent);
    root->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    GameUnit* model = root->AddComponent<GameUnit>();
    auto* animator = root->AddComponent<engine::Animator>();
    model->_unitAnimator = root->AddComponent<UnitAnimator>();
    model->_unitAnimator->SetAnimator(animator);
    // The model keeps the subscription, through which the main animator's clip events reach
    // OnAnimationEvent.
    model->_animationEvents = animator->OnEvent().Subscribe(model, &GameUnit::OnAnimationEvent);
    const UnitModel* description = kind.modelTemplate;
    model->_description = description;
    // A kind without a description still gets a usable model: both anchors fall on the root, and
    // the part lists stay empty, so the loops over them do nothing.
    if (description == nullptr) {
        model->_hitPoint = &root->GetTransform();
        model->_arrowPoint = &root->GetTransform();
        return model;
    }
    root->GetTransform().SetLocalScale(glm::vec3(description->scale));
    // The plain look of the kind; the merge hint swaps it for the outlined one and back.
    model->_materialName = kind.isMachine ? AssetsManager::MachinesAtlas : AssetsManager::HumanoidAtlas;
    const std::vector<engine::GameObject*> parts =
        BuildParts(scene, *description, root->GetTransform(),
                   engine::RenderAssets::Of(scene.GetEngine()).FindMaterial(model->_materialName));
    model->_renderers.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        engine::GameObject* object = parts[i];
        const ModelPart& part = description->parts[i];
        // Renderers go in for every part, in part order. MarkSide relies on renderer i belonging
        // to part i of the description.
        model->_renderers.emplace_back(object->GetComponent<engine::MeshRenderer>());
        switch (part.group) {
            case ModelPart::Group::Live:
                model->_liveObjects.emplace_back(object);
                break;
            case ModelPart::Group::Wreck:
                model->_deathObjects.emplace_back(object);
                // Wreck parts stay hidden until Death shows them.
                object->SetActive(false);
                break;
            case ModelPart::Group::Battle:
                model->_inBattleObjects.emplace_back(object);
                break;
            // Body parts join no list, so neither InBattle nor Death switches them itself.
            case ModelPart::Group::Body:
                break;
        }
    }
    engine::AnimationLibrary* library = engine::AnimationLibrary::Of(scene.GetEngine());
    for (int index : description->additionalAnimatorParts) {
        // An index outside the part list is skipped, and the rest still get their animators.
        if (index < 0 || index >= static_cast<int>(parts.size())) {
            continue;
        }
        engine::GameObject* part = parts[static_cast<size_t>(index)];
        auto* extra = part->AddComponent<engine::Animator>();
        if (library != nullptr) {
            // A part named "rotor" looks for the set "Additional.rotor". The animator is added
            // even when no set is found.
            if (auto overrides = library->FindOverrideSet(AdditionalOverridePrefix + part->Name())) {
                extra->SetOverrides(std::move(overrides));
            }
        }
        model->_additionalAnimators.emplace_back(extra);
    }
    // Part 0 can be the turret; a negative or too large index leaves the model without a tower.
    if (description->turretPart >= 0 && description->turretPart < static_cast<int>(parts.size())) {
        model->_unitTower = parts[static_cast<size_t>(description->turretPart)]->AddComponent<UnitTower>();
    }
    // The anchors hang from the root and not from a part, so part animations do not move them. The
    // shadow placing in OnLateUpdate also needs the hit point to be a direct child of the root
    // before it can settle.
    model->_hitPoint = Point(scene, "HitPoint", description->hitPoint, root->GetTransform());
    model->_arrowPoint = Point(scene, "ArrowPoint", description->arrowPoint, root->GetTransform());
    for (const glm::vec3& launch : description->launchPoints) {
        model->_launchPoints.emplace_back(Point(scene, "LaunchPoint", launch, root->GetTransform()));
    }
    return model;
}

// Battle parts are built visible and hidden here, so InBattle has to come after the start for them
// to stay shown.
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

engine::Transform* GameUnit::HitPointTransform() const {
    return _hitPoint ? _hitPoint.Get() : &GetTransform();
}

// A bad index or a vanished point falls back to ArrowPoint, which itself falls back to the model's
// position, so callers get a usable place in every case. With three launch points, 0 to 2 are
// their own and 3 gives the arrow point.
glm::vec3 GameUnit::LaunchPoint(int index) const {
    if (index < 0 || index >= LaunchPointCount() || !_launchPoints[static_cast<size_t>(index)]) {
        return ArrowPoint();
    }
    return _launchPoints[static_cast<size_t>(index)]->Position();
}

void GameUnit::OnAnimationShoot() {
    OnShoot.Invoke();
}

void GameUnit::OnAnimationEvent(const engine::AnimationEvent& event) {
    // Clips may carry other events; only the one with this name raises the shoot signal.
    if (event.name == ShootEventName) {
        OnAnimationShoot();
    }
}

// Vanished points are left out, so the result can be shorter than LaunchPointCount, and its
// positions then no longer match the indices LaunchPoint takes.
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
            // An animator without a controller has nothing to take the trigger, so it is passed
            // over.
            if (animator->Controller() != nullptr) {
                animator->SetTrigger(AdditionalAnimationHash);
            }
        }
    }
}

void GameUnit::PlayAdditionalAnimationDeath() {
    for (auto& animator : _additionalAnimators) {
        if (animator) {
            if (animator->Controller() != nullptr) {
                animator->SetTrigger(AdditionalAnimationDeathHash);
            }
        }
    }
}

void GameUnit::UpdateMaterial(const NamedMaterial* material) {
    // The requested name is kept even if the renderer has no such material, so MaterialName tells
    // what was asked for and not what is drawn. Null clears it.
    _materialName = material != nullptr ? material->name : std::string();
    // A scene that names a material the renderer does not know draws the parts in their plain look.
    std::shared_ptr<const engine::Material> look =
        material != nullptr ? engine::RenderAssets::Of(GetEngine()).FindMaterial(material->name) : nullptr;
    for (auto& renderer : _renderers) {
        if (renderer) {
            renderer->SetMaterial(look);
        }
    }
}

glm::vec3 GameUnit::SideShade(glm::vec3 own, glm::vec3 side, float cloth) {
    const float light = Lightness(own);
    // Near-white bands become a pale tint of the side's colour, a second colour of its family.
    if (light >= PaleBandLightness) {
        // Keeps 40% of the side's colour and adds 60% white, so a channel of 0 becomes 0.6 and a
        // channel of 1 stays 1.
        return glm::mix(side, glm::vec3(1.0f), 0.6f);
    }
    // Shaded as the part is against the model's main cloth: the cloth takes the side's colour
    // itself, darker gear a darker shade of it, whatever the nation's own colours were.
    const float shade = std::clamp(light / std::max(cloth, 0.05f), 0.5f, 1.15f);
    // A grey part of 0.3 on cloth of 0.4 has shade 0.75. A side of (0.2, 0.4, 0.8) then gives
    // (0.15, 0.3, 0.6), and with a tenth of the part's own grey the result is (0.165, 0.3, 0.57).
    // The shade can reach 1.15, hence the cap at 1 on each channel; the floor of 0.05 under the
    // cloth prevents a division by zero for black.
    return glm::mix(own, glm::min(side * shade, glm::vec3(1.0f)), 0.9f);
}

float GameUnit::Lightness(glm::vec3 color) {
    // The weights add up to 1, so a grey of 0.4 has lightness 0.4, and PaleBandLightness can be
    // read on the same 0 to 1 scale.
    return glm::dot(color, glm::vec3(0.3f, 0.59f, 0.11f));
}

bool GameUnit::TakesSideColor(const ModelPart& part) {
    // The match is case-sensitive: "head" and "gunnerHead" are refused, "forehead" is not.
    if (part.name == "head" || part.name.ends_with("Head")) {
        return false;
    }
    // The spread between the strongest and weakest channel, relative to the strongest, tells vivid
    // from dull. (0.7, 0.35, 0.35) gives 0.5 and takes the side's colour; (0.8, 0.2, 0.2) gives
    // 0.75 and keeps its own. Below a strongest channel of 0.6 vividness is not asked, and below
    // 0.2 the part is refused.
    const float high = std::max({part.color.r, part.color.g, part.color.b});
    const float low = std::min({part.color.r, part.color.g, part.color.b});
    // Boots, wheels, weapons and glass stay dark; flags, armbands and flames keep their colour.
    return high >= 0.2f && (high < 0.6f || (high - low) / high <= 0.55f);
}

// Can be called again with another colour: shades start from the description's colours, not the
// renderers' current ones, so they do not pile up, and the shadow and ring are made once. Parts
// that keep their own colour are read back from their renderers, so the flash should be at zero
// when this runs.
void GameUnit::MarkSide(glm::vec4 color) {
    _sideColor = color;
    if (_description != nullptr) {
        // The main cloth: a soldier's torso, a vehicle's hull, an aircraft's body.
        float cloth = 0.4f;
        // The first name found wins, in this order; a model with none of them is shaded against
        // the default of 0.4.
        for (const char* main : {"torso", "hull", "body"}) {
            if (const int index = _description->FindPart(main); index >= 0) {
                cloth = Lightness(_description->parts[static_cast<size_t>(index)].color);
                break;
            }
        }
        for (size_t i = 0; i < _renderers.size() && i < _description->parts.size(); ++i) {
            const ModelPart& part = _description->parts[i];
            engine::MeshRenderer* renderer = _renderers[i].Get();
            if (renderer == nullptr || !TakesSideColor(part)) {
                continue;
            }
            renderer->SetColor(glm::vec4(SideShade(part.color, glm::vec3(color), cloth), 1.0f));
        }
    }
    _baseColors.clear();
    for (const auto& renderer : _renderers) {
        // A vanished renderer still adds an entry, white, so that index i means the same part in
        // both lists when SetFlash walks them.
        _baseColors.push_back(renderer ? renderer->Color() : glm::vec4(1.0f));
    }
    if (!_shadow) {
        engine::RenderAssets& assets = engine::RenderAssets::Of(GetEngine());
        const bool soldier =
            _description == nullptr || _description->skeleton == UnitModel::Skeleton::Humanoid;
        const float scale = _description != nullptr ? _description->scale : 1.0f;
        // Sizes in world units, whatever the model's own scale; a vehicle's shadow fills its cell.
        const float shadowSize = (soldier ? 1.5f : 2.6f) / scale;
        const float ringSize = 2.3f / scale;
        // Sprites are children of the scaled root, so sizes and heights are divided by its scale:
        // at scale 2 the ring is 1.15 locally and 2.3 in the world. The quarter turn about X lays
        // them flat. The ring lies higher than the shadow and sorts after it, so it is drawn on
        // top.
        auto flat = [&](const char* name, const char* sprite, float size, float height, int order) {
            engine::GameObject* object = GetScene().CreateGameObject(name, &GetTransform());
            object->GetTransform().SetLocalPosition({0.0f, height / scale, 0.0f});
            object->GetTransform().SetLocalRotation(engine::Euler(90.0f, 0.0f, 0.0f));
            auto* renderer = object->AddComponent<engine::SpriteRenderer>();
            renderer->SetSprite(assets.FindSprite(sprite));
            renderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sized);
            renderer->SetSize({size, size});
            renderer->SetSortingOrder(order);
            return renderer;
        };
        _shadow = flat("Shadow", ShadowSpriteName, shadowSize, 0.02f, 1);
        _sideRing = flat("SideRing", RingSpriteName, ringSize, 0.04f, 2);
    }
    // Only the colour channels are taken; the ring's opacity is 0.9 whatever alpha the side colour
    // has.
    _sideRing->SetColor({glm::vec3(color), 0.9f});
}

void GameUnit::OnLateUpdate() {
    engine::SpriteRenderer* shadow = _shadow.Get();
    // There is nothing to place until MarkSide has made the shadow.
    if (shadow == nullptr) {
        return;
    }
    const engine::Transform& transform = GetTransform();
    engine::Transform& shadowTransform = shadow->GetTransform();
    const engine::Transform* hitPoint = _hitPoint.Get();
    const glm::vec3 feet = transform.Position();
    // A unit that stands still, with its shadow where the last placing left it, needs no placing:
    // where the shadow goes follows from the model's pose and the two offsets alone.
    const glm::quat turn = transform.Rotation();
    const glm::vec3 scale = transform.LossyScale();
    const glm::vec3 shadowLocal = shadowTransform.LocalPosition();
    const glm::vec3 hitLocal = hitPoint != nullptr ? hitPoint->LocalPosition() : glm::vec3(0.0f);
    // The comparison is exact, without a tolerance, so even a very slow drift leads to a new
    // placing. The shadow's own local position is compared too, which catches a move made from
    // elsewhere.
    if (_shadowSettled && engine::BitwiseEqual(feet, _shadowFeet) &&
        engine::BitwiseEqual(turn, _shadowTurn) && engine::BitwiseEqual(scale, _shadowScale) &&
        engine::BitwiseEqual(shadowLocal, _shadowLocal) && engine::BitwiseEqual(hitLocal, _shadowHitLocal)) {
        return;
    }
    // The hit point and the shadow hang right under the model, so their places follow from the
    // model's pose and their own offsets; their turns and scales are of no use here.
    auto heightOf = [&transform](const engine::Transform& point) {
        return point.Parent() == &transform ? transform.TransformPoint(point.LocalPosition()).y
                                            : point.Position().y;
    };
    // Cast from the model's middle: its hit point's height above its feet.
    const float hitHeight = hitPoint != nullptr ? heightOf(*hitPoint) : feet.y;
    // Feet at 0 and a hit point at 1.2 give 1.2; a hit point below the feet counts as 0.
    const float middle = std::max(0.0f, hitHeight - feet.y);
    glm::vec3 at = feet + engine::Lighting::ShadowOffset(middle);
    // The sun's offset moves the shadow only sideways. Its height stays what it was, which keeps
    // the small lift above the ground.
    at.y = heightOf(shadowTransform);
    shadowTransform.SetPosition(at);
    _shadowFeet = feet;
    _shadowTurn = turn;
    _shadowScale = scale;
    _shadowHitLocal = hitLocal;
    // Read back after the move, because the local position is derived from the world one. After a
    // unit stops, the placing that still shifts the shadow leaves it unsettled, the next one that
    // shifts nothing settles it, and later frames return early.
    _shadowLocal = shadowTransform.LocalPosition();
    // Only a placing that moved nothing is sure to move nothing again; the memo also needs both
    // points to hang under the model, or their places depend on more than its pose.
    _shadowSettled = engine::BitwiseEqual(shadowLocal, _shadowLocal) &&
                     shadowTransform.Parent() == &transform &&
                     (hitPoint == nullptr || hitPoint->Parent() == &transform);
}

// Blends from the stored base colours and not from the current ones, so repeated calls do not add
// up and 0 restores the look exactly. Before MarkSide the base list is empty and only the amount
// is recorded.
void GameUnit::SetFlash(float amount) {
    _flash = engine::Clamp01(amount);
    for (size_t i = 0; i < _renderers.size() && i < _baseColors.size(); ++i) {
        if (engine::MeshRenderer* renderer = _renderers[i].Get()) {
            // The blend stops at 85% white, so a full flash still hints at the part's colour: a
            // channel of 0.2 becomes 0.88.
            renderer->SetColor(glm::mix(_baseColors[i], glm::vec4(1.0f), _flash * 0.85f));
        }
    }
}

}  // namespace game

/*
 * Draws a unit's health bar as layered sprites and keeps it at a fixed world tilt while the unit
 * turns. Setup builds the layers once, then sets tint, badge, height and orientation for the given
 * unit; Refresh takes a new health reading and resizes the fills. OnUpdate works between readings:
 * it undoes the turn inherited from the parent and lets the trailing fraction drift towards the
 * current one. Setup has to come first, since it creates the renderers and records the rotation
 * that OnUpdate restores.
 */
#include "game/combat/StatusBar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/content/ArtPalette.h"
#include "game/content/Unit.h"
#include "game/content/UnitModel.h"
#include "game/units/MergedUnit.h"

namespace game {

std::vector<std::string> StatusBar::SpriteNames() {
    std::vector<std::string> names{BackSpriteName, FillSpriteName};
    for (int stage = 1; stage <= BadgeStages; ++stage) {
        names.push_back(BadgeSpritePrefix + std::to_string(stage));
    }
    return names;
}

void StatusBar::EnsureLayers() {
    // The background stands for all four layers, which are created together, so a repeated Setup
    // reuses them.
    if (_background) {
        return;
    }
    engine::RenderAssets& assets = engine::RenderAssets::Of(GetEngine());
    const ArtPalette& colors = ArtPalette::Of(GetEngine());
    engine::Scene& scene = GetGameObject().GetScene();
    auto layer = [&](const char* name, const char* sprite, glm::vec3 at, int order, glm::vec4 color) {
        engine::GameObject* object = scene.CreateGameObject(name, &GetTransform());
        object->GetTransform().SetLocalPosition(at);
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(sprite != nullptr ? assets.FindSprite(sprite) : nullptr);
        renderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sized);
        renderer->SetSortingOrder(order);
        renderer->SetColor(color);
        return renderer;
    };
    // The fills hang at x = 1.5 / 2 = 0.75, the inner edge, so a change of width moves only their
    // other end.
    const glm::vec3 edge(InnerWidth / 2.0f, 0.0f, 0.0f);
    _background = layer("Background", BackSpriteName, glm::vec3(0.0f), BackOrder, colors.healthBack);
    _background->SetSize({Width, Height});
    _slowBar = layer("SlowBar", FillSpriteName, edge, BackOrder + 1, colors.healthTrail);
    _image = layer("Image", FillSpriteName, edge, BackOrder + 2, _tint);
    // On the bar's left as the camera sees it (its local +x), mirrored back since it is seen from
    // behind its plane.
    _badge = layer("StageBadge", nullptr, {Width / 2.0f + BadgeSize * 0.55f, 0.0f, 0.0f}, BackOrder + 3,
                   glm::vec4(1.0f));
    _badge->SetSize({BadgeSize, BadgeSize});
    _badge->SetFlipX(true);
}

void StatusBar::ShowFills() {
    if (_image) {
        _image->SetSize({InnerWidth * Fill(), InnerHeight});
    }
    ShowSlowFill();
}

void StatusBar::ShowSlowFill() {
    if (_slowBar) {
        _slowBar->SetSize({InnerWidth * SlowFill(), InnerHeight});
    }
}

void StatusBar::Setup(const MergedUnit& unit) {
    EnsureLayers();
    // Needs the layers from above. A bar set up again after standing at 0.3 gets a full fill while
    // its trail climbs from 0.3.
    Refresh(100.0f, 100.0f);
    _tint = ArtPalette::Of(GetEngine()).Side(unit.IsEnemy);
    _image->SetColor(_tint);
    // A level of 12 shows badge 9 and a level of 0 shows badge 1; stage 0 is kept for a unit
    // without data and clears the sprite.
    _stage = unit.data != nullptr ? std::clamp(unit.data->lvl, 1, BadgeStages) : 0;
    _badge->SetSprite(
        _stage > 0
            ? engine::RenderAssets::Of(GetEngine()).FindSprite(BadgeSpritePrefix + std::to_string(_stage))
            : nullptr);
    engine::Transform& transform = GetTransform();
    transform.SetRotation(engine::Euler(Tilt, 0.0f, 0.0f));
    glm::vec3 local = transform.LocalPosition();
    // The offset is in the model's own units: a model drawn larger carries its bar higher.
    if (unit.data != nullptr) {
        local.y = unit.data->uiOffset *
                  (unit.data->modelTemplate != nullptr ? unit.data->modelTemplate->scale : 1.0f);
    }
    transform.SetLocalPosition(local);
    // Kept as a world rotation; clearing _held makes the next update apply it whatever turns were
    // remembered before.
    _rotation = transform.Rotation();
    _held = false;
}

void StatusBar::Refresh(float value, float maxValue) {
    auto& tweens = engine::TweenManager::Of(GetEngine());
    tweens.Kill(GetTransform(), true);
    // The trail restarts from the last reading, even if it was still catching up: after 1.0, 0.7
    // and 0.4 it starts at 0.7 over a fill of 0.4.
    _prevValue = _value;
    // A maximum of zero gives an empty bar instead of a division by zero.
    _value = maxValue != 0.0f ? value / maxValue : 0.0f;
    ShowFills();
    tweens.PunchScale(GetTransform(), glm::vec3(0.2f), 0.1f, 1, 1.0f);
}

void StatusBar::OnUpdate() {
    engine::Transform& transform = GetTransform();
    const engine::Transform* parent = transform.Parent();
    const glm::quat parentRotation =
        parent != nullptr ? parent->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat localRotation = transform.LocalRotation();
    // The local turn that keeps the fixed world turn depends on the unit's turn alone.
    if (!_held || !engine::BitwiseEqual(parentRotation, _heldParentRotation) ||
        !engine::BitwiseEqual(localRotation, _heldLocalRotation)) {
        transform.SetRotation(_rotation);
        _held = true;
        _heldParentRotation = parentRotation;
        // Read back after SetRotation, which changes the local turn; the value from before would
        // look like a change on the next frame.
        _heldLocalRotation = transform.LocalRotation();
    }
    // Between refreshes only the trailing bar moves, and once it has caught up it stands as the last
    // step left it.
    const float before = _prevValue;
    // Closes a share of the gap equal to the frame time: a gap of 0.3 shrinks by 0.006 in a 0.02 s
    // frame. The clamp keeps a frame longer than a second from overshooting.
    _prevValue += (_value - _prevValue) * engine::Clamp01(GetEngine().GetTime().FrameTime());
    if (!engine::BitwiseEqual(before, _prevValue)) {
        ShowSlowFill();
    }
}

}  // namespace game

#include "game/combat/StatusBar.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/board/MergedUnit.h"
#include "game/content/ArtPalette.h"
#include "game/content/Unit.h"
#include "game/content/UnitModel.h"

namespace game {

namespace {

constexpr glm::vec2 SpritePixels{64.0f, 32.0f};
constexpr float SpriteCorner = SpritePixels.y / 2.0f;

// A white pill whose round ends keep their shape when stretched: the border is the corner, and the
// pixels per unit make the corner half the layer's height.
engine::Sprite Pill(const char* name, glm::vec2 pivot, float worldHeight) {
    engine::Sprite sprite;
    sprite.name = name;
    sprite.size = SpritePixels;
    sprite.pivot = pivot;
    sprite.border = glm::vec4(SpriteCorner);
    sprite.pixelsPerUnit = SpritePixels.y / worldHeight;
    engine::SpriteLayer shape;
    shape.shape = engine::SpriteLayer::Shape::RoundedRect;
    shape.cornerRadius = 0.5f;
    sprite.recipe.push_back(shape);
    return sprite;
}

// A disc with a digit drawn from seven bars, as on a clock: readable at a few pixels' size.
engine::Sprite Badge(int digit) {
    engine::Sprite sprite;
    sprite.name = StatusBar::BadgeSpritePrefix + std::to_string(digit);
    sprite.size = {64.0f, 64.0f};
    engine::SpriteLayer disc;
    disc.shape = engine::SpriteLayer::Shape::Circle;
    disc.color = {1.0f, 0.84f, 0.25f, 1.0f};
    engine::SpriteLayer rim = disc;
    rim.color = {0.35f, 0.22f, 0.05f, 1.0f};
    rim.lineWidth = 0.08f;
    sprite.recipe = {disc, rim};
    // Segments a to g: top, top right, bottom right, bottom, bottom left, top left, middle.
    constexpr int Lit[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const float l = 0.36f, r = 0.64f, b = 0.24f, m = 0.5f, t = 0.76f, w = 0.07f;
    const glm::vec4 areas[7] = {{l, t - w, r, t + w}, {r - w, m, r + w, t}, {r - w, b, r + w, m},
                                {l, b - w, r, b + w}, {l - w, b, l + w, m}, {l - w, m, l + w, t},
                                {l, m - w, r, m + w}};
    for (int segment = 0; segment < 7; ++segment) {
        if ((Lit[digit % 10] & (1 << segment)) == 0) {
            continue;
        }
        engine::SpriteLayer bar;
        bar.area = areas[segment];
        bar.color = {0.2f, 0.12f, 0.02f, 1.0f};
        sprite.recipe.push_back(bar);
    }
    return sprite;
}

}  // namespace

void StatusBar::RegisterSprites(engine::RenderAssets& assets) {
    for (int stage = 1; stage <= BadgeStages; ++stage) {
        if (assets.FindSprite(BadgeSpritePrefix + std::to_string(stage)) == nullptr) {
            assets.RegisterSprite(Badge(stage));
        }
    }
    if (assets.FindSprite(BackSpriteName) == nullptr) {
        assets.RegisterSprite(Pill(BackSpriteName, {0.5f, 0.5f}, Height));
    }
    if (assets.FindSprite(FillSpriteName) == nullptr) {
        // The game's camera looks at the bars from behind their plane, so their local +x edge is the
        // one on the left of the screen: the fills grow from there.
        assets.RegisterSprite(Pill(FillSpriteName, {1.0f, 0.5f}, InnerHeight));
    }
}

void StatusBar::EnsureLayers() {
    if (_background) {
        return;
    }
    engine::RenderAssets& assets = engine::RenderAssets::Of(GetEngine());
    RegisterSprites(assets);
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
    const glm::vec3 edge(InnerWidth / 2.0f, 0.0f, 0.0f);
    _background = layer("Background", BackSpriteName, glm::vec3(0.0f), BackOrder, BackColor);
    _background->SetSize({Width, Height});
    _slowBar = layer("SlowBar", FillSpriteName, edge, BackOrder + 1, SlowColor);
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
    Refresh(100.0f, 100.0f);
    _tint = ArtPalette::Of(GetEngine()).Side(unit.IsEnemy);
    _image->SetColor(_tint);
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
    _rotation = transform.Rotation();
    _held = false;
}

void StatusBar::Refresh(float value, float maxValue) {
    auto& tweens = engine::TweenManager::Of(GetEngine());
    tweens.Kill(GetTransform(), true);
    _prevValue = _value;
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
        _heldLocalRotation = transform.LocalRotation();
    }
    // Between refreshes only the trailing bar moves, and once it has caught up it stands as the last
    // step left it.
    const float before = _prevValue;
    _prevValue += (_value - _prevValue) * engine::Clamp01(GetEngine().GetTime().FrameTime());
    if (!engine::BitwiseEqual(before, _prevValue)) {
        ShowSlowFill();
    }
}

}  // namespace game

#include "game/combat/StatusBar.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/board/MergedUnit.h"
#include "game/combat/SideColors.h"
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

}  // namespace

void StatusBar::RegisterSprites(engine::RenderAssets& assets) {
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
        renderer->SetSprite(assets.FindSprite(sprite));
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
}

void StatusBar::ShowFills() {
    if (_image) {
        _image->SetSize({InnerWidth * Fill(), InnerHeight});
    }
    if (_slowBar) {
        _slowBar->SetSize({InnerWidth * SlowFill(), InnerHeight});
    }
}

void StatusBar::Setup(const MergedUnit& unit) {
    EnsureLayers();
    Refresh(100.0f, 100.0f);
    _tint = SideColors::For(unit.IsEnemy);
    _image->SetColor(_tint);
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
    GetTransform().SetRotation(_rotation);
    _prevValue += (_value - _prevValue) * engine::Clamp01(GetEngine().GetTime().FrameTime());
    ShowFills();
}

}  // namespace game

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

// The strokes of a digit on the badge, in fractions of the sprite from its bottom-left: straight
// bars, round bowls, and patches of the disc's colour painted over a bowl to open it.
class DigitStrokes {
public:
    explicit DigitStrokes(std::vector<engine::SpriteLayer>& layers) : _layers(layers) {}

    void Bar(glm::vec2 from, glm::vec2 to) {
        const glm::vec2 middle = (from + to) * 0.5f;
        const glm::vec2 along = to - from;
        const float half = glm::length(along) * 0.5f + Stroke * 0.5f;
        engine::SpriteLayer bar;
        bar.shape = engine::SpriteLayer::Shape::RoundedRect;
        bar.cornerRadius = 0.5f;
        bar.area = {middle.x - half, middle.y - Stroke * 0.5f, middle.x + half, middle.y + Stroke * 0.5f};
        bar.rotation = glm::degrees(std::atan2(along.y, along.x));
        bar.color = StatusBar::BadgeDigitColor;
        _layers.push_back(bar);
    }
    void Bowl(glm::vec2 centre, float radius) {
        engine::SpriteLayer ring;
        ring.shape = engine::SpriteLayer::Shape::Circle;
        ring.area = {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
        ring.lineWidth = Stroke / (2.0f * radius);
        ring.color = StatusBar::BadgeDigitColor;
        _layers.push_back(ring);
    }
    void Open(glm::vec4 area) {
        engine::SpriteLayer patch;
        patch.area = area;
        patch.color = StatusBar::BadgeColor;
        _layers.push_back(patch);
    }

    static constexpr float Stroke = 0.07f;

private:
    std::vector<engine::SpriteLayer>& _layers;
};

// A white digit shaped as type sets it (bowls and diagonals, not a clock's seven bars, whose 2 and 3
// read as S and E) on a dark slate disc with a pale rim: nothing like a coin, whose yellow means
// money.
engine::Sprite Badge(int digit) {
    engine::Sprite sprite;
    sprite.name = StatusBar::BadgeSpritePrefix + std::to_string(digit);
    sprite.size = {128.0f, 128.0f};
    engine::SpriteLayer disc;
    disc.shape = engine::SpriteLayer::Shape::Circle;
    disc.color = StatusBar::BadgeColor;
    engine::SpriteLayer rim = disc;
    rim.color = StatusBar::BadgeRimColor;
    rim.lineWidth = 0.08f;
    sprite.recipe = {disc, rim};
    DigitStrokes strokes(sprite.recipe);
    // The digit stands in [0.34, 0.66] x [0.23, 0.77].
    switch (digit % 10) {
        case 0: {
            engine::SpriteLayer ring;
            ring.shape = engine::SpriteLayer::Shape::Circle;
            ring.area = {0.36f, 0.23f, 0.64f, 0.77f};
            ring.lineWidth = DigitStrokes::Stroke / 0.28f;
            ring.color = StatusBar::BadgeDigitColor;
            sprite.recipe.push_back(ring);
            break;
        }
        case 1:
            strokes.Bar({0.54f, 0.77f}, {0.54f, 0.23f});
            strokes.Bar({0.54f, 0.77f}, {0.42f, 0.67f});
            break;
        case 2:
            strokes.Bowl({0.5f, 0.62f}, 0.15f);
            strokes.Open({0.33f, 0.45f, 0.5f, 0.62f});
            strokes.Open({0.5f, 0.45f, 0.67f, 0.55f});
            strokes.Bar({0.613f, 0.555f}, {0.36f, 0.26f});
            strokes.Bar({0.36f, 0.26f}, {0.65f, 0.26f});
            break;
        case 3:
            strokes.Bowl({0.5f, 0.635f}, 0.135f);
            strokes.Bowl({0.5f, 0.365f}, 0.145f);
            strokes.Open({0.33f, 0.39f, 0.48f, 0.66f});
            break;
        case 4:
            strokes.Bar({0.57f, 0.77f}, {0.35f, 0.4f});
            strokes.Bar({0.35f, 0.4f}, {0.67f, 0.4f});
            strokes.Bar({0.57f, 0.77f}, {0.57f, 0.23f});
            break;
        case 5:
            strokes.Bowl({0.5f, 0.37f}, 0.15f);
            strokes.Open({0.33f, 0.29f, 0.44f, 0.5f});
            strokes.Bar({0.37f, 0.76f}, {0.64f, 0.76f});
            strokes.Bar({0.37f, 0.76f}, {0.37f, 0.5f});
            break;
        case 6:
            strokes.Bowl({0.5f, 0.36f}, 0.145f);
            strokes.Bar({0.365f, 0.4f}, {0.56f, 0.77f});
            break;
        case 7:
            strokes.Bar({0.35f, 0.76f}, {0.65f, 0.76f});
            strokes.Bar({0.65f, 0.76f}, {0.44f, 0.23f});
            break;
        case 8:
            strokes.Bowl({0.5f, 0.635f}, 0.13f);
            strokes.Bowl({0.5f, 0.365f}, 0.145f);
            break;
        case 9:
            strokes.Bowl({0.5f, 0.64f}, 0.145f);
            strokes.Bar({0.635f, 0.6f}, {0.46f, 0.23f});
            break;
        default:
            break;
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

#include "game/combat/StatusBar.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "game/board/MergedUnit.h"

namespace game {

void StatusBar::Setup(const MergedUnit& unit) {
    Refresh(100.0f, 100.0f);
    _tint = unit.IsEnemy ? glm::vec4(1.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    engine::Transform& transform = GetTransform();
    transform.SetRotation(engine::Euler(Tilt, 0.0f, 0.0f));
    glm::vec3 local = transform.LocalPosition();
    local.y = unit.data != nullptr ? unit.data->uiOffset : local.y;
    transform.SetLocalPosition(local);
    _rotation = transform.Rotation();
}

void StatusBar::Refresh(float value, float maxValue) {
    auto& tweens = engine::TweenManager::Of(GetEngine());
    tweens.Kill(GetTransform(), true);
    _prevValue = _value;
    _value = maxValue != 0.0f ? value / maxValue : 0.0f;
    tweens.PunchScale(GetTransform(), glm::vec3(0.2f), 0.1f, 1, 1.0f);
}

void StatusBar::OnUpdate() {
    GetTransform().SetRotation(_rotation);
    _prevValue += (_value - _prevValue) * engine::Clamp01(GetEngine().GetTime().FrameTime());
}

}  // namespace game

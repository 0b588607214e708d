/*
 * Stretches the arrow's picture back and forth between a short width and the distance to the
 * removal cell, while that cell pulses in scale. Setup measures the distance, starts the pulse and
 * turns the arrow; the routine then changes the size frame by frame until the component is
 * disabled.
 */
#include "game/board/GridArrowHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/board/InputProvider.h"

namespace game {

namespace {
constexpr float ShortWidth = 3.0f;
}

void GridArrowHelper::SetSceneReferences(engine::GameObject* arrow, engine::GameObject* body,
                                         engine::Transform* deletingSell, InputProvider* inputProvider,
                                         glm::vec3 up) {
    _arrow = arrow;
    _body = body;
    _deletingSellTransform = deletingSell;
    _inputProvider = inputProvider;
    V3 = up;
}

bool GridArrowHelper::IsBodyShown() const {
    return _body && _body->ActiveSelf();
}

void GridArrowHelper::Setup(glm::vec3 from) {
    engine::Transform* target = _deletingSellTransform.Get();
    if (target == nullptr) {
        return;
    }
    auto& tweens = engine::TweenManager::Of(GetEngine());
    // Setup may run again while a pulse is going; the old tween is ended first, or two would drive
    // the same scale.
    tweens.Kill(*target, true);
    tweens.Scale(*target, target->LocalScale() * 1.2f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    _distance = engine::Distance(from, target->Position());
    _size = {ShortWidth, _size.y};
    if (_arrow) {
        _arrow->GetTransform().SetPosition(from);
    }
    // Only one routine may run, since each would move the same size towards its own target.
    StopAllRoutines();
    StartRoutine(ArrowRoutine());
    glm::vec3 direction = target->Position() - GetTransform().Position();
    direction.y = 0.0f;
    // A start right above or below the cell leaves no flat direction to look along, so the
    // rotation stays as it was.
    if (engine::SqrMagnitude(direction) >= 0.00001f * 0.00001f) {
        GetTransform().SetRotation(engine::LookRotation(direction, V3));
    }
}

engine::Routine GridArrowHelper::ArrowRoutine() {
    glm::vec2 target{_distance, _size.y};
    while (true) {
        const float t = engine::Clamp01(3.0f * GetEngine().GetTime().FrameTime());
        // Each frame covers a share of what is left: at 0.02 seconds a frame, 6 percent. The steps
        // shrink as the end nears, so arrival is judged by a small squared distance.
        _size = engine::Lerp(_size, target, t);
        const glm::vec2 d = _size - target;
        if (glm::dot(d, d) < engine::kVectorSqrEpsilon) {
            // The exact comparison works because target.x is only ever set from these two values.
            target.x = target.x == _distance ? ShortWidth : _distance;
        }
        if (_body) {
            _body->SetActive(!(_inputProvider && _inputProvider->IsSelected()));
            // The picture points along its own y axis, which lies along the arrow's way.
            if (auto* picture = _body->GetComponent<engine::SpriteRenderer>()) {
                picture->SetSize({_size.y, _size.x});
            }
        }
        co_await engine::NextFrame();
    }
}

void GridArrowHelper::OnDisable() {
    StopAllRoutines();
}

}  // namespace game

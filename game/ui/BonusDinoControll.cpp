/*
 * Runs an object along a straight line from its resting place to an end point, keeps a UI pointer
 * over it and offers a reward when it is tapped. Activate starts a run; OnUpdate then moves the
 * runner, places the finger, tests for arrival and, last, for a tap. A tap and a battle's end both
 * go through ForceEnd, which just puts the runner on the end point, so the arrival branch of
 * OnUpdate is the one place that closes a run.
 */
#include "game/ui/BonusDinoControll.h"

#include <algorithm>

#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/board/InputProvider.h"
#include "game/services/IBattleManager.h"
#include "game/ui/BonusPopup.h"

namespace game {

void BonusDinoControll::SetSceneReferences(const BonusDinoControllScene& scene) {
    _endPoint = scene.endPoint;
    _speed = scene.speed;
    _bonusPopup = scene.bonusPopup;
    _bonusFingerUI = scene.bonusFingerUI;
    _parentRect = scene.parentRect;
    _camera = scene.camera;
}

void BonusDinoControll::OnCreate() {
    // Must be read before Activate moves the object: it is both the origin of the line and the
    // place the runner returns to.
    _startPosition = GetTransform().Position();
}

void BonusDinoControll::OnEnable() {
    _battleEnd = IBattleManager::OnBattleEnd.Subscribe(this, &BonusDinoControll::ForceEnd);
}

void BonusDinoControll::OnDisable() {
    // Without a subscription, a battle's end leaves a resting runner where it is.
    _battleEnd.Reset();
}

engine::GameObject* BonusDinoControll::FingerObject() const {
    engine::RectTransform* finger = _bonusFingerUI.Get();
    return finger != nullptr ? &finger->GetGameObject() : nullptr;
}

// Does not check for a run under way: a second call would send the runner back to the entry point
// with the new value, so callers ask CanStart first.
void BonusDinoControll::Activate(int bonusValue) {
    GetGameObject().SetActive(true);
    if (engine::GameObject* finger = FingerObject()) {
        finger->SetActive(true);
    }
    _isProcess = true;
    _bonusValue = bonusValue;
    // The resting place lies well off screen; the run starts at the screen's edge on the same line,
    // so the runner and its finger come into view at once in any window shape.
    GetTransform().SetPosition(EntryPoint());
}

glm::vec3 BonusDinoControll::EntryPoint() const {
    engine::Camera* camera = _camera.Get();
    engine::Transform* endPoint = _endPoint.Get();
    if (camera == nullptr || endPoint == nullptr) {
        return _startPosition;
    }
    // Measured from the stored resting place, not from the current position, so the line is the
    // same for each run.
    const glm::vec3 way = endPoint->Position() - _startPosition;
    const glm::vec2 size(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
    constexpr int Steps = 128;
    for (int step = 0; step <= Steps; ++step) {
        const glm::vec3 screen =
            camera->WorldToScreenPoint(_startPosition + way * (static_cast<float>(step) / Steps));
        // The depth test drops points behind the camera, whose x and y could still fall inside the
        // screen.
        if (screen.z > 0.0f && screen.x >= 0.0f && screen.x <= size.x && screen.y >= 0.0f &&
            screen.y <= size.y) {
            // One step back from the first visible sample: seen first at step 40, the run starts
            // at 39/128 of the way. The max keeps step 0 at the resting place.
            return _startPosition + way * (static_cast<float>(std::max(step - 1, 0)) / Steps);
        }
    }
    return _startPosition;
}

void BonusDinoControll::OnUpdate() {
    if (!_isProcess) {
        return;
    }
    engine::Transform* endPoint = _endPoint.Get();
    if (endPoint == nullptr) {
        return;
    }
    engine::DrawPacing::Of(GetEngine()).HoldFullRate();  // the runner crosses the screen smoothly
    engine::Transform& transform = GetTransform();
    const float step = _speed * GetEngine().GetTime().FrameTime();
    transform.SetPosition(engine::MoveTowards(transform.Position(), endPoint->Position(), step));
    PlaceFinger();
    const glm::vec3 offset = transform.Position() - endPoint->Position();
    // Compares squares, so 1e-10 means 0.00001 units. After ForceEnd the offset is zero and this
    // branch closes the run.
    if (glm::dot(offset, offset) < ArriveSqrDistance) {
        _isProcess = false;
        transform.SetPosition(_startPosition);
        GetGameObject().SetActive(false);
        if (engine::GameObject* finger = FingerObject()) {
            finger->SetActive(false);
        }
        return;
    }
    // After the move, so a tapped run ends on the next frame, as it does after a battle's end.
    if (IsTapped()) {
        OnTap();
    }
}

void BonusDinoControll::PlaceFinger() {
    engine::RectTransform* finger = _bonusFingerUI.Get();
    engine::RectTransform* parent = _parentRect.Get();
    engine::Camera* camera = _camera.Get();
    if (finger == nullptr || parent == nullptr || camera == nullptr) {
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(GetTransform().Position());
    const engine::UIRect rect = parent->Rect();
    const glm::vec2 size = parent->SizeDelta();
    // At least 1, so a camera with no pixels yet cannot cause a division by zero.
    const float pixelWidth = static_cast<float>(std::max(camera->PixelWidth(), 1));
    const float pixelHeight = static_cast<float>(std::max(camera->PixelHeight(), 1));
    // Scales pixels to the parent's units, then moves the origin from its corner to its middle.
    // With a parent 1080 wide on 2160 pixels, x = 540 gives 270 - 540 = -270.
    finger->SetAnchoredPosition({screen.x * rect.width / pixelWidth - size.x * 0.5f,
                                 screen.y * rect.height / pixelHeight - size.y * 0.5f});
}

bool BonusDinoControll::IsTapped() const {
    const engine::Input& input = GetEngine().GetInput();
    engine::Camera* camera = _camera.Get();
    if (!input.WentDown() || camera == nullptr || InputProvider::isUIShown) {
        return false;
    }
    // A press on an on-screen control belongs to that control, not to the runner behind it.
    if (engine::EventSystem* events = engine::EventSystem::Current(GetEngine())) {
        if (events->RaycastTopmost(input.Position()) != nullptr) {
            return false;
        }
    }
    const auto hit =
        engine::PhysicsWorld::Of(GetEngine()).Raycast(camera->ScreenPointToRay(input.Position()));
    // The hit must be on this very object; one on something else, even a child, is no tap.
    return hit && &hit->GetGameObject() == &GetGameObject();
}

void BonusDinoControll::OnTap() {
    if (BonusPopup* popup = _bonusPopup.Get()) {
        popup->Show(_bonusValue);
    }
    ForceEnd();
}

void BonusDinoControll::ForceEnd() {
    // Leaves _isProcess set, so CanStart stays false until the next OnUpdate sees the arrival.
    if (engine::Transform* endPoint = _endPoint.Get()) {
        GetTransform().SetPosition(endPoint->Position());
    }
}

}  // namespace game

/*
 * Turns rises of the user's balance into "+N" labels that fly to the balance display. Balance
 * events add each gain to a running sum; the frame update sends that sum off as one flyer, then
 * moves those in the air. Landed flyers are hidden and used again, and the scene must be set
 * before the start for them to be made ahead.
 */
#include "game/ui/CoinFlyer.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/profile/User.h"
#include "game/ui/ToUiFormat.h"

namespace game {

void CoinFlyer::SetScene(engine::RectTransform* target, engine::RectTransform* layer,
                         std::function<void(engine::Label&)> style) {
    _target = target;
    _layer = layer;
    _style = std::move(style);
}

int CoinFlyer::Flying() const {
    return static_cast<int>(
        std::count_if(_flyers.begin(), _flyers.end(), [](const Flyer& f) { return f.flying; }));
}

void CoinFlyer::OnEnable() {
    // Counting begins from the balance as it stands, so a gain made while this was disabled does
    // not fly.
    _lastBalance = User::Balance();
    _onBalance = User::OnBalanceUpdated.Subscribe(this, [this] { OnBalance(); });
}

void CoinFlyer::OnStart() {
    _lastBalance = User::Balance();
    _flyers.reserve(MostFlying + 1);
    // Ends at the first null: with no layer yet, Launch makes flyers as they are needed.
    while (static_cast<int>(_flyers.size()) < MostFlying && AddFlyer() != nullptr) {
    }
}

void CoinFlyer::OnDisable() {
    _onBalance.Reset();
}

void CoinFlyer::OnBalance() {
    const float balance = User::Balance();
    // Spending moves the mark but takes nothing from the sum: 100, 130, 110, 115 gathers 30 + 5 =
    // 35.
    if (balance > _lastBalance) {
        _gathered += balance - _lastBalance;
    }
    _lastBalance = balance;
}

void CoinFlyer::Launch(float amount) {
    engine::RectTransform* layer = _layer.Get();
    // Reduced motion: nothing flies; the balance label has already changed.
    if (layer == nullptr || User::ReducedMotion()) {
        return;
    }
    auto it =
        std::find_if(_flyers.begin(), _flyers.end(), [](const Flyer& f) { return !f.flying && f.label; });
    Flyer* free = it != _flyers.end() ? &*it : AddFlyer();
    if (free == nullptr) {
        return;
    }
    // Somewhere over the middle of the field, a little apart each time.
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    const glm::vec2 size = layer->Rect().Size();
    // In a 1000 by 2000 layer this gives x from 350 to 650 and y from 980 to 1220.
    free->from = {size.x * (0.5f + 0.15f * spread(_looks)), size.y * (0.55f + 0.06f * spread(_looks))};
    free->age = 0.0f;
    free->flying = true;
    std::string text(1, '+');
    text.append(ToUiFormat(amount));
    free->label->SetText(std::move(text));
    free->label->GetGameObject().SetActive(true);
}

CoinFlyer::Flyer* CoinFlyer::AddFlyer() {
    engine::RectTransform* layer = _layer.Get();
    if (layer == nullptr) {
        return nullptr;
    }
    engine::GameObject* object = GetScene().CreateGameObject("CoinFlyer", &layer->GetTransform());
    engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetSizeDelta({320.0f, 90.0f});
    auto* label = object->AddComponent<engine::Label>();
    label->SetFontSize(64.0f);
    if (_style) {
        _style(*label);
    }
    object->SetActive(false);
    _flyers.push_back({label});
    return &_flyers.back();
}

void CoinFlyer::OnUpdate() {
    const float step = GetEngine().GetTime().UnscaledFrameTime();
    _gatherAge += step;
    // The age runs on through quiet times, so a first gain flies at once and later ones wait out
    // GatherSeconds. A sum under 0.5 stays gathered.
    if (_gathered >= 0.5f && _gatherAge >= GatherSeconds) {
        Launch(_gathered);
        _gathered = 0.0f;
        _gatherAge = 0.0f;
    }
    const engine::RectTransform* target = _target.Get();
    const engine::RectTransform* layer = _layer.Get();
    for (Flyer& flyer : _flyers) {
        engine::Label* label = flyer.label.Get();
        if (!flyer.flying || label == nullptr) {
            continue;
        }
        flyer.age += step;
        const float t = std::min(1.0f, flyer.age / FlightSeconds);
        glm::vec2 to = flyer.from;
        if (target != nullptr && layer != nullptr) {
            // Measured from the layer's lower-left corner, where the flyers are anchored.
            to = target->CanvasRect().Center() - layer->CanvasRect().Min();
        }
        // It rises a moment, then speeds to the balance.
        const float ease = t * t;
        // At t = 0.5 it is a quarter of the way along and lifted by 15.
        label->GetRectTransform().SetAnchoredPosition(glm::mix(flyer.from, to, ease) +
                                                      glm::vec2(0.0f, 60.0f * t * (1.0f - t)));
        glm::vec4 color = label->Color();
        // At t = 0.9 alpha is 0.5; the 1.0 undoes the fade of the label's last flight.
        color.a = t < 0.8f ? 1.0f : (1.0f - t) / 0.2f;
        label->SetColor(color);
        if (t >= 1.0f) {
            flyer.flying = false;
            label->GetGameObject().SetActive(false);
        }
    }
}

}  // namespace game

#pragma once
// The look of coins coming in: a "+N" with a coin that flies from the field to the balance. The balance
// label changes at once; this only shows it. Its scatter draws from a stream of its own, never the game's
// seeded one, so it changes no battle and no replay.

#include <functional>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Math.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class CoinFlyer : public engine::Component {
public:
    // Gains closer together than this fly as one: hits pay many small sums a second.
    static constexpr float GatherSeconds = 0.35f;
    static constexpr float FlightSeconds = 0.7f;
    // The most in the air at once: one leaves every gathering, and each flies for a flight.
    static constexpr int MostFlying = static_cast<int>(FlightSeconds / GatherSeconds) + 1;

    // `target` is the balance the coins fly to; the flyers are made under `layer`, a canvas-filling
    // rect of the HUD's canvas, each given the scene's look for an amount by `style`.
    void SetScene(engine::RectTransform* target, engine::RectTransform* layer,
                  std::function<void(engine::Label&)> style);
    // The flyers in the air now.
    int Flying() const;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct Flyer {
        engine::Ref<engine::Label> label;
        glm::vec2 from{0.0f};
        float age = 0.0f;
        bool flying = false;
    };
    void OnBalance();
    void Launch(float amount);
    // A resting flyer; made while the scene starts, so that coins coming in make nothing.
    Flyer* AddFlyer();

    engine::Ref<engine::RectTransform> _target;
    engine::Ref<engine::RectTransform> _layer;
    std::function<void(engine::Label&)> _style;
    engine::Subscription _onBalance;
    std::vector<Flyer> _flyers;
    std::minstd_rand _looks{0x5eed};
    float _lastBalance = 0.0f;
    float _gathered = 0.0f;
    float _gatherAge = 0.0f;
};

}  // namespace game

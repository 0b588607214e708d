#pragma once
// The glow behind the drone button: lit only while every rocket is charged and no strike is under way,
// so the button says at a glance that a tap now calls the drone.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BayraktartController;

class DroneReadyGlow : public engine::Component {
public:
    void SetController(BayraktartController* controller) { _controller = controller; }
    bool IsLit() const { return _lit; }

protected:
    void OnLateUpdate() override;

private:
    engine::Ref<BayraktartController> _controller;
    bool _lit = false;
};

}  // namespace game

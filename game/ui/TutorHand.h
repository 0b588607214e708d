#pragma once
// A hand that pulses over a control while the introductory tutorial is at one stage, so a new player
// sees what to tap; it lets every tap through and hides itself at every other stage.

#include "engine/core/Component.h"

namespace game {

class TutorHand : public engine::Component {
public:
    // The profile's tutorial stage at which the hand shows.
    int Stage() const { return _stage; }
    void SetStage(int stage) { _stage = stage; }
    bool IsShown() const { return _shown; }

protected:
    // Shown or hidden from the start, so a scene's first picture has no hand of another stage.
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowAtItsStage();

    int _stage = 0;
    bool _shown = false;
};

}  // namespace game

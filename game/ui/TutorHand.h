#pragma once
// A hand that pulses over a control while the introductory tutorial is at one stage, so a new player
// sees what to tap, with a caption saying what the tap does; both let every tap through and hide at
// every other stage.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace game {

class TutorHand : public engine::Component {
public:
    // The profile's tutorial stage at which the hand shows.
    int Stage() const { return _stage; }
    void SetStage(int stage) { _stage = stage; }
    bool IsShown() const { return _shown; }
    void SetCaption(engine::Label* caption) { _caption = caption; }

protected:
    // Shown or hidden from the start, so a scene's first picture has no hand of another stage.
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowAtItsStage();

    engine::Ref<engine::Label> _caption;
    int _stage = 0;
    bool _shown = false;
};

}  // namespace game

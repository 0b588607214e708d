#pragma once
// The lobby tutorial's backdrop; the first stage ends when the first battle starts.

#include "engine/core/Component.h"

namespace game {

class TutorialController : public engine::Component {
public:
    // Hides the backdrop and moves the tutorial to stage 1 ("Tutor" = 1).
    virtual void EndFirstStage();
};

}  // namespace game

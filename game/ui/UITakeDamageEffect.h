#pragma once
// A floating value label: shows a number, plays its clip once and hides itself.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class UITakeDamageEffect : public engine::Component {
public:
    void SetRewardLabel(engine::Label* label) { _rewardLabel = label; }

    // Values below 0.5 show nothing.
    void Play(float value);

protected:
    void OnCreate() override;

private:
    engine::Routine PlayRoutine();

    engine::Ref<engine::Label> _rewardLabel;
    engine::Ref<engine::ClipAnimation> _animation;
};

}  // namespace game

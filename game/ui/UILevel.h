#pragma once
// The label with the number of the level being played ("LEVEL 7"), written once at scene start.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace game {

class UILevel : public engine::Component {
public:
    void SetLevelLabel(engine::Label* label) { _levelLabel = label; }

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Label> _levelLabel;
};

}  // namespace game

#pragma once
// The label with the number of the level being played ("LEVEL 7"), written once at scene start.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class UiKit;

class UILevel : public engine::Component {
public:
    // Builds the level at the kit's UILevel rect of the HUD `hud`. Beside the board there is no top bar
    // under it: it gets a plate of its own there, shown only on a wide screen, so it reads on snow as
    // well as on grass.
    static UILevel* Build(const UiKit& kit, engine::Transform& hud);

    void SetLevelLabel(engine::Label* label) { _levelLabel = label; }

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Label> _levelLabel;
};

}  // namespace game

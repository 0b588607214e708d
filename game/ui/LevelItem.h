#pragma once
// One level of the level strip: passed, current or still ahead.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class LevelItem : public engine::Component {
public:
    void SetStates(engine::GameObject* activeState, engine::GameObject* inactiveState,
                   engine::GameObject* currentState);

    void Refresh(bool isActive, bool isCurrent);

private:
    engine::Ref<engine::GameObject> _activeState;
    engine::Ref<engine::GameObject> _inactiveState;
    engine::Ref<engine::GameObject> _currentState;
};

}  // namespace game

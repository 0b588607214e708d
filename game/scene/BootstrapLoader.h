#pragma once
// The bootstrap scene's one job: load the game scene once it has started.

#include <string>

#include "engine/core/Component.h"

namespace game {

class BootstrapLoader : public engine::Component {
public:
    std::string sceneName = "Main";

protected:
    void OnStart() override;
};

}  // namespace game

#pragma once
// The developer panel's hidden way in: an invisible corner control that shows or hides the panel after
// several quick taps, so a player's stray tap never opens it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class CheatMenuOpener : public engine::Component {
public:
    // `taps` taps on the control within `window` seconds of real time flip the panel.
    void SetSceneReferences(engine::Button* hiddenButton, engine::GameObject* panel, int taps, float window);

    int Taps() const { return _taps; }

protected:
    void OnStart() override;

private:
    void OnHiddenTap();

    engine::Ref<engine::Button> _hiddenButton;
    engine::Ref<engine::GameObject> _panel;
    int _taps = 5;
    float _window = 2.0f;
    int _count = 0;
    float _firstTapTime = 0.0f;
};

}  // namespace game

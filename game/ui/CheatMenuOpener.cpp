/*
 * Counts taps on a hidden button and flips the panel's active state once enough of them fall
 * within one time window.
 */
#include "game/ui/CheatMenuOpener.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void CheatMenuOpener::SetSceneReferences(engine::Button* hiddenButton, engine::GameObject* panel, int taps,
                                         float window) {
    _hiddenButton = hiddenButton;
    _panel = panel;
    _taps = taps;
    _window = window;
}

void CheatMenuOpener::OnStart() {
    if (engine::Button* button = _hiddenButton.Get()) {
        button->AddListener(this, [this] { OnHiddenTap(); });
    }
}

void CheatMenuOpener::OnHiddenTap() {
    const float now = GetEngine().GetTime().RealTime();
    // The window runs from the first tap of a series. With 5 taps in 2 s, a tap 2.1 s after the
    // first becomes tap 1 of a new series.
    if (_count == 0 || now - _firstTapTime > _window) {
        _count = 0;
        _firstTapTime = now;
    }
    if (++_count < _taps) {
        return;
    }
    _count = 0;
    if (engine::GameObject* panel = _panel.Get()) {
        panel->SetActive(!panel->ActiveSelf());
    }
}

}  // namespace game

#pragma once
// The show/hide animation of a window or pop-up: each Toggle flips between opened and closed, scaling
// the object (or fading its canvas group) over Duration() seconds. It neither activates nor
// deactivates the object: windows do that, and wait Duration() before hiding the object after a close.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class UITween final : public Component {
public:
    enum class Mode { Scale, Fade };

    void Toggle();
    void Show();
    void Hide();
    // Flips at the call, before the animation ends: a Show makes it opened at once.
    bool IsOpened() const { return _opened; }
    bool IsPlaying() const { return _tween.IsActive(); }

    // Seconds; 0 or less jumps straight to the end state.
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    Mode GetMode() const { return _mode; }
    void SetMode(Mode mode) { _mode = mode; }
    Ease ShowEase() const { return _showEase; }
    void SetShowEase(Ease ease) { _showEase = ease; }
    Ease HideEase() const { return _hideEase; }
    void SetHideEase(Ease ease) { _hideEase = ease; }
    glm::vec3 OpenedScale() const { return _openedScale; }
    void SetOpenedScale(glm::vec3 scale) { _openedScale = scale; }
    glm::vec3 ClosedScale() const { return _closedScale; }
    void SetClosedScale(glm::vec3 scale) { _closedScale = scale; }
    // Game time by default, so the windows' waits on game time line up with the animation.
    bool UsesRealTime() const { return _realTime; }
    void SetUsesRealTime(bool realTime) { _realTime = realTime; }
    // The state it takes on creation, at once and without animation (closed unless set).
    bool StartsOpened() const { return _startsOpened; }
    void SetStartsOpened(bool opened) { _startsOpened = opened; }
    // Jumps to a state without animation.
    void Snap(bool opened);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Play(bool opened);
    void Apply(bool opened);

    Mode _mode = Mode::Scale;
    float _duration = 0.3f;
    Ease _showEase = Ease::OutBack;
    Ease _hideEase = Ease::InQuad;
    glm::vec3 _openedScale{1.0f};
    glm::vec3 _closedScale{0.0f};
    bool _realTime = false;
    bool _startsOpened = false;
    bool _opened = false;
    TweenHandle _tween;
};

}  // namespace engine

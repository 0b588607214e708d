/*
 * Plays a clip by moving a playhead on each update and posing the bound transforms at its time.
 * Event listeners run in the middle of that advance and may stop playback or swap the clip.
 */
#include "engine/anim/ClipAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void ClipAnimation::SetClip(std::shared_ptr<const AnimationClip> clip) {
    _playing = false;
    _binding.ClearClipCache();
    _clip = std::move(clip);
    _playhead.Restart();
}

bool ClipAnimation::Play() {
    if (!_clip) {
        return false;
    }
    if (!_binding.IsBound()) {
        _binding.Bind(GetTransform(), nullptr);
    }
    _playhead.Restart();
    _playing = true;
    ApplyPose();
    return true;
}

void ClipAnimation::OnEnable() {
    if (_playOnEnable) {
        Play();
    }
}

void ClipAnimation::OnUpdate() {
    if (!_playing || !_clip) {
        return;
    }
    float delta = GetEngine().GetTime().FrameTime();
    if (delta <= 0.0f) {
        return;
    }
    const AnimationClip* clip = _clip.get();
    Ref<ClipAnimation> self(this);
    _playhead.Advance(*clip, delta, [&](const AnimationEvent& event) {
        _onEvent.Invoke(event);
        return self && _clip.get() == clip && _playing;
    });
    // Nothing below may touch members once a listener has destroyed this component; after a mere
    // Stop the pose is still applied.
    if (!self || _clip.get() != clip) {
        return;
    }
    // With length 1, a step of 0.1 from 0.95 reaches 1.05 and ends play.
    if (!_clip->loop && _playhead.Time() >= _clip->length) {
        _playing = false;
    }
    ApplyPose();
}

void ClipAnimation::ApplyPose() {
    _binding.ApplyClip(*_clip, _playhead.SampleTime(*_clip));
}

}  // namespace engine

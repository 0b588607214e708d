#pragma once
// Plays one clip on an object and its parts, for UI effects and simple props: play, length, playing.

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayhead.h"
#include "engine/anim/PoseBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// Tracks name the object itself (".") or its parts by name. Plays on game time in OnUpdate; a clip
// that does not loop stops at its end and holds its last pose.
class ClipAnimation final : public Component {
public:
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* Clip() const { return _clip.get(); }
    // The clip's length in seconds (0 without a clip), at speed 1.
    float Length() const { return _clip ? _clip->length : 0.0f; }

    // Starts the clip from its beginning (again, when already playing). False without a clip.
    bool Play();
    // Stops where it is; the pose stays.
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }
    float Time() const { return _playhead.Time(); }

    // Play the clip each time the object becomes active.
    bool PlayOnEnable() const { return _playOnEnable; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }

    Event<const AnimationEvent&>& OnEvent() { return _onEvent; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void ApplyPose();

    std::shared_ptr<const AnimationClip> _clip;
    ClipPlayhead _playhead;
    PoseBinding _binding;
    bool _playing = false;
    bool _playOnEnable = false;
    Event<const AnimationEvent&> _onEvent;
};

}  // namespace engine

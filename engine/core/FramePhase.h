#pragma once
// The slots of a frame, in the order they run; modules hang their systems on them.

namespace engine {

// Time advances before every phase. Within a phase the engine's own work runs first (start steps and
// OnUpdate in Update, routines in Routines, OnLateUpdate in LateUpdate, deferred destroys in Destroy,
// the pending scene load in SceneLoad), then the systems added to it, in the order they were added.
enum class FramePhase {
    Input,             // the platform fills Input
    Update,            // pending start steps, then OnUpdate in creation order
    Routines,          // routines whose wait is over
    Navigation,        // the navigation crowd
    Tweens,            // tweens
    LateUpdate,        // OnLateUpdate
    Destroy,           // deferred destroys
    SceneLoad,         // a LoadScene asked for this frame
    PreferenceCommit,  // the preference store writes this frame's changes
    Render,
    Audio,
};

inline constexpr int FramePhaseCount = static_cast<int>(FramePhase::Audio) + 1;

}  // namespace engine

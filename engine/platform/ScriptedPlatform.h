#pragma once
// A real backend played by a program: the wrapped platform keeps its window, its size (resizes
// included) and its quit, while frames take a fixed step and the pointer follows a script, not the
// mouse. So a watched bot plays the very game it plays headless. Paced, each frame is shown at the
// clock's pace times a speed; unpaced, frames run as fast as they are drawn.

#include <chrono>
#include <optional>

#include "engine/platform/IPlatform.h"
#include "engine/platform/ScriptedPointer.h"

namespace engine {

class ScriptedPlatform final : public IPlatform {
public:
    // `speed` is game seconds per second of the clock (2: twice as fast); none runs unpaced.
    ScriptedPlatform(IPlatform& inner, float frameStep, std::optional<float> speed);

    ScriptedPointer& Pointer() { return _pointer; }

    glm::ivec2 ScreenSize() const override { return _inner.ScreenSize(); }
    float NextFrameDelta() override { return _frameStep; }
    // The inner platform's events are handled (quit, resize) but its pointer is replaced by the
    // script's, and focus changes are not reported: a scripted run plays on in the background.
    PlatformEvents Poll(Input& input) override;
    // Presents, then waits until the frame is due when paced. A frame that took longer than its
    // share of the clock is not made up for: a slow machine plays slower, never skipping frames.
    void Present() override;
    void PresentUnchanged() override;
    bool ShouldQuit() const override { return _inner.ShouldQuit(); }
    std::vector<std::string> PreferredLocales() const override { return _inner.PreferredLocales(); }
    // A run that only reads frames back (a hidden window) has nothing to show: its frames are not
    // handed to the wrapped platform, whose swap may wait on the display for every one of them.
    void SetShowing(bool showing) { _showing = showing; }

private:
    void Pace();

    using Clock = std::chrono::steady_clock;

    IPlatform& _inner;
    float _frameStep;
    std::optional<Clock::duration> _framePeriod;
    std::optional<Clock::time_point> _due;
    bool _showing = true;
    ScriptedPointer _pointer;
};

}  // namespace engine

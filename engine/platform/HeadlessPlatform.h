#pragma once
// The backend without window, GPU or sound: a fixed frame step and a scripted pointer.

#include <optional>

#include "engine/math/Math.h"
#include "engine/platform/IPlatform.h"
#include "engine/platform/ScriptedPointer.h"

namespace engine {

class HeadlessPlatform final : public IPlatform {
public:
    static constexpr float DefaultFrameStep = 1.0f / 60.0f;

    explicit HeadlessPlatform(glm::ivec2 screenSize = {1080, 1920}, float frameStep = DefaultFrameStep)
        : _screenSize(screenSize), _frameStep(frameStep) {}

    glm::ivec2 ScreenSize() const override { return _screenSize; }
    void SetScreenSize(glm::ivec2 size) { _screenSize = size; }
    float FrameStep() const { return _frameStep; }
    void SetFrameStep(float seconds) { _frameStep = seconds; }

    // The scripted pointer (pixels, origin bottom-left); see ScriptedPointer for when presses show.
    ScriptedPointer& Pointer() { return _pointer; }
    void SetPointerPosition(glm::vec2 position) { _pointer.SetPosition(position); }
    glm::vec2 PointerPosition() const { return _pointer.Position(); }
    void Press() { _pointer.Press(); }
    void Press(glm::vec2 position) { _pointer.Press(position); }
    void Release() { _pointer.Release(); }
    bool IsPressed() const { return _pointer.IsPressed(); }
    // The mouse wheel turns by that many notches before the next frame (+y: scroll up).
    void Scroll(glm::vec2 notches) { _scroll += notches; }

    void RequestQuit() { _quit = true; }
    // The app goes to the background / comes back: the next poll reports it.
    void Pause() { _pauseChange = true; }
    void Resume() { _pauseChange = false; }

    float NextFrameDelta() override { return _frameStep; }
    PlatformEvents Poll(Input& input) override;
    void Present() override { ++_presentCount; }
    bool ShouldQuit() const override { return _quit; }
    int PresentCount() const { return _presentCount; }

private:
    glm::ivec2 _screenSize;
    float _frameStep;
    ScriptedPointer _pointer;
    glm::vec2 _scroll{0.0f};
    bool _quit = false;
    std::optional<bool> _pauseChange;
    int _presentCount = 0;
};

}  // namespace engine

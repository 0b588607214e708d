#pragma once
// The backend a player runs: an SDL2 window with an OpenGL 3.3 core context, the mouse or a finger as
// the primary pointer, focus and minimising reported as pause.

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/IPlatform.h"

namespace engine {

// One keyboard step for a focused text field, in the order typed.
struct TypedEntry {
    enum class Kind { Text, Backspace, Submit };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8, for Text
};

struct DesktopSettings {
    glm::ivec2 windowSize{540, 960};  // logical window size; the drawable may be larger on high-DPI screens
    std::string title;                // the window's caption, given by the program
    bool vsync = true;
    bool hidden = false;  // tests and screenshots need no visible window
    // Presents at most this many frames a second, waiting after a swap that came early; 0 lifts the
    // cap. Where vsync blocks, a cap at the display's rate never waits.
    int maxFramesPerSecond = 0;
};

class DesktopPlatform final : public IPlatform {
public:
    // The window with its GL context made current, or nullptr with the reason when no display or no
    // GL 3.3 core context can be had.
    static std::unique_ptr<DesktopPlatform> Open(const DesktopSettings& settings,
                                                 std::string* error = nullptr);
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Makes the window's GL context current on the calling thread, or lets go of it there: a context is
    // current on one thread at a time, so another thread may take it in between. False when SDL refuses.
    bool SetContextCurrent(bool current);

    // Drawable pixels.
    glm::ivec2 ScreenSize() const override;
    // The measured length of the last frame (the first frame assumes 1/60 s).
    float NextFrameDelta() override;
    PlatformEvents Poll(Input& input) override;
    void Present() override;
    // Keeps the frame cap's pace without swapping: the window goes on showing the last frame.
    void PresentUnchanged() override;
    bool ShouldQuit() const override { return _quit; }
    // SDL's list of the system's preferred locales, then the environment's.
    std::vector<std::string> PreferredLocales() const override;
    void RequestQuit() { _quit = true; }
    // Sizes the window so that its drawable is `pixels` (as near as the display's scale allows).
    void ResizeTo(glm::ivec2 pixels);

    // Keyboard text for a focused text field, collected while text input is on. Each poll hands what
    // was typed since the last one to the handler, when there is one; otherwise it waits for TakeTyped.
    void SetTextInputActive(bool active);
    bool TextInputActive() const { return _textInput; }
    void SetTextHandler(std::function<void(std::vector<TypedEntry>)> handler) {
        _textHandler = std::move(handler);
    }
    std::vector<TypedEntry> TakeTyped();

    bool VsyncActive() const { return _vsync; }
    int MaxFramesPerSecond() const { return _maxFramesPerSecond; }
    void SetMaxFramesPerSecond(int framesPerSecond) { _maxFramesPerSecond = std::max(framesPerSecond, 0); }
    // The refresh rate of the window's display, or 60 when the display does not say.
    int DisplayRefreshRate() const;
    SDL_Window* Window() const { return _window; }
    int PresentCount() const { return _presentCount; }

    // Feeds one SDL event as if polled; tests use it to drive the pointer and the app lifecycle.
    void HandleEvent(const SDL_Event& event);

private:
    // Waits until the frame cap lets the next frame start.
    void Pace();
    DesktopPlatform() = default;
    glm::vec2 ToPointerPixels(float windowX, float windowY) const;
    glm::vec2 TouchToPointerPixels(float normalizedX, float normalizedY) const;
    void Press(glm::vec2 position);
    void Release(glm::vec2 position);
    void ReportPaused(bool paused);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _vsync = false;
    bool _quit = false;
    bool _textInput = false;
    std::vector<TypedEntry> _typed;
    std::function<void(std::vector<TypedEntry>)> _textHandler;

    glm::vec2 _position{0.0f, 0.0f};
    bool _down = false;
    bool _pressedSincePoll = false;
    bool _releasedSincePoll = false;
    glm::vec2 _scrollSincePoll{0.0f};
    std::optional<SDL_FingerID> _finger;  // the finger that drives the pointer while it is down

    bool _paused = false;
    std::optional<bool> _pauseChange;

    Uint64 _lastCounter = 0;
    Uint64 _nextPresent = 0;  // the performance counter before which the next swap waits (with a cap)
    int _maxFramesPerSecond = 0;
    int _presentCount = 0;
};

}  // namespace engine

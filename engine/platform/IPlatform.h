#pragma once
// What a backend gives the engine: the screen, the pointer, presenting a frame, quit and pause reports.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Input;

// What happened to the app since the last poll.
struct PlatformEvents {
    bool quitRequested = false;
    std::optional<bool> paused;  // set when the app went to the background (true) or came back (false)
};

class IPlatform {
public:
    virtual ~IPlatform() = default;

    // Pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    // The seconds the coming frame covers (the headless backend: its fixed step).
    virtual float NextFrameDelta() = 0;
    // Fills the pointer for the frame that starts now and reports app events.
    virtual PlatformEvents Poll(Input& input) = 0;
    virtual void Present() = 0;
    // A frame that drew nothing new: the last picture stays; a paced backend still keeps its pace.
    virtual void PresentUnchanged() { Present(); }
    virtual bool ShouldQuit() const = 0;
    // The user's preferred locales, most wanted first ("de_DE.UTF-8", "pt-BR"); by default the
    // environment's (LC_ALL, LC_MESSAGES, LANG).
    virtual std::vector<std::string> PreferredLocales() const { return EnvironmentLocales(); }

    static std::vector<std::string> EnvironmentLocales();
};

}  // namespace engine

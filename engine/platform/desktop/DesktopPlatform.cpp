/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's event queue into per-frame
 * input. Poll drains the queue through HandleEvent, which gathers the pointer, press edges,
 * scroll, typed entries and pause changes, and then hands them over. The mouse and one finger
 * share a single pointer through Press and Release. Both present calls end in Pace, which holds
 * the frame cap.
 */
#include "engine/platform/desktop/DesktopPlatform.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A null error means the caller does not want the reason.
void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

}  // namespace

// Returns null on failure, and each failing exit first undoes what was set up before it. The
// platform object is made only once the window and context exist, so from then on its destructor
// does the releasing.
std::unique_ptr<DesktopPlatform> DesktopPlatform::Open(const DesktopSettings& settings, std::string* error) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Probing for a display with no X or Wayland server to talk to only prints the client libraries'
    // complaints; the answer is known already.
    if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SetError(error, "no display");
        return nullptr;
    }
#endif
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touch screens drive the pointer through the finger events below, not through synthesised clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Otherwise a mouse click would also arrive as a finger, which would claim _finger and shut
    // out mouse motion.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Ask for the session's own display server by name: left to choose, SDL now and then passes
    // over a reachable X server and settles on its off-screen driver.
    std::vector<const char*> drivers;
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        if (SDL_getenv("WAYLAND_DISPLAY") != nullptr) {
            drivers.push_back("wayland");
        }
        if (SDL_getenv("DISPLAY") != nullptr) {
            drivers.push_back("x11");
        }
    }
    drivers.push_back(nullptr);  // SDL's own choice
    bool initialised = false;
    for (const char* driver : drivers) {
        // With both WAYLAND_DISPLAY and DISPLAY set, the tries are wayland, x11, then null; the
        // first that initialises ends the loop. With SDL_VIDEODRIVER set, null is the sole entry.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            initialised = true;
            break;
        }
    }
    if (!initialised) {
        SetError(error, std::string("no display: ") + SDL_GetError());
        return nullptr;
    }
    // Without a display SDL settles on its off-screen driver; a player would see nothing, so that
    // only counts as a display when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        SetError(error, "no display");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // These must be set before the window is created, because SDL chooses the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.windowSize.x, settings.windowSize.y, flags);
    if (window == nullptr) {
        SetError(error, std::string("cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        SetError(error, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<DesktopPlatform> platform(new DesktopPlatform());
    platform->_window = window;
    platform->_context = context;
    // Records whether SDL accepted the swap interval (0 means success), not just whether vsync was
    // asked for.
    platform->_vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    // SDL can switch text input on while video starts; it stays off until SetTextInputActive asks
    // for it.
    SDL_StopTextInput();
    platform->SetMaxFramesPerSecond(settings.maxFramesPerSecond);
    platform->_lastCounter = SDL_GetPerformanceCounter();
    return platform;
}

// Releases in the reverse order of Open: the context before its window, the video subsystem last.
DesktopPlatform::~DesktopPlatform() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A null context detaches it from the calling thread. An OpenGL context can be current on one
// thread at a time, so it must be let go here before another thread takes it.
bool DesktopPlatform::SetContextCurrent(bool current) {
    return SDL_GL_MakeCurrent(_window, current ? _context : nullptr) == 0;
}

// The drawable size is in pixels and can be larger than the window's own units on a high-DPI
// display. The floor of 1 matters to ResizeTo, which divides by a scale made from this size.
glm::ivec2 DesktopPlatform::ScreenSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return {std::max(width, 1), std::max(height, 1)};
}

float DesktopPlatform::NextFrameDelta() {
    const Uint64 now = SDL_GetPerformanceCounter();
    // Before the first swap there is no earlier frame to measure, so the step is a fixed 1/60 s
    // and leaves out the time spent since Open. PresentUnchanged does not raise _presentCount, so
    // it does not end this start-up case.
    const double seconds = _presentCount == 0 ? 1.0 / 60.0
                                              : static_cast<double>(now - _lastCounter) /
                                                    static_cast<double>(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    return static_cast<float>(seconds);
}

// Takes drawable pixels, while SDL sizes a window in its own units, so the request is divided by
// the pixels per unit. A 400x300 window with an 800x600 drawable has scale 2: asking for 1000x500
// pixels sets 500x250 units.
void DesktopPlatform::ResizeTo(glm::ivec2 pixels) {
    int windowW = 1;
    int windowH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    const glm::vec2 scale = glm::vec2(ScreenSize()) / glm::vec2(std::max(windowW, 1), std::max(windowH, 1));
    const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::vec2(pixels) / scale)), glm::ivec2(1));
    SDL_SetWindowSize(_window, size.x, size.y);
}

// In a 400x300 window with an 800x600 drawable, an event at (100, 50) becomes (200, 600 - 100) =
// (200, 500).
glm::vec2 DesktopPlatform::ToPointerPixels(float windowX, float windowY) const {
    int windowW = 1;
    int windowH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    const glm::vec2 drawable(ScreenSize());
    const glm::vec2 scale = drawable / glm::vec2(std::max(windowW, 1), std::max(windowH, 1));
    // SDL counts from the top; the game's pointer counts from the bottom.
    return {windowX * scale.x, drawable.y - windowY * scale.y};
}

// SDL gives finger positions as fractions of the window, counted from the top: in an 800x600
// drawable (0.25, 0.25) becomes (200, 450).
glm::vec2 DesktopPlatform::TouchToPointerPixels(float normalizedX, float normalizedY) const {
    const glm::vec2 drawable(ScreenSize());
    return {normalizedX * drawable.x, (1.0f - normalizedY) * drawable.y};
}

// Only a change from up to down raises the edge, so a finger landing while the mouse button is
// held just moves the pointer. The edge stays set until Poll, which keeps a click shorter than a
// frame from being lost.
void DesktopPlatform::Press(glm::vec2 position) {
    _position = position;
    if (!_down) {
        _down = true;
        _pressedSincePoll = true;
    }
}

// The position moves even when nothing was down, but the edge needs a press before it: once a
// window leave has ended a drag, a late button-up adds no second release.
void DesktopPlatform::Release(glm::vec2 position) {
    _position = position;
    if (_down) {
        _down = false;
        _releasedSincePoll = true;
    }
}

// Losing focus and being minimised may both arrive for one switch; the repeat is dropped here. A
// pause and a resume between two polls leave only the last value, so the next poll reports false.
void DesktopPlatform::ReportPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    _pauseChange = paused;
}

void DesktopPlatform::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Press(
                    ToPointerPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Release(
                    ToPointerPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports its values reversed, so the sign is turned back. Notches
                // add up until the next poll.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                _scrollSincePoll +=
                    glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip;
            }
            break;
        case SDL_MOUSEMOTION:
            // While a finger owns the pointer, mouse motion must not pull it away.
            if (event.motion.which != SDL_TOUCH_MOUSEID && !_finger.has_value()) {
                _position =
                    ToPointerPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
            // The first finger down owns the pointer until it lifts. Others are ignored, and since
            // their ids do not match _finger, their motion and lifting change nothing.
            if (!_finger.has_value()) {
                _finger = event.tfinger.fingerId;
                Press(TouchToPointerPixels(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (_finger == event.tfinger.fingerId) {
                _position = TouchToPointerPixels(event.tfinger.x, event.tfinger.y);
            }
            break;
        case SDL_FINGERUP:
            if (_finger == event.tfinger.fingerId) {
                _finger.reset();
                Release(TouchToPointerPixels(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_TEXTINPUT:
            if (_textInput) {
                // Neighbouring pieces of text join into one entry, while a key entry between them
                // starts a new one, so the typing order survives: "ab", backspace, "c" gives Text
                // "ab", Backspace, Text "c".
                if (!_typed.empty() && _typed.back().kind == TypedEntry::Kind::Text) {
                    _typed.back().text += event.text.text;
                } else {
                    _typed.push_back({TypedEntry::Kind::Text, event.text.text});
                }
            }
            break;
        case SDL_KEYDOWN:
            // Backspace and return do not come as text events, so they are taken from key presses.
            // A held key repeats its key-down, and each repeat adds an entry.
            if (_textInput && event.key.keysym.sym == SDLK_BACKSPACE) {
                _typed.push_back({TypedEntry::Kind::Backspace, {}});
            } else if (_textInput &&
                       (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
                _typed.push_back({TypedEntry::Kind::Submit, {}});
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            ReportPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            ReportPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    ReportPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    ReportPaused(false);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // A drag that leaves the window ends there, so no unit is left hanging on the pointer.
                    if (_down && !_finger.has_value() &&
                        (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) == 0) {
                        // A button still held lets the drag go on outside the window, and a finger
                        // ends with its own lift event.
                        Release(_position);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

PlatformEvents DesktopPlatform::Poll(Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    // _down is the state after the whole queue, so the edges travel separately: a click that
    // starts and ends between two polls gives down false with both pressed and released true.
    input.SetFrameState(_position, _down, _pressedSincePoll, _releasedSincePoll);
    input.SetScrollDelta(_scrollSincePoll);
    _scrollSincePoll = glm::vec2(0.0f);
    // The entries leave _typed before the handler runs, so a handler that calls SetTextInputActive
    // does not clear the list it is reading. Without a handler they stay queued for TakeTyped.
    if (_textHandler && !_typed.empty()) {
        _textHandler(TakeTyped());
    }
    _pressedSincePoll = false;
    _releasedSincePoll = false;
    PlatformEvents events;
    events.quitRequested = _quit;
    events.paused = _pauseChange;
    _pauseChange.reset();
    return events;
}

void DesktopPlatform::Present() {
    SDL_GL_SwapWindow(_window);
    ++_presentCount;
    Pace();
}

// Without a swap the last picture stays up; the wait is still needed, or unchanged frames would
// run past the cap.
void DesktopPlatform::PresentUnchanged() {
    Pace();
}

void DesktopPlatform::Pace() {
    // Zero or less means no cap, and leaving here also keeps zero out of the division below.
    if (_maxFramesPerSecond <= 0) {
        return;
    }
    // A steady schedule rather than a fixed pause after each frame: the time a frame took counts
    // toward its period, and a late frame starts the schedule afresh instead of rushing to catch up.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(_maxFramesPerSecond);
    Uint64 now = SDL_GetPerformanceCounter();
    if (_nextPresent > now) {
        std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(_nextPresent - now) /
                                                                  static_cast<double>(frequency)));
        now = SDL_GetPerformanceCounter();
    }
    // With a 10 ms period and _nextPresent at 100, arriving at 94 sleeps about 6 ms and sets 110,
    // or a little more if the sleep overran; arriving at 125 does not sleep and sets 135.
    _nextPresent = std::max(_nextPresent, now) + period;
}

int DesktopPlatform::DisplayRefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    // SDL reports a rate of 0 when it is unknown; that and a failed query both fall back to 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

void DesktopPlatform::SetTextInputActive(bool active) {
    if (active == _textInput) {
        return;
    }
    _textInput = active;
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
    // Dropped on both switching on and off, so text left from one use cannot show up in the next.
    // A call that changes nothing returns earlier and keeps the queue.
    _typed.clear();
}

std::vector<TypedEntry> DesktopPlatform::TakeTyped() {
    std::vector<TypedEntry> typed;
    typed.swap(_typed);
    return typed;
}

}  // namespace engine

namespace engine {

// SDL's list comes first and the environment's follows as a fallback; duplicates are kept.
// Language "de" with country "DE" gives "de_DE", and without a country just "de".
std::vector<std::string> DesktopPlatform::PreferredLocales() const {
    std::vector<std::string> locales;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* locale = list; locale->language != nullptr; ++locale) {
            std::string name = locale->language;
            if (locale->country != nullptr) {
                name.append(1, '_').append(locale->country);
            }
            locales.push_back(std::move(name));
        }
        // The caller owns the list SDL returns; the names were copied into strings above, so it
        // can go now.
        SDL_free(list);
    }
    for (std::string& locale : EnvironmentLocales()) {
        locales.push_back(std::move(locale));
    }
    return locales;
}

}  // namespace engine

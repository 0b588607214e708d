/*
 * Turns browser events into the state the game polls once a frame. Open creates the WebGL context
 * and registers the platform's own address with the browser; from then on the callbacks record the
 * pointer and page visibility, and Poll passes on what has gathered and clears the one-time flags.
 * Pointer positions arrive in CSS pixels and are kept in drawing buffer pixels, using the two
 * sizes that FitCanvas refreshes on every poll. The destructor takes the callbacks off before the
 * address goes stale.
 */
#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Input.h"

namespace engine {

namespace {

// A frame after a long stall (a background tab, a debugger) covers no more than this.
constexpr double MaxFrameSeconds = 0.1;

// The data pointer is the platform that Open registered with each callback.
WebPlatform& Of(void* data) {
    return *static_cast<WebPlatform*>(data);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    const glm::vec2 at(static_cast<float>(event->targetX), static_cast<float>(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) {
        Of(data).Press(at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) {
        Of(data).Release(at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        Of(data).Move(at);
    }
    return EM_TRUE;
}

// The first finger is the pointer, as on the desktop; the others are not followed.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // An event for another finger still lists the first one, but unchanged, so a second finger
        // landing does not press again.
        if (touch.isChanged == 0 || i != 0) {
            continue;
        }
        const glm::vec2 at(static_cast<float>(touch.targetX), static_cast<float>(touch.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            Of(data).Press(at);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            Of(data).Move(at);
        } else {
            // Touch end and touch cancel both come here, so a touch the browser takes over does
            // not leave the pointer held down.
            Of(data).Release(at);
        }
    }
    // Taken, so the browser neither scrolls nor sends the same tap again as a mouse click.
    return EM_TRUE;
}

// The browser's languages, one a line (malloc'd, freed by the caller), in JavaScript.
// clang-format off
EM_JS(char*, ReadBrowserLanguages, (), {
    const languages = navigator.languages && navigator.languages.length > 0 ? navigator.languages
                                                                           : [navigator.language || ""];
    const text = languages.join("\n");
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
// clang-format on

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    Of(data).ReportHidden(event->hidden != 0);
    return EM_TRUE;
}

}  // namespace

void WebPlatform::RunEveryFrame(std::function<void()> frame) {
    // The main loop takes a plain function pointer, which cannot carry captures, so the function
    // sits in a static that the lambda can reach and that outlives the unwound stack.
    static std::function<void()> each;
    each = std::move(frame);
    // 0 frames a second: paced by requestAnimationFrame.
    emscripten_set_main_loop([] { each(); }, 0, EM_TRUE);
}

WebPlatform* WebPlatform::_current = nullptr;

WebPlatform::WebPlatform(std::string canvas) : _canvas(std::move(canvas)) {}

std::unique_ptr<WebPlatform> WebPlatform::Open(const std::string& canvas, std::string* reason) {
    EmscriptenWebGLContextAttributes attributes;
    // Sets every attribute to its default first; the lines below change only what the game needs.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    // Screenshots of the page read the last frame.
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvas.c_str(), &attributes);
    // Valid handles are positive; zero or a negative value is an error code, which goes into the
    // reason.
    if (context <= 0) {
        if (reason != nullptr) {
            *reason = "this browser has no WebGL 2 (error " + std::to_string(context) + ")";
        }
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<WebPlatform> platform(new WebPlatform(canvas));
    platform->_context = static_cast<int>(context);
    // The browser holds this raw pointer until the destructor unregisters it; moving the
    // unique_ptr does not change the address.
    void* self = platform.get();
    const char* target = platform->_canvas.c_str();
    emscripten_set_mousedown_callback(target, self, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(target, self, EM_TRUE, OnMouse);
    // A release outside the canvas still ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, OnVisibility);
    // Measured now so that ScreenSize gives the real size before the first Poll instead of 1 by 1.
    platform->FitCanvas();
    // Without a starting time the first delta would count from the clock's origin and usually hit
    // the cap.
    platform->_lastFrame = emscripten_get_now();
    _current = platform.get();
    return platform;
}

WebPlatform::~WebPlatform() {
    // Cleared only if it still points here, so destroying an older platform does not unset a newer
    // one.
    if (_current == this) {
        _current = nullptr;
    }
    const char* target = _canvas.c_str();
    // A null callback removes the one registered for the same target and event, so this list has
    // to match the one in Open.
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_webgl_destroy_context(_context);
}

void WebPlatform::FitCanvas() {
    double cssWidth = 1.0;
    double cssHeight = 1.0;
    emscripten_get_element_css_size(_canvas.c_str(), &cssWidth, &cssHeight);
    // A ratio below 1, as on a page zoomed out, is raised to 1. A canvas shown at 400 by 300 CSS
    // pixels with a ratio of 2 gets an 800 by 600 buffer.
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
    _cssSize = {static_cast<float>(std::max(cssWidth, 1.0)), static_cast<float>(std::max(cssHeight, 1.0))};
    const glm::ivec2 size(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                          std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
    // Setting a canvas's size clears its contents even when the size is the same, so it is done
    // only on a change.
    if (size != _size) {
        _size = size;
        emscripten_set_canvas_element_size(_canvas.c_str(), _size.x, _size.y);
    }
}

// With an 800 by 600 buffer shown at 400 by 300, the scale is 2, and CSS (100, 50) becomes (200,
// 600 - 100) = (200, 500).
glm::vec2 WebPlatform::ToPointerPixels(glm::vec2 cssPosition) const {
    const glm::vec2 scale = glm::vec2(_size) / _cssSize;
    // The page counts from the top; the game's pointer counts from the bottom.
    return {cssPosition.x * scale.x, static_cast<float>(_size.y) - cssPosition.y * scale.y};
}

std::string WebPlatform::ControlCenter(const std::string& name) const {
    const std::optional<glm::vec2> at = _locator ? _locator(name) : std::nullopt;
    if (!at) {
        return {};
    }
    const glm::vec2 scale = _cssSize / glm::vec2(_size);
    return std::to_string(at->x * scale.x) + " " +
           std::to_string((static_cast<float>(_size.y) - at->y) * scale.y);
}

std::vector<std::string> WebPlatform::PreferredLocales() const {
    std::vector<std::string> locales;
    char* text = ReadBrowserLanguages();
    std::string line;
    for (const char* at = text;; ++at) {
        // The closing zero ends a line just as a newline does, so the last language is kept too.
        // Empty lines are passed over: a browser that names no language gives an empty list.
        if (*at == '\n' || *at == '\0') {
            if (!line.empty()) {
                locales.push_back(line);
            }
            line.clear();
            if (*at == '\0') {
                break;
            }
        } else {
            line.push_back(*at);
        }
    }
    std::free(text);
    return locales;
}

float WebPlatform::NextFrameDelta() {
    const double now = emscripten_get_now();
    // The clock counts milliseconds: 16 ms gives 0.016, and a stall of 5 s gives 0.1. The time
    // above the cap is dropped, not carried into later frames, because the start moves to now.
    const double seconds = std::clamp((now - _lastFrame) / 1000.0, 0.0, MaxFrameSeconds);
    _lastFrame = now;
    return static_cast<float>(seconds);
}

PlatformEvents WebPlatform::Poll(Input& input) {
    FitCanvas();
    // The press and release flags are passed beside the held state, so a tap that starts and ends
    // between two polls still reaches the game although _down is already false.
    input.SetFrameState(_position, _down, _pressedSincePoll, _releasedSincePoll);
    _pressedSincePoll = false;
    _releasedSincePoll = false;
    PlatformEvents events;
    // Holds a value only when visibility changed since the last poll, so each change is reported
    // once; of several changes between polls, the last one counts.
    events.paused = _pauseChange;
    _pauseChange.reset();
    return events;
}

void WebPlatform::Press(glm::vec2 cssPosition) {
    _position = ToPointerPixels(cssPosition);
    if (!_down) {
        _down = true;
        _pressedSincePoll = true;
    }
}

void WebPlatform::Move(glm::vec2 cssPosition) {
    _position = ToPointerPixels(cssPosition);
}

void WebPlatform::Release(glm::vec2 cssPosition) {
    _position = ToPointerPixels(cssPosition);
    // Releases are heard on the whole document, so one whose press never reached the canvas moves
    // the pointer but gives no release event.
    if (_down) {
        _down = false;
        _releasedSincePoll = true;
    }
}

void WebPlatform::ReportHidden(bool hidden) {
    // Repeated reports of the same state are ignored, so they do not cause a second pause or
    // resume.
    if (hidden != _hidden) {
        _hidden = hidden;
        _pauseChange = hidden;
    }
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE const char* MfControlCenter(const char* name) {
    // Static so that the characters outlive the call; the next call overwrites them, so the caller
    // must copy the answer first.
    static std::string answer;
    const engine::WebPlatform* platform = engine::WebPlatform::Current();
    answer = platform != nullptr && name != nullptr ? platform->ControlCenter(name) : std::string();
    return answer.c_str();
}

#pragma once
// The browser backend: a WebGL 2 context on the page's canvas, sized to the page and devicePixelRatio,
// the first finger or the mouse as the pointer, and pause while the page is hidden.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/IPlatform.h"

namespace engine {

class WebPlatform final : public IPlatform {
public:
    // Opens WebGL 2 on the canvas named by the CSS selector; null with the reason when the browser has none.
    static std::unique_ptr<WebPlatform> Open(const std::string& canvas, std::string* reason);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    glm::ivec2 ScreenSize() const override { return _size; }
    float NextFrameDelta() override;
    PlatformEvents Poll(Input& input) override;
    void Present() override {}
    bool ShouldQuit() const override { return false; }
    // The browser's languages (navigator.languages), most wanted first.
    std::vector<std::string> PreferredLocales() const override;

    // Hands the page's frames to `frame`, one per animation frame, for as long as the page lives; returns
    // at once, the program's stack unwound but its heap kept.
    static void RunEveryFrame(std::function<void()> frame);

    // Browser callbacks (the page's pointer in CSS pixels from the top left).
    void Press(glm::vec2 cssPosition);
    void Move(glm::vec2 cssPosition);
    void Release(glm::vec2 cssPosition);
    void ReportHidden(bool hidden);

    // Where a named control sits, in the game's pointer pixels (from the bottom left), or none while it
    // is not shown. The page's MfControlCenter asks it, for the page's tests, which tap the control
    // through the browser's own pointer events.
    using ControlLocator = std::function<std::optional<glm::vec2>(const std::string& name)>;
    void SetControlLocator(ControlLocator locator) { _locator = std::move(locator); }
    // "x y" in the page's CSS pixels, or "" when the control is not shown.
    std::string ControlCenter(const std::string& name) const;
    // The page's one platform, for the page's calls; null before Open and after it is gone.
    static WebPlatform* Current() { return _current; }

private:
    explicit WebPlatform(std::string canvas);
    // Keeps the drawing buffer at the canvas's shown size times devicePixelRatio.
    void FitCanvas();
    glm::vec2 ToPointerPixels(glm::vec2 cssPosition) const;

    std::string _canvas;
    int _context = 0;
    glm::ivec2 _size{1, 1};
    glm::vec2 _cssSize{1.0f, 1.0f};
    glm::vec2 _position{0.0f};
    bool _down = false;
    bool _pressedSincePoll = false;
    bool _releasedSincePoll = false;
    bool _hidden = false;
    std::optional<bool> _pauseChange;
    double _lastFrame = 0.0;
    ControlLocator _locator;
    static WebPlatform* _current;
};

}  // namespace engine

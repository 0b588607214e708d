// The bare window a launch is measured against: the game's own window and GL context, one clear and
// one swap, then a line on stderr with the milliseconds since the process began, and exit.

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>

#include "engine/platform/desktop/DesktopPlatform.h"

int main() {
    const auto started = std::chrono::steady_clock::now();
    engine::DesktopSettings settings;
    settings.title = "bare window";
    std::string reason;
    auto platform = engine::DesktopPlatform::Open(settings, &reason);
    if (platform == nullptr) {
        std::fprintf(stderr, "bare window: %s\n", reason.c_str());
        return 2;
    }
    const glm::ivec2 drawable = platform->ScreenSize();
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(0.2f, 0.3f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    platform->Present();
    const auto shown =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::fprintf(stderr, "bare window: the first frame shows after %ld ms\n",
                 static_cast<long>(shown.count()));
    return 0;
}

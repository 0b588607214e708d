#pragma once
// The screen gallery: `mergefront --screens DIR` drives the real game in a hidden window, through the
// pointer and the autoplay bot, from a scripted profile per screen, and writes one PNG per screen.

#include <string_view>

namespace engine {
class DesktopPlatform;
}

namespace app {

struct Options;

// The screens the gallery writes, in the order it writes them, each as "<name>.png".
inline constexpr std::string_view GalleryScreens[] = {
    "consent",       "lobby-first",   "lobby",      "drag",         "merge",       "sell",
    "battle",        "death",         "victory",    "house-ad",     "defeat",      "reveal",
    "collection",    "free-unit",     "settings",   "bonus-runner", "bonus",       "drone-tutorial",
    "drone-strike",  "drone-upgrade", "lobby-dust", "lobby-snow",   "units-melee", "units-range",
    "units-vehicle", "lobby-full"};

// Prints "screen <name>: <file>" per screen written. Returns 0, 1 when a file cannot be written, or
// 2 after "mergefront: screens: cannot reach <name>" for each screen the game did not come to.
int RunGallery(const Options& options, engine::DesktopPlatform& window);

}  // namespace app

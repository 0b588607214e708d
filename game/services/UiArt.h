#pragma once
// The names of the windows' and HUD's pictures, painted from the recipes of art/sprites.json: the one
// button and panel style, the coin, the video mark, the gear, the collection and drone icons, the
// pointing hand, the scroll cue.

#include <vector>

namespace game {

struct UiArt {
    // Rounded and shaded, white so an image's colour tints it; nine-sliced to any size.
    static constexpr const char* Button = "button";
    static constexpr const char* Panel = "windowPanel";
    // A dark rounded plate for text over the field.
    static constexpr const char* Plate = "plate";
    static constexpr const char* Coin = "coin";
    static constexpr const char* VideoMark = "videoMark";
    static constexpr const char* Gear = "gear";
    static constexpr const char* CollectionIcon = "collectionIcon";
    static constexpr const char* DroneIcon = "droneIcon";
    static constexpr const char* Hand = "finger";
    // The lobby tutorial's arrow, pointing down at the unit it asks the player to merge.
    static constexpr const char* TutorArrow = "tutorArrow";
    static constexpr const char* ScrollCue = "scrollCue";
    static constexpr const char* Lock = "lock";
    static constexpr const char* Dot = "uiDot";
    // A selected tab in its own orange (the window tints tabs white when selected, clear when not).
    static constexpr const char* Tab = "tab";
    // Rays behind a victory's title.
    static constexpr const char* Burst = "burst";
    // The result panel on a win and on a loss.
    static constexpr const char* WinBack = "winBack";
    static constexpr const char* LooseBack = "looseBack";
    // The drone button: a round face, its charge ring and the glow behind it when it is ready.
    static constexpr const char* DroneButton = "droneButton";
    static constexpr const char* DroneBar = "droneBar";
    static constexpr const char* DroneGlow = "droneBackLight";

    // Every name above: the art data must paint each.
    static const std::vector<const char*>& Names();
};

}  // namespace game

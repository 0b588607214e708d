/*
 * Collects the picture names into one list, built on first call; a name added to the header must
 * be added here too.
 */
#include "game/services/UiArt.h"

namespace game {

const std::vector<const char*>& UiArt::Names() {
    static const std::vector<const char*> names{
        Button,    Panel, Plate, Coin, VideoMark, Gear,    CollectionIcon, DroneIcon,   Hand,     TutorArrow,
        ScrollCue, Lock,  Dot,   Tab,  Burst,     WinBack, LooseBack,      DroneButton, DroneBar, DroneGlow};
    return names;
}

}  // namespace game

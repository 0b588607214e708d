#pragma once
// The names the data files share with the code and with each other, checked across the files: every
// sprite, material, particle, sound clip and animation parameter one side names, the other defines,
// so a renamed name stops the load instead of leaving a picture or a sound silently out.

#include <optional>
#include <set>
#include <string>

namespace engine {
class AnimationLibrary;
}

namespace game {

class GameContent;
struct MainSceneLayout;

struct SharedNames {
    struct Fault {
        std::string file;  // relative to the assets folder: "scene/main.json"
        std::string path;  // the JSON path in it
        std::string rule;
    };

    // The first name one file uses and nothing defines. `soundClips` are the clips the sound recipes
    // render (none checked when it is empty).
    static std::optional<Fault> Check(const GameContent& content, const MainSceneLayout& layout,
                                      const engine::AnimationLibrary& animations,
                                      const std::set<std::string>& soundClips);
};

}  // namespace game

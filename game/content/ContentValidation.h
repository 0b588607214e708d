#pragma once
// The outcome of checking every content file: one line per file and every fault found.

#include <memory>
#include <string>
#include <vector>

#include "game/content/GameContent.h"

namespace game {

struct ContentValidation {
    struct File {
        std::string file;  // the path as opened, e.g. "assets/content/units.json"
        bool ok = false;
        std::string line;  // "<file>: <summary>" when ok, else the fault or why it was not checked
    };

    std::vector<File> files;
    std::vector<std::string> errors;             // "<file>: <json path>: <fault>", one per broken file
    std::unique_ptr<const GameContent> content;  // the whole content when no file failed

    bool Ok() const { return errors.empty(); }
};

}  // namespace game

#pragma once
// The outcome of checking every content file: one line per file and every fault found.

#include <string>
#include <vector>

namespace game {

struct ContentValidation {
    struct File {
        std::string file;  // the path as opened, e.g. "assets/content/units.json"
        bool ok = false;
        std::string line;  // "<file>: <summary>" when ok, else the fault or why it was not checked
    };

    std::vector<File> files;
    std::vector<std::string> errors;  // "<file>: <json path>: <fault>", one per broken file

    bool Ok() const { return errors.empty(); }
};

}  // namespace game

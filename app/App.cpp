#include "app/App.h"

#include "app/Options.h"

namespace app {

int Run(int argc, char** argv) {
    Options options;
    if (auto exit = ParseOptions(argc, argv, options)) {
        return *exit;
    }
    return 0;
}

}  // namespace app

// The page's program: the same command line as the desktop one, handed over by the page from its URL.
// The bot plays headless in the page as fast as it can and prints its lines; the page shows them.

#include <cstdio>

#include "app/Autoplay.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto exit = app::ParseOptions(argc, argv, options)) {
        return *exit;
    }
    if (options.autoplay > 0) {
        return app::RunAutoplay(options);
    }
    std::printf("mergefront: the page plays only the bot so far (index.html?autoplay=N&seed=S)\n");
    return 0;
}

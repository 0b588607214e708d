#pragma once
// The mergefront command: parses the options and runs the game on the chosen backend.

namespace app {

int Run(int argc, char** argv);

}  // namespace app

#pragma once
// The mergefront command: parses the options and runs the game on the chosen backend.

namespace app {

// The status of a run stopped because another process plays in its save folder.
constexpr int SaveFolderInUseStatus = 3;

int Run(int argc, char** argv);

}  // namespace app

#pragma once
// For the desktop tests: the GL and X libraries' lifetime allocations are not reported as leaks.

namespace test_desktop {

// Keeps every library loaded now in memory until exit, so the leak report can still name them.
// Call it once a window is open.
void PinLoadedLibraries();

}  // namespace test_desktop

#pragma once
// The unit portraits for review: `mergefront --portraits DIR` writes the picture the collection shows
// of every unit kind, as DIR/<UNIT>.png.

namespace engine {
class DesktopPlatform;
}

namespace app {

struct Options;

// Prints "portrait <UNIT>: <file>" per kind written. Returns 0, 1 when a file cannot be written, or
// 2 after "mergefront: portraits: cannot draw <UNIT>" for each kind without a picture (and when the
// data does not load).
int RunPortraits(const Options& options, engine::DesktopPlatform& window);

}  // namespace app

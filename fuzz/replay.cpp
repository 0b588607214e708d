// A replay as a bug report may bring it: the input becomes the replay file. It reads, or is refused
// with a reason; one that reads plays its frames' inputs (without the game): nothing may crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/ReplayPlatform.h"
#include "engine/core/Input.h"
#include "engine/ui/TextInput.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::QuietLog quiet;
    static const std::filesystem::path folder = fuzz::ScratchFolder("mergefront-fuzz-replay");
    const std::filesystem::path path = folder / "input.replay.jsonl";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string problem;
    const std::optional<app::ReplayFile> replay = app::ReplayFile::Read(path.string(), problem);
    if (!replay) {
        if (problem.empty()) {
            std::abort();  // refused without a reason
        }
        return 0;
    }
    engine::TextInput typed;
    app::ReplayPlatform platform(*replay, &typed);
    engine::Input input;
    for (int frame = 0; frame < 4096 && !platform.ShouldQuit(); ++frame) {
        platform.ScreenSize();
        platform.NextFrameDelta();
        platform.Poll(input);
        typed.Take();
    }
    return 0;
}

// The data loaders (content, models and art, animation, scene, window layout) against any file contents:
// the input's first line names the data file it replaces, the rest is that file; the loader of that
// file's kind then reads its folder. The content is the small test fixture, so each run is quick.
// Whatever the bytes, each loader must end with a result, never a crash or a hang.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationLoader.h"
#include "fuzz/FuzzSupport.h"
#include "game/content/ContentLoader.h"
#include "game/scene/MainSceneLayout.h"
#include "game/scene/MainSceneUiLayout.h"

namespace {

namespace fs = std::filesystem;

struct Assets {
    fs::path folder;
    std::vector<std::string> files;  // relative to the folder, in path order
};

Assets& Copy() {
    static Assets assets = [] {
        Assets made;
        made.folder = fuzz::ScratchFolder("mergefront-fuzz-content") / "assets";
        fs::create_directories(made.folder);
        const fs::path fixture = fs::path(MF_SOURCE_DIR) / "tests/fixtures/content-small";
        fs::copy(fixture / "content", made.folder / "content", fs::copy_options::recursive);
        fs::copy(fixture / "models", made.folder / "models", fs::copy_options::recursive);
        fs::copy(fs::path(MF_ASSETS_DIR) / "art", made.folder / "art", fs::copy_options::recursive);
        fs::copy(fs::path(MF_ASSETS_DIR) / "anim", made.folder / "anim", fs::copy_options::recursive);
        fs::copy(fs::path(MF_ASSETS_DIR) / "scene", made.folder / "scene", fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(made.folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                made.files.push_back(fs::relative(entry.path(), made.folder).generic_string());
            }
        }
        std::sort(made.files.begin(), made.files.end());
        return made;
    }();
    return assets;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietLog quiet;
    Assets& assets = Copy();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    std::string name = input.substr(0, newline);
    if (std::find(assets.files.begin(), assets.files.end(), name) == assets.files.end()) {
        name = assets.files[std::hash<std::string>{}(name) % assets.files.size()];
    }
    const std::string contents = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    const fs::path file = assets.folder / name;
    const std::string original = ReadAll(file);
    WriteAll(file, contents);
    if (name.starts_with("content/") || name.starts_with("models/") || name.starts_with("art/")) {
        game::ContentValidation validation = game::ValidateContent(assets.folder);
        // Content that passes is handed over whole; content with faults is not handed over at all.
        if (validation.Ok() != (validation.content != nullptr) || validation.files.empty()) {
            abort();
        }
        if (validation.Ok() != game::LoadContent(assets.folder).Ok()) {
            abort();
        }
    } else if (name.starts_with("anim/")) {
        engine::AnimationLoadResult animations = engine::LoadAnimationLibrary(assets.folder / "anim");
        if (animations.Ok() == !animations.error.empty()) {
            abort();
        }
    } else if (name == "scene/ui.json") {
        game::MainSceneUiLayoutResult ui = game::LoadMainSceneUiLayout(file);
        if (ui.Ok() == !ui.error.empty()) {
            abort();
        }
    } else {
        game::MainSceneLayoutResult scene = game::ReadMainSceneFile(file);
        if (scene.Ok() == !scene.error.empty()) {
            abort();
        }
    }
    WriteAll(file, original);
    return 0;
}

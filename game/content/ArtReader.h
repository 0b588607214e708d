#pragma once
// Reads the art files (art/palette.json, materials.json, sprites.json) into the content's art; every
// fault is thrown through the one JSON reader as "<file>: <json path>: <rule>".

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonReader.h"
#include "game/content/ArtData.h"

namespace game {

struct ArtReader {
    // Each returns the file's summary line.
    static std::string ReadPalette(const nlohmann::json& root, const engine::JsonReader& reader,
                                   ArtData& art);
    static std::string ReadMaterials(const nlohmann::json& root, const engine::JsonReader& reader,
                                     ArtData& art);
    // Colours may name a palette colour, so the palette is read first.
    static std::string ReadSprites(const nlohmann::json& root, const engine::JsonReader& reader,
                                   ArtData& art);
};

}  // namespace game

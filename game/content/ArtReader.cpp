/*
 * Turns the parsed art JSON into palette, materials, sprites, landscapes and flag look, checking
 * values on the way and reporting a bad one with its path in the document. ReadPalette has to run
 * before ReadSprites, because layers may name palette colours and these are copied as values while
 * reading. Each reader adds to the same ArtData and returns a short count of what it holds. The
 * code relies on Fail not returning: lines after a failed check use the value as if it had passed.
 */
#include "game/content/ArtReader.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace game {

namespace {

using Json = nlohmann::json;
using engine::JsonIndex;
using engine::JsonJoin;
using engine::JsonQuote;

// The spellings a layer's "shape" may take.
constexpr std::pair<const char*, engine::SpriteLayer::Shape> ShapeNames[] = {
    {"rect", engine::SpriteLayer::Shape::Rect},
    {"roundedRect", engine::SpriteLayer::Shape::RoundedRect},
    {"circle", engine::SpriteLayer::Shape::Circle},
    {"star", engine::SpriteLayer::Shape::Star},
    {"triangle", engine::SpriteLayer::Shape::Triangle}};
// Used both to look a landscape's type up and to check that none is left out, so a new row makes
// its landscape required. The error text in ReadSprites lists these names by hand and has to
// follow.
constexpr std::pair<const char*, EnvironnementType> EnvironnementNames[] = {
    {"Default", EnvironnementType::Default},
    {"Dust", EnvironnementType::Dust},
    {"Snow", EnvironnementType::Snow}};

// [r, g, b, a], each from 0 to 1.
glm::vec4 Rgba(const Json& value, const std::string& path, const engine::JsonReader& r) {
    const glm::vec4 color = r.Vec4(value, path);
    // Checked one by one so that the error points at the channel: [0.2, 0.5, 1.4, 1] fails at
    // index 2.
    for (int channel = 0; channel < 4; ++channel) {
        if (color[channel] < 0.0f || color[channel] > 1.0f) {
            r.Fail(JsonIndex(path, static_cast<std::size_t>(channel)),
                   "a colour channel lies between 0 and 1");
        }
    }
    return color;
}

// A colour as [r, g, b, a] or the name of a palette colour.
glm::vec4 LayerColor(const Json& value, const std::string& path, const engine::JsonReader& r,
                     const std::map<std::string, glm::vec4>& palette) {
    // Anything but a string is read as four channels, so a wrong type is reported by that reader.
    if (!value.is_string()) {
        return Rgba(value, path, r);
    }
    const std::string name = value.get<std::string>();
    auto it = palette.find(name);
    if (it == palette.end()) {
        r.Fail(path, "no colour named " + JsonQuote(name) + " in palette.json");
    }
    return it->second;
}

// Reads an optional share of the sprite; a missing key gives 0, which passes the check.
float Fraction(const Json& object, const std::string& path, const char* key, const engine::JsonReader& r) {
    const float value = r.FloatOr(object, path, key, 0.0f);
    if (value < 0.0f || value > 1.0f) {
        r.Fail(JsonJoin(path, key), "a fraction of the sprite lies between 0 and 1");
    }
    return value;
}

engine::SpriteLayer ReadLayer(const Json& value, const std::string& path, const engine::JsonReader& r,
                              const std::map<std::string, glm::vec4>& palette) {
    r.Object(value, path, {"shape", "area", "color", "corner", "line", "rotation"});
    engine::SpriteLayer layer;
    layer.shape = r.EnumField(value, path, "shape", ShapeNames);
    layer.area = r.Vec4(value, path, "area");
    // The area is left, bottom, right, top, so [0.1, 0, 0.9, 0.5] passes and equal edges fail.
    // Written as a negated test so that a NaN fails too.
    if (!(layer.area.z > layer.area.x && layer.area.w > layer.area.y)) {
        r.Fail(JsonJoin(path, "area"), "right must lie right of left and top above bottom");
    }
    layer.color = LayerColor(r.Field(value, path, "color"), JsonJoin(path, "color"), r, palette);
    layer.cornerRadius = Fraction(value, path, "corner", r);
    layer.lineWidth = Fraction(value, path, "line", r);
    layer.rotation = r.FloatOr(value, path, "rotation", 0.0f);
    return layer;
}

std::vector<engine::SpriteLayer> ReadLayers(const Json& object, const std::string& path,
                                            const engine::JsonReader& r,
                                            const std::map<std::string, glm::vec4>& palette) {
    const Json& list = r.Array(object, path, "layers");
    const std::string at = JsonJoin(path, "layers");
    if (list.empty()) {
        r.Fail(at, "a painted sprite needs at least one layer");
    }
    std::vector<engine::SpriteLayer> layers;
    // The layers keep their order from the file, and the index goes into the path so an error
    // names the layer at fault.
    for (std::size_t i = 0; i < list.size(); ++i) {
        layers.push_back(ReadLayer(list[i], JsonIndex(at, i), r, palette));
    }
    return layers;
}

glm::vec2 PositiveSize(const Json& object, const std::string& path, const engine::JsonReader& r) {
    const glm::vec2 size = r.Vec2(object, path, "size");
    // Both sides are tested at once: 64 by 0.5 is refused although its width is fine.
    if (!(size.x >= 1.0f && size.y >= 1.0f)) {
        r.Fail(JsonJoin(path, "size"), "a sprite is at least one pixel wide and tall");
    }
    return size;
}

// Copies the colours into a map for lookup by name. It holds the values of this moment, so a
// palette changed later doesn't reach it.
std::map<std::string, glm::vec4> PaletteByName(const ArtPalette& palette) {
    std::map<std::string, glm::vec4> byName;
    for (const ArtPalette::Entry& entry : ArtPalette::Entries()) {
        byName[entry.name] = palette.*entry.color;
    }
    return byName;
}

}  // namespace

std::string ArtReader::ReadPalette(const Json& root, const engine::JsonReader& r, ArtData& art) {
    r.Object(root, "", {"comment", "colors"});
    const Json& colors = r.Object(r.Field(root, "", "colors"), "colors");
    for (const auto& item : colors.items()) {
        const auto& entries = ArtPalette::Entries();
        // Matches the key against the table, so a misspelt name fails here instead of being
        // ignored.
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const ArtPalette::Entry& e) { return item.key() == e.name; });
        if (entry == entries.end()) {
            r.Fail(JsonJoin("colors", item.key()), "no colour of that name is painted with");
        }
        // The entry's pointer to member picks the field of this palette to write.
        art.palette.*entry->color = Rgba(item.value(), JsonJoin("colors", item.key()), r);
    }
    // The loop above catches unknown names, this one the absent ones; without it a forgotten
    // colour would silently stay white.
    for (const ArtPalette::Entry& entry : ArtPalette::Entries()) {
        if (!colors.contains(entry.name)) {
            r.Fail(JsonJoin("colors", entry.name), "missing field");
        }
    }
    return std::to_string(ArtPalette::Entries().size()) + " colours";
}

std::string ArtReader::ReadMaterials(const Json& root, const engine::JsonReader& r, ArtData& art) {
    r.Object(root, "", {"comment", "materials"});
    const Json& list = r.Array(root, "", "materials");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = JsonIndex("materials", i);
        const Json& json = r.Object(list[i], at, {"name", "color", "outline", "unlit", "transparent"});
        engine::Material material;
        material.name = r.String(json, at, "name");
        // Compares with the materials added so far, so the second of two equal names is the one
        // reported. FindMaterial returns the first match, which would leave a duplicate out of
        // reach.
        if (art.FindMaterial(material.name) != nullptr) {
            r.Fail(JsonJoin(at, "name"),
                   JsonQuote(material.name) + " is already the name of another material");
        }
        // Without a colour the material keeps its default one.
        if (r.Has(json, "color")) {
            material.color = Rgba(json["color"], JsonJoin(at, "color"), r);
        }
        if (r.Has(json, "outline")) {
            const std::string outlineAt = JsonJoin(at, "outline");
            const Json& outline = r.Object(json["outline"], outlineAt, {"color", "width"});
            // The presence of the "outline" object is what switches the outline on; its colour and
            // width are then both read as fields of it.
            material.outlined = true;
            material.outlineColor =
                Rgba(r.Field(outline, outlineAt, "color"), JsonJoin(outlineAt, "color"), r);
            material.outlineWidth = r.Float(outline, outlineAt, "width");
            if (!(material.outlineWidth > 0.0f)) {
                r.Fail(JsonJoin(outlineAt, "width"), "an outline is thicker than 0");
            }
        }
        material.unlit = r.BoolOr(json, at, "unlit", false);
        material.transparent = r.BoolOr(json, at, "transparent", false);
        art.materials.push_back(std::move(material));
    }
    return std::to_string(art.materials.size()) + " materials";
}

std::string ArtReader::ReadSprites(const Json& root, const engine::JsonReader& r, ArtData& art) {
    // Taken once, before any layer is read, and shared by the sprites, landscapes and flag frame
    // below.
    const std::map<std::string, glm::vec4> palette = PaletteByName(art.palette);
    r.Object(root, "", {"comment", "sprites", "landscapes", "flag"});
    const Json& list = r.Array(root, "", "sprites");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = JsonIndex("sprites", i);
        const Json& json =
            r.Object(list[i], at, {"name", "size", "pivot", "border", "pixelsPerUnit", "layers"});
        engine::Sprite sprite;
        sprite.name = r.String(json, at, "name");
        // Has to run before the sprite is added, or it would find itself.
        if (art.FindSprite(sprite.name) != nullptr) {
            r.Fail(JsonJoin(at, "name"), JsonQuote(sprite.name) + " is already the name of another sprite");
        }
        sprite.size = PositiveSize(json, at, r);
        if (r.Has(json, "pivot")) {
            sprite.pivot = r.Vec2(json, at, "pivot");
        }
        if (r.Has(json, "border")) {
            sprite.border = r.Vec4(json, at, "border");
            // Opposite borders may meet but not overlap: on a sprite 100 wide, 50 and 50 pass,
            // while 60 and 50 make 110 and fail.
            if (sprite.border.x + sprite.border.z > sprite.size.x ||
                sprite.border.y + sprite.border.w > sprite.size.y) {
                r.Fail(JsonJoin(at, "border"), "the borders are wider or taller than the sprite");
            }
        }
        sprite.pixelsPerUnit = r.FloatOr(json, at, "pixelsPerUnit", engine::Sprite::DefaultPixelsPerUnit);
        // Also covers the default, though only a value from the file can be 0 or less here unless
        // that default changes.
        if (!(sprite.pixelsPerUnit > 0.0f)) {
            r.Fail(JsonJoin(at, "pixelsPerUnit"), "must be above 0");
        }
        sprite.recipe = ReadLayers(json, at, r, palette);
        art.sprites.push_back(std::move(sprite));
    }

    const Json& landscapes = r.Object(r.Field(root, "", "landscapes"), "landscapes");
    for (const auto& item : landscapes.items()) {
        const std::string at = JsonJoin("landscapes", item.key());
        auto type = std::find_if(std::begin(EnvironnementNames), std::end(EnvironnementNames),
                                 [&](const auto& entry) { return item.key() == entry.first; });
        if (type == std::end(EnvironnementNames)) {
            r.Fail(at, "not an environment type (Default, Dust, Snow)");
        }
        // A landscape takes its identity from its key, so it has a size and layers but no name to
        // check for duplicates.
        r.Object(item.value(), at, {"size", "layers"});
        engine::Sprite landscape;
        landscape.size = PositiveSize(item.value(), at, r);
        landscape.recipe = ReadLayers(item.value(), at, r, palette);
        art.landscapes[type->second] = std::move(landscape);
    }
    // Every type in the table needs its picture, so a level strip can count on finding one for
    // each of them.
    for (const auto& [name, type] : EnvironnementNames) {
        if (art.landscapes.count(type) == 0) {
            r.Fail(JsonJoin("landscapes", name), "missing field");
        }
    }

    const Json& flag = r.Object(r.Field(root, "", "flag"), "flag", {"size", "emblemArea", "frame"});
    art.flag.size = PositiveSize(flag, "flag", r);
    art.flag.emblemArea = r.Vec4(flag, "flag", "emblemArea");
    // The frame is a single layer under the same rules as a sprite's, palette names included.
    art.flag.frame = ReadLayer(r.Field(flag, "flag", "frame"), "flag.frame", r, palette);
    return std::to_string(art.sprites.size()) + " sprites, " + std::to_string(art.landscapes.size()) +
           " landscapes and the flags' frame";
}

}  // namespace game

/*
 * Turns the scene's JSON into one MainSceneLayout and answers questions about it later. Parse
 * walks the tree section by section through the small Read functions, and the first broken rule
 * ends the walk as a JsonFault, which ReadMainSceneFile turns into an error text naming file, path
 * and rule. LoadMainSceneLayout adds the windows and the texts on top, so a caller gets a complete
 * layout or an error. The cell positions computed here rely on the counts and scales checked while
 * reading.
 */
#include "game/scene/MainSceneLayout.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/JsonFile.h"
#include "game/profile/User.h"
#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using nlohmann::json;

using layout_json::Array;
using layout_json::Fail;
using layout_json::Field;
using layout_json::Index;
using layout_json::Join;
using layout_json::Keys;
using layout_json::NotNegative;
using layout_json::Number;
using layout_json::Numbers;
using layout_json::Positive;
using layout_json::Size2;
using layout_json::String;
using layout_json::Strings;
using layout_json::Vector3;

// Does not check for unknown keys itself: a grid and the removal cell allow different keys beside
// the pose, so each caller runs Keys with its own list first.
MainSceneLayout::Pose ReadPose(const json& object, const std::string& path) {
    MainSceneLayout::Pose pose;
    pose.position = Vector3(object, path, "position");
    pose.rotation = Vector3(object, path, "rotation");
    pose.scale = Vector3(object, path, "scale");
    // A grid's cells stand at offsets scaled by it: at 0 they all fall onto one line or point, so every
    // drop finds the same cell; below 0 the grid is mirrored.
    for (int axis = 0; axis < 3; ++axis) {
        // Written as a negated comparison, so a NaN would be refused along with 0 and negative
        // values.
        if (!(pose.scale[axis] > 0.0f)) {
            Fail(Index(Join(path, "scale"), static_cast<size_t>(axis)),
                 "must be above 0 (a zero scale puts the cells on top of each other)");
        }
    }
    return pose;
}

// Columns and Rows are passed as the expected counts because CellWorldPosition indexes both lists
// without looking at their size.
MainSceneLayout::Grid ReadGrid(const json& object, const std::string& path) {
    Keys(object, path, {"position", "rotation", "scale", "columnsX", "rowsZ", "cellY"});
    MainSceneLayout::Grid grid;
    grid.pose = ReadPose(object, path);
    grid.columnsX = Numbers(object, path, "columnsX", MainSceneLayout::Columns);
    grid.rowsZ = Numbers(object, path, "rowsZ", MainSceneLayout::Rows);
    grid.cellY = Number(object, path, "cellY");
    return grid;
}

// The order is part of the meaning: ParseName casts a name's position here straight to the enum. A
// new sound type needs its name at the index equal to its enum value, and Parse then demands a row
// for it as well.
const char* const SoundTypeNames[] = {"Merge", "Buy", "Uplift", "Damage", "Win", "Loose"};
const char* const EnvironnementNames[] = {"Default", "Dust", "Snow"};

// Finds the text under key in names and returns its index as the enum value: "Snow" in
// EnvironnementNames matches at 2 and yields the enum value 2. The match is exact, including case.
// N comes from the array itself, so a longer table needs no change here.
template <class Enum, size_t N>
Enum ParseName(const json& object, const std::string& path, const char* key, const char* const (&names)[N]) {
    const std::string name = String(object, path, key);
    std::string known;
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<Enum>(i);
        }
        // Collects the names passed over so far. When nothing matches, the list is complete and
        // the error can show all choices, such as "Default, Dust, Snow".
        known += (i == 0 ? "" : ", ") + std::string(names[i]);
    }
    Fail(Join(path, key), engine::JsonQuote(name) + " is not one of " + known);
}

// The burst key decides whether a look is described at all. Without it only the duration is taken
// over and the rest of the look keeps its defaults; with it, lifetime, speed, size, colours and
// the others are read too.
MainSceneLayout::Particle ReadParticle(const json& object, const std::string& path) {
    Keys(object, path,
         {"name", "duration", "burst", "lifetime", "speed", "size", "endSize", "spread", "gravity", "color",
          "endColor"});
    MainSceneLayout::Particle particle;
    particle.name = String(object, path, "name");
    particle.duration = NotNegative(object, path, "duration");
    engine::ParticleSettings& look = particle.look;
    look.duration = particle.duration;
    if (object.contains("burst")) {
        // One burst at the start, sent out within the spread around the effect's up axis.
        look.rateOverTime = 0.0f;
        // The cast drops a fraction, so 12.7 in the file sends out 12 particles.
        look.burstCount = static_cast<int>(Positive(object, path, "burst"));
        look.startLifetime = Positive(object, path, "lifetime");
        look.startSpeed = NotNegative(object, path, "speed");
        look.startSize = Positive(object, path, "size");
        look.endSizeFactor = NotNegative(object, path, "endSize");
        look.spreadAngle = NotNegative(object, path, "spread");
        look.gravityModifier = Number(object, path, "gravity");
        const std::vector<float> from = Numbers(object, path, "color", 4);
        const std::vector<float> to = Numbers(object, path, "endColor", 4);
        look.startColor = {from[0], from[1], from[2], from[3]};
        look.endColor = {to[0], to[1], to[2], to[3]};
    }
    return particle;
}

// Only variants may be left out, in which case the clip is the single take. The clip and its
// variants share the one length given in the row.
GameSound ReadSound(const json& object, const std::string& path) {
    Keys(object, path, {"type", "clip", "variants", "length", "haptic", "volume"});
    GameSound sound;
    sound.SoundType = ParseName<SoundType>(object, path, "type", SoundTypeNames);
    const std::string clip = String(object, path, "clip");
    const float length = Positive(object, path, "length");
    // Headless play needs only the length; on the desktop the clip registered under this name
    // sounds instead (see AudioManager).
    sound.Clip = std::make_shared<engine::AudioClip>(clip, length);
    // Other takes of the clip, as long as it: each play sounds one of them or the clip.
    if (object.contains("variants")) {
        for (const std::string& variant : Strings(object, path, "variants")) {
            sound.Variants.push_back(std::make_shared<engine::AudioClip>(variant, length));
        }
    }
    const std::string haptic = String(object, path, "haptic");
    // The preset is written directly into the sound; the return value only tells whether the name
    // was known.
    if (!engine::ParseHapticPreset(haptic, sound.Haptic)) {
        Fail(Join(path, "haptic"), "unknown haptic preset " + engine::JsonQuote(haptic));
    }
    sound.Volume = Number(object, path, "volume");
    if (sound.Volume < 0.0f || sound.Volume > 1.0f) {
        Fail(Join(path, "volume"), "must lie between 0 and 1");
    }
    return sound;
}

// Fills everything but ui, texts and the language choices, which do not come from this JSON.
// Sections may be read in nearly any order, except that particles must come before the check of
// the unit's particle names.
MainSceneLayout Parse(const json& root) {
    Keys(root, "",
         {"camera", "playerGrid", "enemyGrid", "deletingSell", "sellSpriteSize", "unit", "sprites",
          "materials", "particles", "environnements", "sounds", "battle", "arrow", "drone", "collection",
          "extras"});
    MainSceneLayout layout;
    const json& camera =
        Keys(Field(root, "", "camera"), "camera", {"position", "rotation", "fieldOfView", "moveDuration"});
    layout.camera.position = Vector3(camera, "camera", "position");
    layout.camera.rotation = Vector3(camera, "camera", "rotation");
    layout.camera.fieldOfView = Number(camera, "camera", "fieldOfView");
    layout.camera.moveDuration = NotNegative(camera, "camera", "moveDuration");
    // Both ends are excluded: a perspective view depends on the tangent of half the angle, which
    // is 0 at 0 degrees and grows without bound towards 180.
    if (layout.camera.fieldOfView <= 0.0f || layout.camera.fieldOfView >= 180.0f) {
        Fail("camera.fieldOfView", "must lie between 0 and 180 degrees");
    }
    layout.playerGrid = ReadGrid(Field(root, "", "playerGrid"), "playerGrid");
    layout.enemyGrid = ReadGrid(Field(root, "", "enemyGrid"), "enemyGrid");
    const json& deletingSell = Keys(Field(root, "", "deletingSell"), "deletingSell",
                                    {"position", "rotation", "scale", "spriteSize"});
    // Goes through the same reader as the grids, so the removal cell's scale must be above 0 on
    // each axis too.
    layout.deletingSell = ReadPose(deletingSell, "deletingSell");
    layout.removalSpriteSize = Size2(deletingSell, "deletingSell", "spriteSize");
    layout.cellSpriteSize = Size2(root, "", "sellSpriteSize");

    const json& unit =
        Keys(Field(root, "", "unit"), "unit",
             {"colliderCenter", "colliderSize", "navigationRadius", "mergeParticle", "buyParticle"});
    layout.unitColliderCenter = Vector3(unit, "unit", "colliderCenter");
    layout.unitColliderSize = Vector3(unit, "unit", "colliderSize");
    layout.unitNavigationRadius = Number(unit, "unit", "navigationRadius");
    // The crowd keeps agents up to 2 wide apart (its neighbour grid is sized for them).
    if (layout.unitNavigationRadius <= 0.0f || layout.unitNavigationRadius > 2.0f) {
        Fail("unit.navigationRadius", "must lie above 0 and at most 2");
    }

    layout.sprites = Strings(root, "", "sprites");
    layout.materials = Strings(root, "", "materials");
    const json& particles = Array(root, "", "particles");
    for (size_t i = 0; i < particles.size(); ++i) {
        layout.particles.push_back(ReadParticle(particles[i], Index("particles", i)));
    }
    // Searches the layout as it stands at the call, so it gives a useful answer only once the loop
    // above has filled the particles.
    auto knownParticle = [&layout](const std::string& name) {
        for (const auto& particle : layout.particles) {
            if (particle.name == name) {
                return true;
            }
        }
        return false;
    };
    layout.mergeParticle = String(unit, "unit", "mergeParticle");
    layout.buyParticle = String(unit, "unit", "buyParticle");
    // Each name travels with its own JSON path, so the error points at the key that holds the
    // wrong name.
    for (const auto& [name, path] : {std::pair{layout.mergeParticle, "unit.mergeParticle"},
                                     std::pair{layout.buyParticle, "unit.buyParticle"}}) {
        if (!knownParticle(name)) {
            Fail(path, "no particle named " + engine::JsonQuote(name) + " in particles");
        }
    }

    const json& environnements = Array(root, "", "environnements", 1);
    for (size_t i = 0; i < environnements.size(); ++i) {
        const std::string path = Index("environnements", i);
        Keys(environnements[i], path, {"name", "type"});
        MainSceneLayout::Environnement environnement;
        environnement.name = String(environnements[i], path, "name");
        environnement.type =
            ParseName<EnvironnementType>(environnements[i], path, "type", EnvironnementNames);
        layout.environnements.push_back(environnement);
    }

    const json& sounds = Array(root, "", "sounds");
    // One flag per sound type, indexed by the enum value. The check in the loop refuses a second
    // row and the pass after it refuses a gap, so each type ends up with exactly one row, in
    // whatever order the file lists them.
    std::vector<bool> seen(std::size(SoundTypeNames), false);
    for (size_t i = 0; i < sounds.size(); ++i) {
        const std::string path = Index("sounds", i);
        GameSound sound = ReadSound(sounds[i], path);
        if (seen[static_cast<size_t>(sound.SoundType)]) {
            Fail(Join(path, "type"),
                 "a second row for " + std::string(SoundTypeNames[static_cast<int>(sound.SoundType)]));
        }
        seen[static_cast<size_t>(sound.SoundType)] = true;
        layout.sounds.push_back(sound);
    }
    // With the "Loose" row left out, seen[5] is still false here and the error names it. An empty
    // list fails at the first type, "Merge".
    for (size_t i = 0; i < seen.size(); ++i) {
        if (!seen[i]) {
            Fail("sounds", std::string("no row for ") + SoundTypeNames[i]);
        }
    }

    const json& arrow = Keys(Field(root, "", "arrow"), "arrow", {"up", "height"});
    layout.arrowUp = Vector3(arrow, "arrow", "up");
    layout.arrowHeight = Number(arrow, "arrow", "height");
    const json& battle = Keys(Field(root, "", "battle"), "battle", {"stalemateSeconds"});
    layout.stalemateSeconds = Positive(battle, "battle", "stalemateSeconds");
    layout.extras = ParseExtrasSceneLayout(Field(root, "", "extras"), "extras");
    // This reader and the collection's return their fault instead of throwing it; passing it to
    // Fail sends it down the same road as the others.
    if (auto fault = ReadDroneSceneLayout(Field(root, "", "drone"), "drone", layout.drone)) {
        Fail(fault->path, fault->what);
    }
    if (auto fault =
            CollectionSceneLayout::Read(Field(root, "", "collection"), "collection", layout.collection)) {
        Fail(fault->path, fault->what);
    }
    return layout;
}

}  // namespace

// Cells count along a row first: index 7 is column 7 % 5 = 2 and row 7 / 5 = 1. The index must lie
// in 0 to 14, and the grid must be a loaded one, since a default-made grid has empty lists.
glm::vec3 MainSceneLayout::CellWorldPosition(const Grid& grid, int index, const Pose* pose) {
    const Pose& at = pose != nullptr ? *pose : grid.pose;
    const glm::vec3 local{grid.columnsX[static_cast<size_t>(index % Columns)], grid.cellY,
                          grid.rowsZ[static_cast<size_t>(index / Columns)]};
    // Scale, then rotation, then position, as for a child of the grid object. Without rotation, a
    // column at 3 in a grid scaled by 2 and standing at x = 10 lands at 10 + 2 * 3 = 16.
    return at.position + engine::Euler(at.rotation) * (at.scale * local);
}

MainSceneLayoutResult ReadMainSceneFile(const std::filesystem::path& file) {
    MainSceneLayoutResult result;
    json root;
    std::string error;
    if (!engine::ReadJsonFile(file, root, error)) {
        result.error = file.generic_string() + ": " + error;
        return result;
    }
    try {
        // The layout is set only after Parse has returned, so a fault halfway leaves it empty and
        // Ok() false.
        result.layout = Parse(root);
    } catch (const engine::JsonFault& fault) {
        result.error = file.generic_string() + ": " + fault.path + ": " + fault.rule;
    }
    return result;
}

// Each step runs only if the one before succeeded, and the first error is handed on as it is.
MainSceneLayoutResult LoadMainSceneLayout(const std::filesystem::path& file) {
    MainSceneLayoutResult result = ReadMainSceneFile(file);
    if (!result.Ok()) {
        return result;
    }
    MainSceneUiLayoutResult ui = LoadMainSceneUiLayout(file.parent_path() / "ui.json");
    if (!ui.Ok()) {
        // A fresh result drops the scene already read, so Ok() cannot report success for a layout
        // without its windows.
        return {std::nullopt, ui.error};
    }
    result.layout->ui = std::move(*ui.layout);
    std::string error;
    // Two levels up from the file: assets/scene/main.json leads to assets/strings.
    std::optional<GameTexts> texts = GameTexts::Load(file.parent_path().parent_path() / "strings", &error);
    if (!texts) {
        return {std::nullopt, error};
    }
    result.layout->texts = std::move(*texts);
    return result;
}

// Worked out anew on each call, so a change of the player's pick shows at the next call. A forced
// language that has no texts falls through to the normal choice.
const LanguageTexts& MainSceneLayout::Language() const {
    // A forced language needs no look at the profile (the gallery starts before it binds one).
    if (const LanguageTexts* forced = texts.Find(forcedLanguage)) {
        return *forced;
    }
    return texts.Pick("", User::Language(), systemLocales);
}

}  // namespace game

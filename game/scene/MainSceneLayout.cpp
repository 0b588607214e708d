#include "game/scene/MainSceneLayout.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/JsonFile.h"
#include "game/scene/LayoutJson.h"

namespace game {

namespace {

using nlohmann::json;

using Fault = layout_json::LayoutFault;
using layout_json::Field;
using layout_json::NotNegative;
using layout_json::Number;
using layout_json::Numbers;
using layout_json::Positive;
using layout_json::Size2;
using layout_json::String;
using layout_json::Vector3;

MainSceneLayout::Pose ReadPose(const json& object, const std::string& path) {
    MainSceneLayout::Pose pose;
    pose.position = Vector3(object, path, "position");
    pose.rotation = Vector3(object, path, "rotation");
    pose.scale = Vector3(object, path, "scale");
    // A grid's cells stand at offsets scaled by it: at 0 they all fall onto one line or point, so every
    // drop finds the same cell; below 0 the grid is mirrored.
    for (int axis = 0; axis < 3; ++axis) {
        if (!(pose.scale[axis] > 0.0f)) {
            throw Fault(path + "/scale/" + std::to_string(axis),
                        "must be above 0 (a zero scale puts the cells on top of each other)");
        }
    }
    return pose;
}

MainSceneLayout::Grid ReadGrid(const json& object, const std::string& path) {
    MainSceneLayout::Grid grid;
    grid.pose = ReadPose(object, path);
    grid.columnsX = Numbers(Field(object, path, "columnsX"), path + "/columnsX", MainSceneLayout::Columns);
    grid.rowsZ = Numbers(Field(object, path, "rowsZ"), path + "/rowsZ", MainSceneLayout::Rows);
    grid.cellY = Number(object, path, "cellY");
    return grid;
}

std::vector<std::string> Strings(const json& value, const std::string& path) {
    if (!value.is_array()) {
        throw Fault(path, "expected an array of names");
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < value.size(); ++i) {
        names.push_back(String(value[i], path + "/" + std::to_string(i)));
    }
    return names;
}

const char* const SoundTypeNames[] = {"Merge", "Buy", "Uplift", "Damage", "Win", "Loose"};
const char* const EnvironnementNames[] = {"Default", "Dust", "Snow"};

template <class Enum, size_t N>
Enum ParseName(const json& value, const std::string& path, const char* const (&names)[N]) {
    const std::string name = String(value, path);
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<Enum>(i);
        }
    }
    throw Fault(path, "unknown name \"" + name + "\"");
}

MainSceneLayout Parse(const json& root) {
    MainSceneLayout layout;
    const json& camera = Field(root, "", "camera");
    layout.camera.position = Vector3(camera, "/camera", "position");
    layout.camera.rotation = Vector3(camera, "/camera", "rotation");
    layout.camera.fieldOfView = Number(camera, "/camera", "fieldOfView");
    layout.camera.moveDuration = Number(camera, "/camera", "moveDuration");
    if (layout.camera.fieldOfView <= 0.0f || layout.camera.fieldOfView >= 180.0f) {
        throw Fault("/camera/fieldOfView", "must lie between 0 and 180 degrees");
    }
    if (layout.camera.moveDuration < 0.0f) {
        throw Fault("/camera/moveDuration", "must not be negative");
    }
    layout.playerGrid = ReadGrid(Field(root, "", "playerGrid"), "/playerGrid");
    layout.enemyGrid = ReadGrid(Field(root, "", "enemyGrid"), "/enemyGrid");
    layout.deletingSell = ReadPose(Field(root, "", "deletingSell"), "/deletingSell");
    layout.removalSpriteSize = Size2(Field(root, "", "deletingSell"), "/deletingSell", "spriteSize");
    layout.cellSpriteSize = Size2(root, "", "sellSpriteSize");

    const json& unit = Field(root, "", "unit");
    layout.unitColliderCenter = Vector3(unit, "/unit", "colliderCenter");
    layout.unitColliderSize = Vector3(unit, "/unit", "colliderSize");
    layout.unitNavigationRadius = Number(unit, "/unit", "navigationRadius");
    // The crowd keeps agents up to 2 wide apart (its neighbour grid is sized for them).
    if (layout.unitNavigationRadius <= 0.0f || layout.unitNavigationRadius > 2.0f) {
        throw Fault("/unit/navigationRadius", "must lie above 0 and at most 2");
    }

    layout.sprites = Strings(Field(root, "", "sprites"), "/sprites");
    layout.materials = Strings(Field(root, "", "materials"), "/materials");
    const json& particles = Field(root, "", "particles");
    if (!particles.is_array()) {
        throw Fault("/particles", "expected an array");
    }
    for (size_t i = 0; i < particles.size(); ++i) {
        const std::string path = "/particles/" + std::to_string(i);
        MainSceneLayout::Particle particle;
        particle.name = String(Field(particles[i], path, "name"), path + "/name");
        particle.duration = Number(particles[i], path, "duration");
        if (particle.duration < 0.0f) {
            throw Fault(path + "/duration", "must not be negative");
        }
        engine::ParticleSettings& look = particle.look;
        look.duration = particle.duration;
        if (particles[i].contains("burst")) {
            // One burst at the start, sent out within the spread around the effect's up axis.
            look.rateOverTime = 0.0f;
            look.burstCount = static_cast<int>(Positive(particles[i], path, "burst"));
            look.startLifetime = Positive(particles[i], path, "lifetime");
            look.startSpeed = NotNegative(particles[i], path, "speed");
            look.startSize = Positive(particles[i], path, "size");
            look.endSizeFactor = NotNegative(particles[i], path, "endSize");
            look.spreadAngle = NotNegative(particles[i], path, "spread");
            look.gravityModifier = Number(particles[i], path, "gravity");
            const std::vector<float> from = Numbers(particles[i], path, "color", 4);
            const std::vector<float> to = Numbers(particles[i], path, "endColor", 4);
            look.startColor = {from[0], from[1], from[2], from[3]};
            look.endColor = {to[0], to[1], to[2], to[3]};
        }
        layout.particles.push_back(particle);
    }
    auto knownParticle = [&layout](const std::string& name) {
        for (const auto& particle : layout.particles) {
            if (particle.name == name) {
                return true;
            }
        }
        return false;
    };
    layout.mergeParticle = String(Field(unit, "/unit", "mergeParticle"), "/unit/mergeParticle");
    layout.buyParticle = String(Field(unit, "/unit", "buyParticle"), "/unit/buyParticle");
    for (const auto& [name, path] : {std::pair{layout.mergeParticle, "/unit/mergeParticle"},
                                     std::pair{layout.buyParticle, "/unit/buyParticle"}}) {
        if (!knownParticle(name)) {
            throw Fault(path, "no particle named \"" + name + "\" in /particles");
        }
    }

    const json& environnements = Field(root, "", "environnements");
    if (!environnements.is_array() || environnements.empty()) {
        throw Fault("/environnements", "expected a non-empty array");
    }
    for (size_t i = 0; i < environnements.size(); ++i) {
        const std::string path = "/environnements/" + std::to_string(i);
        MainSceneLayout::Environnement environnement;
        environnement.name = String(Field(environnements[i], path, "name"), path + "/name");
        environnement.type = ParseName<EnvironnementType>(Field(environnements[i], path, "type"),
                                                          path + "/type", EnvironnementNames);
        layout.environnements.push_back(environnement);
    }

    const json& sounds = Field(root, "", "sounds");
    if (!sounds.is_array()) {
        throw Fault("/sounds", "expected an array");
    }
    std::vector<bool> seen(std::size(SoundTypeNames), false);
    for (size_t i = 0; i < sounds.size(); ++i) {
        const std::string path = "/sounds/" + std::to_string(i);
        GameSound sound;
        sound.SoundType =
            ParseName<SoundType>(Field(sounds[i], path, "type"), path + "/type", SoundTypeNames);
        if (seen[static_cast<size_t>(sound.SoundType)]) {
            throw Fault(path + "/type",
                        "a second row for " + std::string(SoundTypeNames[static_cast<int>(sound.SoundType)]));
        }
        seen[static_cast<size_t>(sound.SoundType)] = true;
        const std::string clip = String(Field(sounds[i], path, "clip"), path + "/clip");
        const float length = Number(sounds[i], path, "length");
        if (length <= 0.0f) {
            throw Fault(path + "/length", "must be positive");
        }
        // Headless play needs only the length; on the desktop the clip registered under this name
        // sounds instead (see AudioManager).
        sound.Clip = std::make_shared<engine::AudioClip>(clip, length);
        const std::string haptic = String(Field(sounds[i], path, "haptic"), path + "/haptic");
        if (!engine::ParseHapticPreset(haptic, sound.Haptic)) {
            throw Fault(path + "/haptic", "unknown haptic preset \"" + haptic + "\"");
        }
        sound.Volume = Number(sounds[i], path, "volume");
        if (sound.Volume < 0.0f || sound.Volume > 1.0f) {
            throw Fault(path + "/volume", "must lie between 0 and 1");
        }
        layout.sounds.push_back(sound);
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        if (!seen[i]) {
            throw Fault("/sounds", std::string("no row for ") + SoundTypeNames[i]);
        }
    }

    const json& arrow = Field(root, "", "arrow");
    layout.arrowUp = Vector3(arrow, "/arrow", "up");
    layout.arrowHeight = Number(arrow, "/arrow", "height");
    const json& battle = Field(root, "", "battle");
    layout.stalemateSeconds = Number(battle, "/battle", "stalemateSeconds");
    if (!(layout.stalemateSeconds > 0.0f)) {
        throw Fault("/battle/stalemateSeconds", "must be positive");
    }
    layout.extras = ParseExtrasSceneLayout(Field(root, "", "extras"), "/extras");
    if (auto fault = ReadDroneSceneLayout(Field(root, "", "drone"), "/drone", layout.drone)) {
        throw Fault(fault->path, fault->what);
    }
    if (auto fault =
            CollectionSceneLayout::Read(Field(root, "", "collection"), "/collection", layout.collection)) {
        throw Fault(fault->path, fault->what);
    }
    return layout;
}

}  // namespace

glm::vec3 MainSceneLayout::CellWorldPosition(const Grid& grid, int index, const Pose* pose) {
    const Pose& at = pose != nullptr ? *pose : grid.pose;
    const glm::vec3 local{grid.columnsX[static_cast<size_t>(index % Columns)], grid.cellY,
                          grid.rowsZ[static_cast<size_t>(index / Columns)]};
    return at.position + engine::Euler(at.rotation) * (at.scale * local);
}

MainSceneLayoutResult ReadMainSceneFile(const std::filesystem::path& file) {
    MainSceneLayoutResult result;
    json root;
    std::string error;
    if (!engine::ReadJsonFile(file, root, error)) {
        result.error = file.string() + ": " + error;
        return result;
    }
    try {
        result.layout = Parse(root);
    } catch (const Fault& fault) {
        result.error = file.string() + ": " + fault.what();
    } catch (const nlohmann::json::exception& fault) {
        result.error = file.string() + ": " + fault.what();
    } catch (const std::runtime_error& fault) {
        result.error = file.string() + ": " + fault.what();
    }
    return result;
}

MainSceneLayoutResult LoadMainSceneLayout(const std::filesystem::path& file) {
    MainSceneLayoutResult result = ReadMainSceneFile(file);
    if (!result.Ok()) {
        return result;
    }
    MainSceneUiLayoutResult ui = LoadMainSceneUiLayout(file.parent_path() / "ui.json");
    if (!ui.Ok()) {
        return {std::nullopt, ui.error};
    }
    result.layout->ui = std::move(*ui.layout);
    return result;
}

}  // namespace game

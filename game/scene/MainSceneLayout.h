#pragma once
// Everything the scene "Main" sets on its objects, read and checked from assets/scene/main.json.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/ParticleSettings.h"
#include "game/content/EnvironnementType.h"
#include "game/scene/CollectionSceneLayout.h"
#include "game/scene/DroneSceneLayout.h"
#include "game/scene/ExtrasSceneLayout.h"
#include "game/scene/MainSceneUiLayout.h"
#include "game/services/GameSound.h"
#include "game/services/GameTexts.h"

namespace game {

struct MainSceneLayout {
    struct Pose {
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};  // Euler degrees
        glm::vec3 scale{1.0f};
    };
    // A grid object and its cells: cell i sits at local (columnsX[i % 5], cellY, rowsZ[i / 5]).
    struct Grid {
        Pose pose;
        std::vector<float> columnsX;
        std::vector<float> rowsZ;
        float cellY = 0.0f;
    };
    struct Camera {
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};
        float fieldOfView = 60.0f;
        float moveDuration = 1.0f;
    };
    struct Particle {
        std::string name;
        float duration = 1.0f;
        // How the effect looks: one burst of sparks, dust or smoke as the scene describes it.
        engine::ParticleSettings look;
    };
    struct Environnement {
        std::string name;
        EnvironnementType type = EnvironnementType::Default;
    };

    static constexpr int Columns = 5;
    static constexpr int Rows = 3;

    Camera camera;
    Grid playerGrid;
    Grid enemyGrid;
    // The removal cell's pose local to the player's grid, for the normal grid.
    Pose deletingSell;
    // World size of a cell's floor picture on the normal grid, and of the removal cell's picture.
    glm::vec2 cellSpriteSize{2.8f, 2.5f};
    glm::vec2 removalSpriteSize{3.0f, 3.0f};
    glm::vec3 unitColliderCenter{0.0f, 1.0f, 0.0f};
    glm::vec3 unitColliderSize{2.0f};
    // The fighter templates' navigation radius, the room a machine keeps around itself in battle:
    // about half a cell, which a vehicle's footprint fills.
    float unitNavigationRadius = 1.2f;
    std::vector<std::string> sprites;
    std::vector<std::string> materials;
    std::vector<Particle> particles;
    std::string mergeParticle;
    std::string buyParticle;
    std::vector<Environnement> environnements;
    std::vector<GameSound> sounds;
    glm::vec3 arrowUp{0.0f, 1.0f, 0.0f};
    float arrowHeight = 1.0f;
    // Game seconds without a hit after which a battle is decided by the health left.
    float stalemateSeconds = 20.0f;
    // The settings window, the bonus runner and the developer panel.
    ExtrasSceneLayout extras;
    DroneSceneLayout drone;
    CollectionSceneLayout collection;
    // The windows, from ui.json next to the scene file.
    MainSceneUiLayout ui;
    // Every language's texts, from strings/ beside the scene folder, and what picks the one a scene is
    // built in: a language forced for the run, else the player's pick, else the system's locales.
    GameTexts texts;
    std::string forcedLanguage;
    std::vector<std::string> systemLocales;

    // The language the scene shows now.
    const LanguageTexts& Language() const;

    // The world position of a cell of a grid in the pose given (the normal one by default).
    static glm::vec3 CellWorldPosition(const Grid& grid, int index, const Pose* pose = nullptr);
    // The field's floor: the height the player's cells lie at. What stands on the ground (the
    // battlefield, the scenery, the camera's rig) stands there.
    float GroundHeight() const { return CellWorldPosition(playerGrid, 0).y; }
};

struct MainSceneLayoutResult {
    std::optional<MainSceneLayout> layout;
    // "<file>: <JSON path>: <fault>" when the file could not be used.
    std::string error;
    bool Ok() const { return layout.has_value(); }
};

// The scene file and the ui.json next to it.
MainSceneLayoutResult LoadMainSceneLayout(const std::filesystem::path& file);
// The scene file alone; its ui stays as default-made.
MainSceneLayoutResult ReadMainSceneFile(const std::filesystem::path& file);

}  // namespace game

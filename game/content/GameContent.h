#pragma once
// Owns every content record of the game, loaded once; records keep their addresses for its lifetime.

#include <memory>
#include <string_view>
#include <vector>

#include "game/content/ArtData.h"
#include "game/content/GameConfig.h"
#include "game/content/LevelsData.h"
#include "game/content/Nation.h"
#include "game/content/ProjectileTemplate.h"
#include "game/content/Unit.h"
#include "game/content/UnitModel.h"
#include "game/content/UnitsData.h"

namespace game {

class GameContent {
public:
    GameContent() = default;
    // Deleting the copies also suppresses the implicit moves, so the object stays put and is
    // handed around by pointer, as ContentValidation does.
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    const UnitsData& Units() const { return _unitsData; }
    const LevelsData& Levels() const { return _levelsData; }
    const GameConfig& Config() const { return _config; }
    const std::vector<Nation>& Nations() const { return _nations; }
    // The palette, materials and painted pictures (art/).
    const ArtData& Art() const { return _art; }

    // nullptr when nothing has that name or nation.
    const Unit* FindUnit(std::string_view name) const;
    const UnitModel* FindModel(std::string_view name) const;
    const ProjectileTemplate* FindProjectile(std::string_view name) const;
    const Nation* FindNation(NationType nationType) const;

    // In file name order.
    const std::vector<std::unique_ptr<UnitModel>>& Models() const { return _models; }
    const std::vector<std::unique_ptr<ProjectileTemplate>>& Projectiles() const { return _projectiles; }

private:
    friend class ContentLoader;

    std::vector<std::unique_ptr<UnitModel>> _models;
    std::vector<std::unique_ptr<ProjectileTemplate>> _projectiles;
    std::vector<std::unique_ptr<Unit>> _units;
    UnitsData _unitsData;
    LevelsData _levelsData;
    GameConfig _config;
    std::vector<Nation> _nations;
    ArtData _art;
};

}  // namespace game

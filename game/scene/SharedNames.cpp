/*
 * Cross-checks the names that the art, the content, the scene file, the code, the animations and
 * the sound recipes use for one another, and reports the first mismatch as a file, a JSON path and
 * a rule. Check gathers the results of five helpers in a fixed order and returns the first that
 * holds a fault. The sprite and material helpers look both ways, so a name fails when nothing uses
 * it as well as when nothing defines it. The code keeps no state between calls.
 */
#include "game/scene/SharedNames.h"

#include <algorithm>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideSet.h"
#include "engine/core/JsonReader.h"
#include "game/combat/StatusBar.h"
#include "game/content/GameContent.h"
#include "game/content/Level.h"
#include "game/content/LevelsData.h"
#include "game/content/Nation.h"
#include "game/content/ProjectileTemplate.h"
#include "game/content/Unit.h"
#include "game/content/UnitsData.h"
#include "game/scene/DroneScene.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"
#include "game/services/UiArt.h"
#include "game/units/AssetsManager.h"
#include "game/units/GameUnit.h"
#include "game/units/UnitAnimator.h"

namespace game {

namespace {

using engine::JsonIndex;
using engine::JsonJoin;
using engine::JsonQuote;

// These paths only go into the fault texts; no file is opened here, as the data arrives already
// loaded.
constexpr const char* SceneFile = "scene/main.json";
constexpr const char* SpritesFile = "art/sprites.json";
constexpr const char* MaterialsFile = "art/materials.json";

// The sprites the code draws by name, besides those the scene asks its catalogue for.
std::vector<std::string> CodeSprites() {
    // The range takes its two ends from separate calls, so Names must hand out the same container
    // each time.
    std::vector<std::string> names(UiArt::Names().begin(), UiArt::Names().end());
    names.emplace_back(MainScene::RemovalSpriteName);
    names.emplace_back(MainScene::RemovalArrowSpriteName);
    names.emplace_back(GameUnit::RingSpriteName);
    names.emplace_back(GameUnit::ShadowSpriteName);
    names.emplace_back(DroneScene::AimSpriteName);
    for (const std::string& name : StatusBar::SpriteNames()) {
        names.push_back(name);
    }
    // These names count as drawn by the code here, and CheckScene also demands them in the scene's
    // own list.
    names.insert(names.end(), std::begin(AssetsManager::SpriteNames), std::end(AssetsManager::SpriteNames));
    return names;
}

// The match is exact, case included: "Flag" and "flag" are two different names.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Looks first for a painted sprite that nobody draws, then for a drawn sprite that nobody paints.
// Renaming a sprite in the art alone is therefore reported at its new entry, by index, and not as
// a missing old name.
std::optional<SharedNames::Fault> CheckSprites(const GameContent& content, const MainSceneLayout& layout) {
    const std::vector<std::string> code = CodeSprites();
    const auto& sprites = content.Art().sprites;
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (!Contains(code, sprites[i].name) && !Contains(layout.sprites, sprites[i].name)) {
            return SharedNames::Fault{SpritesFile, JsonJoin(JsonIndex("sprites", i), "name"),
                                      "nothing draws a sprite named " + JsonQuote(sprites[i].name) +
                                          " (neither the code nor " + SceneFile + " sprites)"};
        }
    }
    // The scene's own list is checked below against everything that paints a sprite.
    for (const std::string& name : code) {
        // A code name absent from the art still passes if the scene lists it, because the content
        // may supply the picture. CheckScene settles that case: it puts each listed name through
        // Painted.
        if (content.Art().FindSprite(name) == nullptr && !Contains(layout.sprites, name)) {
            return SharedNames::Fault{SpritesFile, "sprites",
                                      "no sprite named " + JsonQuote(name) + ", which the code draws"};
        }
    }
    return std::nullopt;
}

// Works in both directions like CheckSprites, with the unused entries looked for first.
std::optional<SharedNames::Fault> CheckMaterials(const GameContent& content, const MainSceneLayout& layout) {
    const std::vector<std::string> code(std::begin(AssetsManager::MaterialNames),
                                        std::end(AssetsManager::MaterialNames));
    const auto& materials = content.Art().materials;
    for (size_t i = 0; i < materials.size(); ++i) {
        if (!Contains(code, materials[i].name) && !Contains(layout.materials, materials[i].name)) {
            return SharedNames::Fault{MaterialsFile, JsonJoin(JsonIndex("materials", i), "name"),
                                      "nothing uses a material named " + JsonQuote(materials[i].name) +
                                          " (neither the code nor " + SceneFile + " materials)"};
        }
    }
    for (const std::string& name : code) {
        // Stricter than the sprite check: a listing in the scene is no excuse here. Together with
        // CheckScene this means a material the code names must be both defined in the art and
        // listed by the scene.
        if (content.Art().FindMaterial(name) == nullptr) {
            return SharedNames::Fault{
                MaterialsFile, "materials",
                "no material named " + JsonQuote(name) + ", which the units are drawn with"};
        }
    }
    return std::nullopt;
}

// What the content names from the scene: the flags its catalogue shows, the particles hits play.
std::optional<SharedNames::Fault> CheckContentNames(const GameContent& content,
                                                    const MainSceneLayout& layout) {
    const auto& nations = content.Nations();
    for (size_t i = 0; i < nations.size(); ++i) {
        // Only the scene's list is consulted. Painted then accepts the listed flag because a
        // nation names it, so a flag needs no entry in the art.
        if (!Contains(layout.sprites, nations[i].Sprite)) {
            return SharedNames::Fault{"content/nations.json", JsonJoin(JsonIndex("nations", i), "Sprite"),
                                      JsonQuote(nations[i].Sprite) + " is not among " + SceneFile +
                                          " sprites, so the collection would show no flag"};
        }
    }
    const auto& projectiles = content.Projectiles();
    for (size_t i = 0; i < projectiles.size(); ++i) {
        const std::string& particle = projectiles[i]->impactParticle;
        // An empty impactParticle means the projectile plays none, so it is skipped; any other
        // name must match a particle the scene defines.
        if (!particle.empty() &&
            std::none_of(layout.particles.begin(), layout.particles.end(),
                         [&](const auto& defined) { return defined.name == particle; })) {
            return SharedNames::Fault{
                "content/projectiles.json", JsonJoin(JsonIndex("projectiles", i), "impactParticle"),
                "no particle named " + JsonQuote(particle) + " in " + SceneFile + " particles"};
        }
    }
    return std::nullopt;
}

// A name of the scene's sprite list is painted by the art, or by the content: a flag, a unit's
// portrait, a level's picture.
bool Painted(const GameContent& content, const std::string& name) {
    // The art is asked first, and the content lists are searched only when it has no such sprite.
    // One match in any of them is enough.
    if (content.Art().FindSprite(name) != nullptr) {
        return true;
    }
    const auto& nations = content.Nations();
    const auto& units = content.Units().units;
    const auto& levels = content.Levels().levels;
    return std::any_of(nations.begin(), nations.end(), [&](const Nation& n) { return n.Sprite == name; }) ||
           std::any_of(units.begin(), units.end(), [&](const Unit* u) { return u->icon == name; }) ||
           std::any_of(levels.begin(), levels.end(),
                       [&](const Level& l) { return l.environnementImage == name; });
}

// Checks the scene's lists in turn: sprites, materials, particles, then sounds. For sprites and
// materials it goes both ways, first that what the scene lists exists, then that what the game
// asks for is listed. Particles are checked only for the names the game plays, so an extra
// particle in the scene is no fault.
std::optional<SharedNames::Fault> CheckScene(const GameContent& content, const MainSceneLayout& layout,
                                             const std::set<std::string>& soundClips) {
    for (size_t i = 0; i < layout.sprites.size(); ++i) {
        if (!Painted(content, layout.sprites[i])) {
            return SharedNames::Fault{
                SceneFile, JsonIndex("sprites", i),
                "no sprite named " + JsonQuote(layout.sprites[i]) + " is painted (" + SpritesFile +
                    ") or named by the content (a flag, a unit icon, a level's picture)"};
        }
    }
    // The loop above proves that listed names can be painted but cannot notice one that was never
    // listed; this one does.
    for (const char* name : AssetsManager::SpriteNames) {
        if (!Contains(layout.sprites, name)) {
            return SharedNames::Fault{SceneFile, "sprites",
                                      "no " + JsonQuote(name) + ", which the game asks the scene for"};
        }
    }
    for (size_t i = 0; i < layout.materials.size(); ++i) {
        if (content.Art().FindMaterial(layout.materials[i]) == nullptr) {
            return SharedNames::Fault{
                SceneFile, JsonIndex("materials", i),
                "no material named " + JsonQuote(layout.materials[i]) + " in " + MaterialsFile};
        }
    }
    for (const char* name : AssetsManager::MaterialNames) {
        if (!Contains(layout.materials, name)) {
            return SharedNames::Fault{SceneFile, "materials",
                                      "no " + JsonQuote(name) + ", which the game asks the scene for"};
        }
    }
    for (const char* name : AssetsManager::ParticleNames) {
        if (std::none_of(layout.particles.begin(), layout.particles.end(),
                         [&](const auto& particle) { return particle.name == name; })) {
            return SharedNames::Fault{SceneFile, "particles",
                                      "no particle named " + JsonQuote(name) + ", which the game plays"};
        }
    }
    // An empty set means the caller has no recipe list to compare with. Without this test the
    // first sound would fail, since no clip can be found in an empty set.
    if (!soundClips.empty()) {
        for (size_t i = 0; i < layout.sounds.size(); ++i) {
            const std::string& clip = layout.sounds[i].Clip->Name();
            if (soundClips.count(clip) == 0) {
                return SharedNames::Fault{SceneFile, JsonJoin(JsonIndex("sounds", i), "clip"),
                                          "no clip named " + JsonQuote(clip) + " in sounds/recipes.json"};
            }
            // A take that is never rendered would sound as silence whenever the pick falls on it.
            const auto& variants = layout.sounds[i].Variants;
            // Variants are checked one by one after the main clip, and the path carries both
            // indexes: a bad third take of the first sound is reported at sound 0, variant 2.
            for (size_t v = 0; v < variants.size(); ++v) {
                const std::string& take = variants[v]->Name();
                if (soundClips.count(take) == 0) {
                    return SharedNames::Fault{SceneFile,
                                              JsonIndex(JsonJoin(JsonIndex("sounds", i), "variants"), v),
                                              "no clip named " + JsonQuote(take) + " in sounds/recipes.json"};
                }
            }
        }
    }
    return std::nullopt;
}

// The controller behind every unit's animation has the parameters and states the fighters use.
std::optional<SharedNames::Fault> CheckAnimations(const GameContent& content,
                                                  const engine::AnimationLibrary& animations) {
    // Holds the controller names already checked. When ten units share one controller, it is
    // examined for the first and skipped for the other nine.
    std::set<std::string> checked;
    for (const Unit* unit : content.Units().units) {
        const auto overrides = animations.FindOverrideSet(unit->animator);
        const auto controller = overrides != nullptr ? overrides->controller : nullptr;
        // A unit whose override set or controller cannot be found is passed over here, not
        // reported. The null test must come first, because the insert reads the controller's name;
        // the insert's second value is false when the name was already there.
        if (controller == nullptr || !checked.insert(controller->name).second) {
            continue;
        }
        const std::string at = JsonJoin(JsonJoin("controllers", controller->name), "parameters");
        for (std::string_view name : UnitAnimator::ParameterNames) {
            // The finders give a negative index for an unknown name, so 0 is a valid hit and must
            // not be treated as missing.
            if (controller->FindParameter(std::string(name)) < 0) {
                return SharedNames::Fault{
                    "anim", at, "no parameter " + JsonQuote(name) + ", which the units' animation sets"};
            }
        }
        // States are looked at only once all the parameters are present, so a controller lacking
        // both is reported for its parameter.
        for (std::string_view name : UnitAnimator::StateNames) {
            if (controller->FindState(std::string(name)) < 0) {
                return SharedNames::Fault{
                    "anim", JsonJoin(JsonJoin("controllers", controller->name), "states"),
                    "no state " + JsonQuote(name) + ", which the units' animation asks about"};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// The braced list runs all five helpers before the loop looks at any result, so each must cope
// with data that an earlier one has already faulted. The order decides only which fault is
// reported: if a projectile names a lost particle and a controller lacks a state, the projectile
// is the one returned.
std::optional<SharedNames::Fault> SharedNames::Check(const GameContent& content,
                                                     const MainSceneLayout& layout,
                                                     const engine::AnimationLibrary& animations,
                                                     const std::set<std::string>& soundClips) {
    // The file where a name was renamed is named first: the art, the content, then the scene's lists.
    for (const auto& fault :
         {CheckSprites(content, layout), CheckMaterials(content, layout), CheckContentNames(content, layout),
          CheckScene(content, layout, soundClips), CheckAnimations(content, animations)}) {
        if (fault.has_value()) {
            return fault;
        }
    }
    return std::nullopt;
}

}  // namespace game

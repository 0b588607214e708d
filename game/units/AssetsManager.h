#pragma once
// The scene's catalogue of named sprites, materials, particle templates and nation icons.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "game/content/Nation.h"

namespace game {

// A material of the scene, known to the game by its name.
struct NamedMaterial {
    std::string name;
};
// A one-shot particle effect: the template (with its particle system) and how long it plays
// (seconds of game time).
struct ParticleTemplate {
    std::string name;
    engine::Prefab prefab;
    float duration = 1.0f;
};

class AssetsManager : public engine::Component {
public:
    static constexpr const char* MainAtlasMaterial = "Characters";
    static constexpr const char* BLinkMaterial = "BlinkMaterial";
    static constexpr const char* OutlineMaterial = "Characters";
    static constexpr const char* MachineDeathParticle = "_TankDeath";
    static constexpr const char* HumanoidDeathParticle = "Death of soldiers";
    static constexpr const char* RemoveUnitParticle = "CoinSplash";
    static constexpr const char* MachinesAtlas = "Mashines";
    static constexpr const char* MachinesOutlineAtlas = "OutlinedMashines";
    static constexpr const char* HumanoidAtlas = "Characters";
    static constexpr const char* HumanoidOutlineAtlas = "OutlinedCharacters";

    using SpritePtr = std::shared_ptr<const engine::Sprite>;

    // The names the game asks for: the scene must list each sprite and material and define each
    // particle. The default icons are not among them: nothing in the game shows them.
    static constexpr const char* SpriteNames[] = {"inactiveSell", "activeSell"};
    static constexpr const char* MaterialNames[] = {MachinesAtlas, MachinesOutlineAtlas, HumanoidAtlas,
                                                    HumanoidOutlineAtlas};
    static constexpr const char* ParticleNames[] = {MachineDeathParticle, HumanoidDeathParticle,
                                                    RemoveUnitParticle};

    void SetSprites(std::vector<SpritePtr> sprites) { _sprites = std::move(sprites); }
    const std::vector<SpritePtr>& Sprites() const { return _sprites; }
    void SetMaterials(std::vector<NamedMaterial> materials) { _materials = std::move(materials); }
    void SetParticleSystems(std::vector<ParticleTemplate> particles) {
        _particleSystems = std::move(particles);
    }
    void SetNations(std::vector<Nation> nations) { _nations = std::move(nations); }

    SpritePtr GetSellStateSprite(bool state) const;
    const NamedMaterial* GetMaterial(std::string_view name) const;
    const ParticleTemplate* GetParticle(std::string_view name) const;
    SpritePtr GetNationIcon(NationType nationType) const;
    SpritePtr GetDefaultMeleeIcon() const { return GetSprite(DefaultMeleeSpriteName); }
    SpritePtr GetDefaultRangeIcon() const { return GetSprite(DefaultRangeSpriteName); }

private:
    static constexpr const char* InactiveSellSpriteName = SpriteNames[0];
    static constexpr const char* ActiveSellSpriteName = SpriteNames[1];
    static constexpr const char* DefaultRangeSpriteName = "blackhawk";
    static constexpr const char* DefaultMeleeSpriteName = "vraptor";

    SpritePtr GetSprite(std::string_view name) const;

    std::vector<SpritePtr> _sprites;
    std::vector<NamedMaterial> _materials;
    std::vector<ParticleTemplate> _particleSystems;
    std::vector<Nation> _nations;
};

}  // namespace game

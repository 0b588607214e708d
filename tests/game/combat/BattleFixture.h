#pragma once
// The real scene "Main" with the small fixture content and the shipped animation data, plus helpers
// that set up a battle cell by cell: every cell of the enemy grid is filled, then the cells the test
// does not want are emptied by killing their units before the battle starts.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimationLoader.h"
#include "engine/anim/AnimatorController.h"
#include "game/combat/BattleUnit.h"
#include "game/units/GameUnit.h"
#include "game/units/UnitAnimator.h"
#include "tests/game/scene/MainSceneFixture.h"

namespace combat_test {

class BattleFixture : public scene_test::MainSceneFixture {
protected:
    // The fixture's soldiers use the override set "Soldier"; it is made here with an attack clip whose
    // blow lands half a second in, so a test can act between the attack's start and its blow.
    static constexpr float SoldierAttackLength = 1.0f;
    static constexpr float SoldierShootTime = 0.5f;

    void SetUp() override {
        MainSceneFixture::SetUp();
        auto loaded = engine::LoadAnimationLibrary(std::string(MF_ASSETS_DIR) + "/anim");
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        library = &engine.AddService(std::move(loaded.library));
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Soldier_Attack";
        clip->length = SoldierAttackLength;
        clip->events.push_back({game::GameUnit::ShootEventName, SoldierShootTime, "", 0.0f});
        library->Add(std::shared_ptr<const engine::AnimationClip>(clip));
        auto soldier = std::make_shared<engine::AnimatorOverrideSet>();
        soldier->name = "Soldier";
        soldier->controller = library->FindController("Unit");
        soldier->clips["Attack"] = clip;
        library->Add(std::shared_ptr<const engine::AnimatorOverrideSet>(soldier));
    }

    // A level's scene with nobody on either grid.
    void LoadEmpty() {
        game::User::SetIsFirstSetup(true);
        LoadMain();
        Battle().RemoveAllUnits();
        for (int cell = 0; cell < 15; ++cell) {
            game::User::Remove(cell);
        }
    }

    // Fills the enemy grid, cell i with kinds[i] (the last kind repeats), then kills every enemy whose
    // cell is not in `keep`.
    void PlaceEnemies(std::initializer_list<const char*> kinds, std::set<int> keep) {
        std::vector<const char*> names(kinds);
        for (int cell = 0; cell < 15; ++cell) {
            Battle().CreateEnemyByName(names[std::min<size_t>(static_cast<size_t>(cell), names.size() - 1)]);
        }
        for (int cell = 0; cell < 15; ++cell) {
            if (keep.count(cell) == 0) {
                EnemyOn(cell)->TakeDamage(1e6f);
            }
        }
    }

    // A free first-stage unit of that type on the player's cell.
    game::BattleUnit* PlaceAlly(game::AttackType type, int cell) {
        if (type == game::AttackType::Melee) {
            Provider().BuyUnit(type, 0.0f, true, cell);
        } else {
            // Free purchases go to a chosen cell only for the starting unit's type; a ranged unit is
            // bought onto the first free cell, so the cells before it are filled and emptied again.
            std::vector<game::BattleUnit*> fillers;
            for (int i = 0; i < cell; ++i) {
                if (UnitOn(i) == nullptr) {
                    Provider().BuyUnit(game::AttackType::Melee, 0.0f, true, i);
                    fillers.push_back(AllyOn(i));
                }
            }
            Provider().BuyUnit(type, 0.0f, false, -1);
            for (game::BattleUnit* filler : fillers) {
                filler->TakeDamage(1e6f);
            }
        }
        return AllyOn(cell);
    }

    game::BattleUnit* EnemyOn(int cell) {
        game::Sell* sell = EnemyGrid().GetSellByNumber(cell);
        return sell != nullptr ? dynamic_cast<game::BattleUnit*>(sell->GetMergedUnit()) : nullptr;
    }
    game::BattleUnit* AllyOn(int cell) { return dynamic_cast<game::BattleUnit*>(UnitOn(cell)); }

    // Runs until the ranged fighter has fired.
    template <class Range>
    bool RunUntilArrow(const Range& unit) {
        return runner.RunUntil([&unit] { return unit.LastArrow() != nullptr; }, 300);
    }

    engine::AnimationLibrary* library = nullptr;
};

}  // namespace combat_test

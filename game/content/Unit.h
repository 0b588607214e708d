#pragma once
// One unit kind: its stats, looks and place in its merge line. Shared, read-only, compared by identity.

#include <string>

#include "game/content/AttackType.h"
#include "game/content/NationType.h"

namespace game {

struct UnitModel;
struct ProjectileTemplate;

struct Unit {
    int lvl = 0;
    bool isRange = false;
    std::string name;
    std::string icon;  // sprite name
    AttackType attackType = AttackType::None;
    const Unit* nextStage = nullptr;  // nullptr on the last stage of a line
    const UnitModel* modelTemplate = nullptr;
    float damage = 0.0f;
    int health = 0;
    std::string animator;  // animation override set name
    std::string avatar;    // skeleton name
    float attackSpeed = 0.0f;
    float attackRange = 0.0f;
    float speed = 0.0f;
    float speedRotation = 0.0f;
    const ProjectileTemplate* arrowTemplate = nullptr;  // ranged kinds only
    float uiOffset = 0.0f;
    bool overrideAnimationIdle = false;
    bool isBomb = false;
    bool isGible = false;
    bool isMachine = false;
    NationType nationType = NationType::Ukraine;
    bool needAdditionalAnimation = false;
    bool randomiseArrowShootPosition = false;
    bool randomiseTarget = false;
    bool randomiseAttackSpeed = false;

    // False when targetUnit is this kind or a later stage of its line; true for a later stage than
    // targetUnit and for any kind of another line.
    bool IsUpwardUnit(const Unit* targetUnit) const;
};

}  // namespace game

#include "game/combat/UnitAnimator.h"

namespace game {

void UnitAnimator::SetAnimatorParams(std::string overrideSet, std::string avatar) {
    _overrideSet = std::move(overrideSet);
    _avatar = std::move(avatar);
}

bool UnitAnimator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

float UnitAnimator::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it != _floats.end() ? it->second : 0.0f;
}

int UnitAnimator::TriggerCount(const std::string& name) const {
    auto it = _triggers.find(name);
    return it != _triggers.end() ? it->second : 0;
}

}  // namespace game

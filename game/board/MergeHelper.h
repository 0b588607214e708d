#pragma once
// The idle hint: outlines a pair of identical units that could merge and highlights their cells.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AssetsManager;
class IBattleManager;
class BattleUnit;
class ILocationProvider;

class MergeHelper : public engine::Component {
public:
    void Help();
    void Reset();
    BattleUnit* Pair1() const { return _pair1.Get(); }
    BattleUnit* Pair2() const { return _pair2.Get(); }

protected:
    void OnInject(const engine::Container& container) override;

private:
    void Show(BattleUnit& unit, bool outlined);

    engine::Ref<IBattleManager> _battleManager;
    engine::Ref<AssetsManager> _assetsManager;
    engine::Ref<ILocationProvider> _locationProvider;
    engine::Ref<BattleUnit> _pair1;
    engine::Ref<BattleUnit> _pair2;
};

}  // namespace game

#pragma once
// The level strip: one item per level of the current environment's run, framed by the current and the
// next environment's pictures. Built once at scene start.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class LevelItem;
class UiKit;
struct LevelsData;

class UILevelControl : public engine::Component {
public:
    // Builds the strip at the kit's UILevelControl rect of the HUD `hud`: one dot per level of the block
    // between the two environment pictures, in a row; passed levels green, the current one a larger gold
    // dot, the ones ahead grey.
    static UILevelControl* Build(const UiKit& kit, engine::Transform& hud, const LevelsData* levelsData);

    // The template's root carries a LevelItem; items are created under root in level order.
    void SetSceneReferences(const LevelsData* levelsData, engine::Prefab levelItemTemplate,
                            engine::Transform* levelItemRoot, engine::Image* leftEnv,
                            engine::Image* rightEnv);

    const std::vector<engine::Ref<LevelItem>>& Items() const { return _levelItems; }

protected:
    void OnStart() override;

private:
    void Setup();

    const LevelsData* _levelsData = nullptr;
    engine::Prefab _levelItemTemplate;
    engine::Ref<engine::Transform> _levelItemRoot;
    engine::Ref<engine::Image> _leftEnv;
    engine::Ref<engine::Image> _rightEnv;
    std::vector<engine::Ref<LevelItem>> _levelItems;
};

}  // namespace game

/*
 * Shows progress through the stretch of neighbouring levels that share the current level's
 * environment. Build makes the two pictures, the row layout and an item template, and hands them
 * over through SetSceneReferences. On start, Setup finds the stretch in the level list, creates
 * its items, sets the pictures and arranges the row. The level list is held as a plain pointer, so
 * it must still be alive at that point.
 */
#include "game/ui/UILevelControl.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ArtPalette.h"
#include "game/content/LevelsData.h"
#include "game/profile/User.h"
#include "game/services/UiArt.h"
#include "game/services/UiKit.h"
#include "game/ui/LevelItem.h"

namespace game {

UILevelControl* UILevelControl::Build(const UiKit& kit, engine::Transform& hud,
                                      const LevelsData* levelsData) {
    engine::GameObject* strip = kit.Placed("UILevelControl", hud);
    const float stripHeight = kit.Rect("UILevelControl").size.y;
    auto environment = [&](const char* name) {
        engine::GameObject* object = kit.Child(name, strip->GetTransform());
        auto* image = object->AddComponent<engine::Image>();
        engine::RectTransform::Ensure(*object).SetSizeDelta(glm::vec2(stripHeight));
        return image;
    };
    engine::Image* left = environment("LeftEnv");
    engine::Image* right = environment("RightEnv");
    strip->AddComponent<engine::HorizontalLayout>()->SetSpacing(10.0f);
    // Sizes follow the strip's height: at 100 a passed dot is 55, one ahead 44 and the current one
    // 77.
    const float dot = stripHeight * 0.55f;
    const ArtPalette colors = kit.Colors();
    // Size and palette are captured by value because the template runs in Setup, after Build's
    // locals are gone. For the same reason it makes its own kit from the item's scene.
    engine::Prefab itemTemplate("LevelItem", [dot, colors](engine::GameObject& item) {
        engine::RectTransform::Ensure(item).SetSizeDelta(glm::vec2(dot));
        const UiKit itemKit(item.GetScene());
        auto state = [&](const char* name, glm::vec4 color, float size) {
            engine::GameObject* object = itemKit.Child(name, item.GetTransform());
            engine::RectTransform::Ensure(*object).SetSizeDelta(glm::vec2(size));
            itemKit.Icon(*object, UiArt::Dot, color, true);
            return object;
        };
        engine::GameObject* active = state("Passed", colors.accept, dot);
        engine::GameObject* inactive = state("Ahead", colors.plain, dot * 0.8f);
        engine::GameObject* current = state("Current", colors.gold, dot * 1.4f);
        item.AddComponent<LevelItem>()->SetStates(active, inactive, current);
    });
    auto* control = strip->AddComponent<UILevelControl>();
    control->SetSceneReferences(levelsData, itemTemplate, &strip->GetTransform(), left, right);
    return control;
}

void UILevelControl::SetSceneReferences(const LevelsData* levelsData, engine::Prefab levelItemTemplate,
                                        engine::Transform* levelItemRoot, engine::Image* leftEnv,
                                        engine::Image* rightEnv) {
    _levelsData = levelsData;
    _levelItemTemplate = std::move(levelItemTemplate);
    _levelItemRoot = levelItemRoot;
    _leftEnv = leftEnv;
    _rightEnv = rightEnv;
}

void UILevelControl::OnStart() {
    Setup();
}

// Appends to the item list without clearing it, so it is meant to run once. With no level data the
// strip keeps the state Build gave it.
void UILevelControl::Setup() {
    if (_levelsData == nullptr || _levelsData->levels.empty()) {
        return;
    }
    const auto& levels = _levelsData->levels;
    const int count = static_cast<int>(levels.size());
    // Whatever the save holds, the strip shows a level of the list.
    const int c = std::clamp(User::GetLevel(), 0, count - 1);
    const EnvironnementType environnement = levels[static_cast<size_t>(c)].environnementType;

    // The stretch is a (included) to b (excluded). For environments A A B B B C and c = 3, a stops
    // at 2 and b at 5, giving three items. The same environment appearing again further along the
    // list is not counted, since both scans stop at the first different neighbour.
    int a = c;
    while (a > 0 && levels[static_cast<size_t>(a - 1)].environnementType == environnement) {
        --a;
    }
    int b = c;
    while (b < count && levels[static_cast<size_t>(b)].environnementType == environnement) {
        ++b;
    }
    const std::string& currentImage = levels[static_cast<size_t>(c)].environnementImage;
    // When the stretch reaches the end of the list there is no next environment, so the right
    // picture repeats the current one.
    const std::string& nextImage =
        b < count ? levels[static_cast<size_t>(b)].environnementImage : currentImage;

    if (_levelItemTemplate && _levelItemRoot) {
        for (int i = 0; i < b - a; ++i) {
            engine::GameObject* object = GetScene().Instantiate(_levelItemTemplate, _levelItemRoot.Get());
            engine::RectTransform::Ensure(*object);
            LevelItem* item = object->GetComponent<LevelItem>();
            if (item == nullptr) {
                continue;
            }
            // Indexes are relative to the stretch: with a = 2 and c = 3, item 0 is passed, item 1
            // is current and item 2 is neither, so it lies ahead.
            item->Refresh(i < c - a, i == c - a);
            _levelItems.emplace_back(item);
        }
    }
    if (engine::Image* left = _leftEnv.Get()) {
        left->SetSprite(currentImage);
        // Build uses the strip itself as item root, so the new items come after both pictures;
        // moving the pictures to the two ends puts the items between them.
        left->GetRectTransform().SetAsFirstSibling();
    }
    if (engine::Image* right = _rightEnv.Get()) {
        right->SetSprite(nextImage);
        right->GetRectTransform().SetAsLastSibling();
    }
    // Laid out now, so the strip is whole in the first frame the lobby shows.
    if (engine::Transform* root = _levelItemRoot.Get()) {
        if (auto* layout = root->GetGameObject().GetComponent<engine::HorizontalLayout>()) {
            layout->Arrange();
        }
    }
}

}  // namespace game

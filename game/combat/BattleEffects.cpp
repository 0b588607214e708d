/*
 * Plays the visual answers to hits and deaths from lists of reusable slots. Hit starts a flash and
 * a floating number, Died queues a soldier for sinking, and OnUpdate ages these entries, applies
 * them to models and labels, and frees the finished ones. An empty model reference marks a free
 * flash or sinking slot, and a negative age a free number. Setup has to run first, as it supplies
 * the labels and the view they are placed in.
 */
#include "game/combat/BattleEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/BattleUnit.h"
#include "game/content/ArtPalette.h"
#include "game/content/Unit.h"
#include "game/units/GameUnit.h"

namespace game {

void BattleEffects::Setup(engine::Camera* camera, engine::RectTransform* area,
                          const std::vector<engine::Label*>& labels) {
    _camera = camera;
    _area = area;
    _labels.clear();
    for (engine::Label* label : labels) {
        _labels.emplace_back(label);
        label->GetGameObject().SetActive(false);
    }
    // Numbers and labels share an index, so both lists must keep the same length.
    _numbers.assign(_labels.size(), FloatingNumber{});
    _flashes.reserve(FlashCapacity);
    _sinking.reserve(SinkCapacity);
}

void BattleEffects::Hit(BattleUnit& unit, float damage) {
    GameUnit* model = unit.GetGameUnit();
    if (model == nullptr) {
        return;
    }
    model->SetFlash(1.0f);
    auto flash = std::find_if(_flashes.begin(), _flashes.end(),
                              [model](const Flash& f) { return f.model.Get() == model || !f.model; });
    if (flash != _flashes.end()) {
        *flash = {model, FlashSeconds};
    } else if (static_cast<int>(_flashes.size()) < FlashCapacity) {
        _flashes.push_back({model, FlashSeconds});
    }

    // A hit without damage still flashes the model but raises no number.
    if (_numbers.empty() || damage <= 0.0f) {
        return;
    }
    // The oldest number gives way when all are in the air.
    const int index = _nextNumber;
    // All numbers live equally long, so the next index in turn is also the oldest: with three
    // labels the order is 0, 1, 2, 0.
    _nextNumber = (_nextNumber + 1) % static_cast<int>(_numbers.size());
    engine::Label* label = _labels[static_cast<size_t>(index)].Get();
    if (label == nullptr) {
        return;
    }
    // The position is taken once, so the number rises from where the hit landed even if the model
    // walks on. Age zero marks the slot as taken.
    _numbers[static_cast<size_t>(index)] = {model->HitPoint() + glm::vec3(0.0f, NumberLift, 0.0f), 0.0f};
    // Rounded to a whole number but shown as at least 1: damage 0.3 reads 1, and 12.5 reads 13.
    label->SetText(std::to_string(std::max(1, static_cast<int>(std::lround(damage)))));
    const ArtPalette& colors = ArtPalette::Of(GetEngine());
    label->SetColor(unit.IsEnemy ? colors.hitOnEnemy : colors.hitOnAlly);
    label->GetGameObject().SetActive(true);
    // Placed right away; otherwise the label would show at its previous spot until the next
    // update.
    if (const std::optional<NumberView> view = View()) {
        PlaceNumber(index, *view);
    }
}

void BattleEffects::Died(BattleUnit& unit) {
    GameUnit* model = unit.GetGameUnit();
    // Machines leave their wreck on the field; soldiers sink away after a while.
    if (model == nullptr || unit.data == nullptr || unit.data->isMachine) {
        return;
    }
    auto slot = std::find_if(_sinking.begin(), _sinking.end(), [](const Sinking& s) { return !s.model; });
    // The height at death is kept so that sinking is measured from it rather than added up frame
    // by frame.
    const Sinking entry{model, 0.0f, model->GetTransform().LocalPosition().y};
    if (slot != _sinking.end()) {
        *slot = entry;
    } else if (static_cast<int>(_sinking.size()) < SinkCapacity) {
        _sinking.push_back(entry);
    }
}

int BattleEffects::ShownNumbers() const {
    return static_cast<int>(std::count_if(_numbers.begin(), _numbers.end(),
                                          [](const FloatingNumber& n) { return n.age >= 0.0f; }));
}

std::optional<BattleEffects::NumberView> BattleEffects::View() const {
    engine::RectTransform* area = _area.Get();
    engine::Camera* camera = _camera.Get();
    if (area == nullptr || camera == nullptr) {
        return std::nullopt;
    }
    return NumberView{area->Rect(), camera->Projection()};
}

void BattleEffects::PlaceNumber(int index, const NumberView& view) {
    engine::Label* label = _labels[static_cast<size_t>(index)].Get();
    if (label == nullptr) {
        return;
    }
    const FloatingNumber& number = _numbers[static_cast<size_t>(index)];
    // At age 0.2 life is 0.25: the number has risen 0.4 units and is fully opaque. At age 0.6 life
    // is 0.75: it has risen 1.2 and its alpha is 0.5.
    const float life = std::clamp(number.age / NumberSeconds, 0.0f, 1.0f);
    const glm::vec3 screen =
        view.camera.WorldToScreenPoint(number.world + glm::vec3(0.0f, NumberRise * life, 0.0f));
    const engine::UIRect& rect = view.area;
    const glm::vec2 pixels = view.camera.size;
    if (engine::RectTransform* place = engine::RectTransform::Of(label->GetGameObject())) {
        // Converts camera pixels to the area's own units: pixel 960 of 1920 in a rect 1280 wide
        // lands at 640.
        place->SetAnchoredPosition({screen.x * rect.width / pixels.x, screen.y * rect.height / pixels.y});
    }
    glm::vec4 color = label->Color();
    // Full for the first half of its life, then fading out.
    color.a = std::clamp(2.0f - 2.0f * life, 0.0f, 1.0f);
    label->SetColor(color);
}

void BattleEffects::OnUpdate() {
    const float step = GetEngine().GetTime().FrameTime();
    for (Flash& flash : _flashes) {
        if (GameUnit* model = flash.model.Get()) {
            flash.left -= step;
            // Clamped so that the last step writes exactly zero and leaves no tint behind.
            model->SetFlash(std::max(0.0f, flash.left / FlashSeconds));
            if (flash.left <= 0.0f) {
                flash.model.Reset();
            }
        }
    }
    // The numbers' area is laid out and the camera's view taken once a frame, not once per number.
    std::optional<NumberView> view;
    // Kept apart from the view itself, which may be empty after a lookup; without this flag a
    // missing camera would be looked up again for each number.
    bool viewed = false;
    for (size_t i = 0; i < _numbers.size(); ++i) {
        FloatingNumber& number = _numbers[i];
        if (number.age < 0.0f) {
            continue;
        }
        number.age += step;
        if (number.age >= NumberSeconds) {
            number.age = -1.0f;
            if (engine::Label* label = _labels[i].Get()) {
                label->GetGameObject().SetActive(false);
            }
            continue;
        }
        if (!viewed) {
            view = View();
            viewed = true;
        }
        if (view.has_value()) {
            PlaceNumber(static_cast<int>(i), *view);
        }
    }
    for (Sinking& sinking : _sinking) {
        GameUnit* model = sinking.model.Get();
        if (model == nullptr) {
            continue;
        }
        sinking.age += step;
        // Stays at zero through the delay, then runs to one. At age 2.75 it is 0.5 and the body is
        // down 0.625 units, a quarter of the full depth, because the square makes it start slowly.
        const float t = std::clamp((sinking.age - SinkDelay) / SinkSeconds, 0.0f, 1.0f);
        glm::vec3 local = model->GetTransform().LocalPosition();
        local.y = sinking.startY - SinkDepth * t * t;
        model->GetTransform().SetLocalPosition(local);
        if (t >= 1.0f) {
            model->GetGameObject().SetActive(false);
            sinking.model.Reset();
        }
    }
}

}  // namespace game

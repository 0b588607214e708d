/*
 * Moves a highlight around a ring of multiplier segments on a timer and reports the multiplier it
 * rests on. Spin resets the index and timer and sets the flag that lets OnUpdate step; the index
 * is what CurrentMultiplier reads.
 */
#include "game/ui/UIRvWheel.h"

#include <cstdio>

#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"

namespace game {

std::string UIRvWheel::MultiplierText(float multiplier) {
    char text[32];
    // Seven significant digits hide float rounding: 1.1f prints as x1.1, not x1.10000002.
    std::snprintf(text, sizeof text, "x%.7g", static_cast<double>(multiplier));
    return text;
}

void UIRvWheel::SetSegments(std::vector<WheelSegment> segments) {
    _wheelSegments = std::move(segments);
    WriteLabels();
}

void UIRvWheel::OnCreate() {
    WriteLabels();
}

void UIRvWheel::WriteLabels() {
    for (const WheelSegment& segment : _wheelSegments) {
        if (engine::Label* label = segment.text.Get()) {
            label->SetText(MultiplierText(segment.multiplier));
        }
    }
}

void UIRvWheel::Spin() {
    selectedIndex = 0;
    changeTimer = 0.0f;
    Select(selectedIndex);
    shouldSpin = true;
}

void UIRvWheel::OnUpdate() {
    if (!shouldSpin) {
        return;
    }
    // The timer is tested before the frame time is added, and a step drops the surplus. With a
    // delay of 0.1 and frames of 0.04 s, a step comes every third frame, and one long frame still
    // moves a single segment.
    if (changeTimer >= changeDelay) {
        changeTimer = 0.0f;
        SelectNext();
    }
    changeTimer += GetEngine().GetTime().FrameTime();
}

void UIRvWheel::SelectNext() {
    if (_wheelSegments.empty()) {
        return;
    }
    // Wraps to the start: with three segments, 2 is followed by 0.
    selectedIndex = (selectedIndex + 1) % static_cast<int>(_wheelSegments.size());
    Select(selectedIndex);
    engine::DrawPacing::Of(GetEngine()).HoldFullRate();  // the step shows in the frame it is taken
}

// Clears all highlights first, so an index out of range leaves none lit. It does not store the
// index, so calling it directly leaves CurrentMultiplier unchanged.
void UIRvWheel::Select(int index) {
    for (const WheelSegment& segment : _wheelSegments) {
        if (engine::GameObject* root = segment.selectRoot.Get()) {
            root->SetActive(false);
        }
    }
    if (index < 0 || index >= static_cast<int>(_wheelSegments.size())) {
        return;
    }
    if (engine::GameObject* root = _wheelSegments[static_cast<size_t>(index)].selectRoot.Get()) {
        root->SetActive(true);
    }
}

float UIRvWheel::CurrentMultiplier() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(_wheelSegments.size())) {
        return 1.0f;
    }
    return _wheelSegments[static_cast<size_t>(selectedIndex)].multiplier;
}

}  // namespace game

#pragma once
// The multiplier wheel of the result window: its highlight steps through the segments without pause.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ui/WheelSegment.h"

namespace game {

class UIRvWheel : public engine::Component {
public:
    // Seconds between highlight steps.
    float changeDelay = 0.1f;
    bool shouldSpin = false;
    float changeTimer = 0.0f;
    int selectedIndex = 0;

    // The segments in cycling order; their labels are written at once.
    void SetSegments(std::vector<WheelSegment> segments);
    const std::vector<WheelSegment>& Segments() const { return _wheelSegments; }

    // Highlights segment 0 and starts cycling.
    void Spin();
    void SelectNext();
    void Select(int index);
    // The highlighted segment's multiplier; 1 (no extra) on a wheel without segments.
    float CurrentMultiplier() const;

    // "x{multiplier}" in the general number format: x2, x1.5.
    static std::string MultiplierText(float multiplier);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void WriteLabels();

    std::vector<WheelSegment> _wheelSegments;
};

}  // namespace game

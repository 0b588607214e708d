#pragma once
// Haptics for tests: remembers every preset played.

#include <vector>

#include "engine/platform/sdk/IHaptics.h"

namespace engine {

class FakeHaptics final : public IHaptics {
public:
    void Play(HapticPreset preset) override { played.push_back(preset); }
    std::vector<HapticPreset> played;
};

}  // namespace engine

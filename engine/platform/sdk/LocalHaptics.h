#pragma once
// Haptics on a machine without a vibration motor: each preset becomes a debug log line.

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/sdk/IHaptics.h"

namespace engine {

class LocalHaptics final : public IHaptics {
public:
    void Play(HapticPreset preset) override {
        // Haptics play on every hit and win: no line is built that the log would drop.
        if (preset != HapticPreset::None && Log::Enabled(LogLevel::Debug)) {
            Log::Debug("Haptics: " + std::string(ToString(preset)));
        }
    }
};

}  // namespace engine

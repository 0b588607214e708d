#pragma once
// Preset vibrations of the device's haptics service.

#include <string_view>

namespace engine {

enum class HapticPreset {
    None,
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

inline std::string_view ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::None:
            return "None";
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    return "None";
}

// Parses a preset name as ToString writes it; false when the name is unknown.
inline bool ParseHapticPreset(std::string_view name, HapticPreset& preset) {
    for (int i = 0; i <= static_cast<int>(HapticPreset::SoftImpact); ++i) {
        if (ToString(static_cast<HapticPreset>(i)) == name) {
            preset = static_cast<HapticPreset>(i);
            return true;
        }
    }
    return false;
}

class IHaptics {
public:
    virtual ~IHaptics() = default;
    // Plays the preset only: no plain-vibration fallback, no controller rumble.
    virtual void Play(HapticPreset preset) = 0;
};

}  // namespace engine

#include "game/ui/ToUiFormat.h"

#include <cmath>
#include <cstdio>

#include "game/services/GameTexts.h"

namespace game {

namespace {

// Rounded half away from zero; a value that rounds to nothing reads "0", never "-0".
std::string Whole(double value) {
    const double rounded = std::round(value);
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", rounded == 0.0 ? 0.0 : rounded);
    return text;
}

}  // namespace

std::string ToUiFormat(float value) {
    return ToUiFormat(value, GameTexts::Current().decimalSeparator);
}

std::string ToUiFormat(float value, char decimalSeparator) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        // No number of divisions brings it below 1000: the infinity sign, with its sign.
        return value < 0.0f ? "-\xE2\x88\x9E" : "\xE2\x88\x9E";
    }
    if (value < 1000.0f) {
        return Whole(value);
    }
    static const char* const suffixes[] = {"K", "M", "B", "T", "Q", "S", "X"};
    int divisions = 0;
    float quotient = value;
    do {
        quotient /= 1000.0f;  // single precision, as the labels have always been worked out
        ++divisions;
    } while (quotient >= 1000.0f);
    const char* suffix = suffixes[divisions < 7 ? divisions - 1 : 6];

    // At most two decimals, half away from zero, trailing zeros and a bare point dropped.
    const long long hundredths = std::llround(static_cast<double>(quotient) * 100.0);
    std::string text = std::to_string(hundredths / 100);
    const int decimals = static_cast<int>(hundredths % 100);
    if (decimals != 0) {
        text += decimalSeparator;
        text += static_cast<char>('0' + decimals / 10);
        if (decimals % 10 != 0) {
            text += static_cast<char>('0' + decimals % 10);
        }
    }
    return text + suffix;
}

}  // namespace game

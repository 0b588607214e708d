/*
 * Checks the text ToUiFormat makes of a float: a table of plain and suffixed amounts, then NaN,
 * the infinities and the largest float, and last the decimal mark, given as an argument or taken
 * from the language current in GameTexts.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/services/GameTexts.h"
#include "game/ui/ToUiFormat.h"

namespace {

TEST(ToUiFormatTest, LabelTexts) {
    struct Case {
        float value;
        const char* text;
    };
    // The suffix follows the value before rounding: 999.5 becomes 1000 without a K, and 999999 is
    // 999.999 thousands, which rounds to 1000K and not to 1M.
    const Case cases[] = {
        // Whole numbers below 1000, rounded half away from zero.
        {0.0f, "0"},
        {2.5f, "3"},
        {999.4f, "999"},
        {999.5f, "1000"},
        {-2.5f, "-3"},
        {-0.4f, "0"},
        {-5000.0f, "-5000"},
        // Thousands and up: two decimals at most, trailing zeros dropped.
        {1000.0f, "1K"},
        {1500.0f, "1.5K"},
        {12345.0f, "12.35K"},
        {999999.0f, "1000K"},
        {1234567.0f, "1.23M"},
        {2000000.0f, "2M"},
        {1010000.0f, "1.01M"},
        {3.0e9f, "3B"},
        {4.5e12f, "4.5T"},
        {1.0e15f, "1Q"},
        {1.0e18f, "1S"},
        {1.0e21f, "1X"},
        {1.0e24f, "1X"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::ToUiFormat(c.value), c.text) << "value " << c.value;
    }
}

TEST(ToUiFormatTest, ValuesThatAreNoNumberStillGiveALabel) {
    EXPECT_EQ(game::ToUiFormat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(game::ToUiFormat(std::numeric_limits<float>::infinity()), "\xE2\x88\x9E");
    EXPECT_EQ(game::ToUiFormat(-std::numeric_limits<float>::infinity()), "-\xE2\x88\x9E");
    EXPECT_FALSE(game::ToUiFormat(std::numeric_limits<float>::max()).empty());
}

}  // namespace

namespace {

TEST(ToUiFormatTest, TheCurrentLanguagesDecimalMarkSeparatesTheDecimals) {
    EXPECT_EQ(game::ToUiFormat(1500.0f, ','), "1,5K");
    EXPECT_EQ(game::ToUiFormat(12345.0f, ','), "12,35K");
    EXPECT_EQ(game::ToUiFormat(2000000.0f, ','), "2M");
    EXPECT_EQ(game::ToUiFormat(999.0f, ','), "999");
    game::LanguageTexts german{"de", "Deutsch", ',', {}};
    // The current language is shared beyond this test, so it has to be reset before the end.
    // EXPECT_EQ carries on after a failure, so the reset below is still reached.
    game::GameTexts::SetCurrent(&german);
    EXPECT_EQ(game::ToUiFormat(1500.0f), "1,5K");
    game::GameTexts::SetCurrent(nullptr);
    EXPECT_EQ(game::ToUiFormat(1500.0f), "1.5K");
}

}  // namespace

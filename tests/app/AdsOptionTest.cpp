/*
 * Feeds the option parser one ads value per case and checks the fill it stores, or that a refused
 * value asks to exit with status 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Options.h"

namespace {

TEST(AdsOption, ChoosesTheFillOfHouseAds) {
    struct Case {
        std::string value;
        bool accepted;
        engine::AdFill fill;
    };
    const Case cases[] = {
        {"", true, engine::AdFill::Ready},
        {"ready", true, engine::AdFill::Ready},
        {"unavailable", true, engine::AdFill::Unavailable},
        {"UNAVAILABLE", true, engine::AdFill::Unavailable},
        {"sometimes", false, engine::AdFill::Ready},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        app::Options options;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        std::optional<int> exit;
        // The empty row leaves the option out altogether, so it checks the default fill. The
        // counts 2 and 4 match the lengths of the two arrays.
        if (c.value.empty()) {
            const char* argv[] = {"mergefront", "--headless"};
            exit = app::ParseOptions(2, argv, options);
        } else {
            const char* argv[] = {"mergefront", "--headless", "--ads", c.value.c_str()};
            exit = app::ParseOptions(4, argv, options);
        }
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        // The parser returns a status only when the program should stop, so an accepted value
        // leaves it empty.
        EXPECT_EQ(exit.has_value(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(options.adFill, c.fill);
        } else {
            EXPECT_EQ(exit, 2);
        }
    }
}

}  // namespace

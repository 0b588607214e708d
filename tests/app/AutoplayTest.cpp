#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"

namespace {

std::string AutoplayOutput(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"mergefront", "--headless", "--autoplay", "10"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    testing::internal::CaptureStdout();
    const int status = app::Run(static_cast<int>(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << out;
    return out;
}

size_t CountLines(const std::string& text, const std::string& prefix) {
    size_t count = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        count += text.compare(at, prefix.size(), prefix) == 0 ? 1 : 0;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return count;
}

TEST(Autoplay, TenLevelsWithTheSameSeedPrintTheSameLinesWhateverTheSaveFolderHolds) {
    const std::string first = AutoplayOutput({"--seed", "1"});
    EXPECT_EQ(CountLines(first, "level "), 10u);
    EXPECT_EQ(CountLines(first, "autoplay: 10 levels"), 1u);
    // The bot always starts a fresh player, so a second run plays the very same game.
    EXPECT_EQ(AutoplayOutput({"--seed", "1"}), first);
}

}  // namespace

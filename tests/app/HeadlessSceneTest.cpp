/*
 * Runs the game without a window for a few frames, then opens its save folder and checks what was
 * stored. Both runs in the test share one folder, so the second starts from the first one's save
 * and must leave the unit count at 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/storage/OpenPreferenceStore.h"

namespace {

// A fresh save folder per test, removed afterwards.
class HeadlessSceneRun : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("mergefront-scene-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    int Run(int frames) {
        std::vector<std::string> args = {"mergefront",           "--headless", "--frames",
                                         std::to_string(frames), "--profile",  folder.string()};
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        return app::Run(static_cast<int>(argv.size()), argv.data());
    }

    std::filesystem::path folder;
};

TEST_F(HeadlessSceneRun, AFirstRunSavesTheStartingUnit) {
    ASSERT_EQ(Run(5), 0);
    ASSERT_TRUE(std::filesystem::exists(folder / "prefs.db"));
    auto store = engine::OpenPreferenceStore(folder);
    EXPECT_EQ(store->GetString("User0"), R"({"sell":2,"name":"VRAPTOR"})");
    // The default of -1 cannot pass for a real count, so a missing key fails the check.
    EXPECT_EQ(store->GetInt("Lenght", -1), 1);
    EXPECT_EQ(store->GetString("UserSave0"), "VRAPTOR");
    EXPECT_EQ(store->GetInt("OpenLenght", -1), 1);
    EXPECT_EQ(store->GetInt("First", 0), 1);
    // The store is released before the game opens the same folder again, and reopened afterwards
    // to read what the second run left.
    store.reset();

    // A second run restores the unit and places no second one.
    ASSERT_EQ(Run(5), 0);
    store = engine::OpenPreferenceStore(folder);
    EXPECT_EQ(store->GetInt("Lenght", -1), 1);
    EXPECT_EQ(store->GetString("User0"), R"({"sell":2,"name":"VRAPTOR"})");
    EXPECT_FALSE(store->HasKey("User1"));
}

}  // namespace

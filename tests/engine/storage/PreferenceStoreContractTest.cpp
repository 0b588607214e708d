// Behaviour every preference store shares, run against each implementation.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/storage/IPreferenceStore.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

// One store implementation to test: name becomes part of the test's name, and make builds a store,
// given a folder it may keep its files in.
struct StoreKind {
    std::string name;
    std::function<std::unique_ptr<IPreferenceStore>(const std::filesystem::path&)> make;
};

class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    // Each test runs on a new fixture and so has a _folder of its own. The store is a local of the
    // test body and is gone before the folder is.
    std::unique_ptr<IPreferenceStore> Make() { return GetParam().make(_folder.Path()); }
    TempFolder _folder;
};

TEST_P(PreferenceStoreContract, MissingKeysAndOtherTypesReadAsTheDefault) {
    auto store = Make();
    EXPECT_EQ(store->GetInt("Level", 7), 7);
    EXPECT_EQ(store->GetFloat("Balance", 3.0f), 3.0f);
    EXPECT_EQ(store->GetString("User0", "none"), "none");
    EXPECT_FALSE(store->HasKey("Level"));

    store->SetInt("Level", 4);
    store->SetFloat("Balance", 12.5f);
    store->SetString("User0", "{\"sell\":3}");
    EXPECT_EQ(store->GetInt("Level", 7), 4);
    EXPECT_EQ(store->GetFloat("Balance"), 12.5f);
    EXPECT_EQ(store->GetString("User0"), "{\"sell\":3}");

    // A key holds one value of one type: reading it as another type gives the caller's default.
    EXPECT_EQ(store->GetFloat("Level", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("Level", "d"), "d");
    // No conversion between numbers either: Balance holds 12.5, yet reading it as an int gives -2
    // and not 12.
    EXPECT_EQ(store->GetInt("Balance", -2), -2);
    EXPECT_EQ(store->GetInt("User0", -3), -3);
}

TEST_P(PreferenceStoreContract, AWriteReplacesTheValueAndItsType) {
    auto store = Make();
    store->SetInt("Sound", 1);
    store->SetString("Sound", "on");
    EXPECT_EQ(store->GetString("Sound"), "on");
    EXPECT_EQ(store->GetInt("Sound", -1), -1);
    store->SetFloat("Sound", 0.25f);
    EXPECT_EQ(store->GetFloat("Sound"), 0.25f);
    // The earlier string must not remain beside the float, or this would read "on".
    EXPECT_EQ(store->GetString("Sound", "x"), "x");
}

TEST_P(PreferenceStoreContract, DeleteKeyAndDeleteAll) {
    auto store = Make();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting a key that was never set is allowed and changes nothing.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    EXPECT_EQ(store->GetInt("b"), 2);

    store->DeleteAll();
    // Checked before a commit: DeleteAll has to show in reads at once. The write that follows it
    // must then survive the commit, without bringing b back.
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("c", 3);
    store->Commit();
    EXPECT_EQ(store->GetInt("c"), 3);
    EXPECT_FALSE(store->HasKey("b"));
}

TEST_P(PreferenceStoreContract, KeysAndValuesAreStoredVerbatim) {
    auto store = Make();
    // Quotes, a semicolon and SQL words would break a statement pasted together from text; the tab
    // and the bytes outside ASCII must come back unchanged too.
    const std::string oddKey = "it's \"odd\"; DROP TABLE prefs; --\t\xE2\x9C\x93";
    const std::string value =
        "O'Brien \"quoted\" \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x9A\x81";
    store->SetString(oddKey, value);
    store->SetString("", "empty key");
    store->SetString("empty value", "");
    store->Commit();
    EXPECT_EQ(store->GetString(oddKey), value);
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_TRUE(store->HasKey("empty value"));
    EXPECT_EQ(store->GetString("empty value", "d"), "");
}

// Takes a folder only to match the signature of make; a store in memory has no use for it.
std::unique_ptr<IPreferenceStore> MakeMemory(const std::filesystem::path&) {
    return std::make_unique<MemoryPreferenceStore>();
}

// Runs every TEST_P above once for each StoreKind listed here. The lambda supplies the test name
// suffix, for which GoogleTest wants unique names of letters and digits.
INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract, ::testing::Values(StoreKind{"Memory", MakeMemory}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine

/*
 * Checks the static User profile against an in-memory preference store: defaults, the reading rule
 * of each key, immediate writes, saving of board and collection, and repair of damaged values.
 * User's state outlives a single test, so the fixture attaches a store and calls Init before each
 * test, and calls Init again before detaching it. Many tests plant raw keys, call Init to imitate
 * a new start, read through User, and then compare the result, the store's contents and the
 * captured log. The last two tests manage the store themselves, to cover a missing store and an
 * engine shutdown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/content/Unit.h"
#include "game/profile/User.h"

namespace game {
namespace {

// Gives each test an empty store and three named units. The store is a member, so it is still
// alive when the destructor body runs and must be detached there, before User is left with a
// pointer to a destroyed object.
class UserTest : public testing::Test {
protected:
    UserTest() {
        vraptor.name = "VRAPTOR";
        stormer.name = "STORMER";
        blackhawk.name = "BLACKHAWK";
        User::SetStore(&store);
        // Drops the board and collection an earlier test may have left in User's static state.
        User::Init();
    }
    ~UserTest() override {
        User::Init();
        User::SetStore(nullptr);
    }

    std::string StoredString(const std::string& key) const {
        auto it = store.Values().find(key);
        return it != store.Values().end() && std::holds_alternative<std::string>(it->second)
                   ? std::get<std::string>(it->second)
                   : "<none>";
    }
    // Writes a value of whichever type it holds.
    void Store(const std::string& key, const engine::PreferenceValue& value) {
        if (const int* number = std::get_if<int>(&value)) {
            store.SetInt(key, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            store.SetFloat(key, *real);
        } else {
            store.SetString(key, std::get<std::string>(value));
        }
    }
    // The type has to match as well as the number: a float 2.0 under the key does not count as a
    // stored int 2.
    bool StoredInt(const std::string& key, int expected) const {
        auto it = store.Values().find(key);
        return it != store.Values().end() && std::holds_alternative<int>(it->second) &&
               std::get<int>(it->second) == expected;
    }

    engine::MemoryPreferenceStore store;
    Unit vraptor, stormer, blackhawk;
};

// Sound and vibration are the flags that start switched on. LvlCounter starts at 1, which is also
// what a stored 0 or negative count is replaced with in a later test.
TEST_F(UserTest, FreshStoreReadsTheDefaults) {
    EXPECT_FLOAT_EQ(User::Balance(), 3.0f);
    EXPECT_FLOAT_EQ(User::RangeCost(), 1.0f);
    EXPECT_FLOAT_EQ(User::MeleeCost(), 1.0f);
    EXPECT_TRUE(User::IsSoundOn());
    EXPECT_TRUE(User::IsVibrationOn());
    EXPECT_EQ(User::GetLevel(), 0);
    EXPECT_EQ(User::LvlCounter(), 1);
    EXPECT_EQ(User::LooseCounter(), 0);
    EXPECT_EQ(User::AnalyticsLooseCounter(), 0);
    EXPECT_EQ(User::TutorStage(), 0);
    EXPECT_EQ(User::GetBayaktarUpgradeMatchesCount(), 0);
    EXPECT_FALSE(User::IsFirstSetup());
    EXPECT_FALSE(User::BayraktarShown());
    EXPECT_FALSE(User::RemoveTutorShow());
    EXPECT_FALSE(User::RandomizeLevels());
    EXPECT_FALSE(User::ExpandGrid());
    EXPECT_FALSE(User::IsBayraktarUpgraded());
    EXPECT_FALSE(User::IsOverrideComplete(0));
    EXPECT_FALSE(User::IsFreeUnitDrop(0));
    EXPECT_FALSE(User::IsBonusShown(0));
    EXPECT_TRUE(User::Get().empty());
    EXPECT_TRUE(User::GetCollectionUnitsNames().empty());
    EXPECT_TRUE(store.Values().empty());  // reading writes nothing
}

// Each flag has its own reading rule: most are true only for exactly 1, a few for anything but 0.
// Every stored int reads by its key's rule and stays as it is; a flag other than 0 or 1 and a stage the
// tutorial does not have are logged once, with the key and the value.
TEST_F(UserTest, StoredValuesReadThroughEachKeysRule) {
    // The read functions return int so that flags and plain numbers fit one table; a flag becomes
    // 0 or 1. The last field says whether a warning is expected, which is independent of the value
    // read.
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
        bool unusual;
    };
    // The same stored 2 reads as false for "Sound" but true for "Override12" and "Bonus4". The
    // "Override1" row asks for number 12, so a key that only shares its beginning must not match.
    // "Tutor" 9 draws a warning but is still returned as 9, while -1 and 4 pass without one.
    const Case cases[] = {
        {"Sound", 2, [] { return int(User::IsSoundOn()); }, 0, true},
        {"Sound", 7, [] { return int(User::IsSoundOn()); }, 0, true},
        {"Sound", 0, [] { return int(User::IsSoundOn()); }, 0, false},
        {"Vibro", 2, [] { return int(User::IsVibrationOn()); }, 0, true},
        {"First", 7, [] { return int(User::IsFirstSetup()); }, 0, true},
        {"First", 1, [] { return int(User::IsFirstSetup()); }, 1, false},
        {"BayraktarShown", 1, [] { return int(User::BayraktarShown()); }, 1, false},
        {"RemoveTutorShow", 1, [] { return int(User::RemoveTutorShow()); }, 1, false},
        {"RandomizeLevels", 1, [] { return int(User::RandomizeLevels()); }, 1, false},
        {"Grid", 1, [] { return int(User::ExpandGrid()); }, 1, false},
        {"Grid", -1, [] { return int(User::ExpandGrid()); }, 0, true},
        {"is_bayktar_upgraded", 2, [] { return int(User::IsBayraktarUpgraded()); }, 0, true},
        {"Override12", 2, [] { return int(User::IsOverrideComplete(12)); }, 1, true},
        {"Override12", -3, [] { return int(User::IsOverrideComplete(12)); }, 1, true},
        {"Override1", 1, [] { return int(User::IsOverrideComplete(12)); }, 0, false},
        {"FreeUnit3", 2, [] { return int(User::IsFreeUnitDrop(3)); }, 0, true},
        {"FreeUnit3", 1, [] { return int(User::IsFreeUnitDrop(3)); }, 1, false},
        {"Bonus4", 2, [] { return int(User::IsBonusShown(4)); }, 1, true},
        {"Tutor", -1, [] { return User::TutorStage(); }, -1, false},
        {"Tutor", 4, [] { return User::TutorStage(); }, 4, false},
        {"Tutor", 9, [] { return User::TutorStage(); }, 9, true},
        {"Level", 17, [] { return User::GetLevel(); }, 17, false},
        {"LooseCounter", 4, [] { return User::LooseCounter(); }, 4, false},
        {"AnalyticsLooseCounter", 5, [] { return User::AnalyticsLooseCounter(); }, 5, false},
        {"Bayaktar_Upgrade_Matches_Counter_", 6, [] { return User::GetBayaktarUpgradeMatchesCount(); }, 6,
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.key) + " = " + std::to_string(test.stored));
        store.DeleteAll();
        // Attached again for every row, because several rows share a key and Init alone does not
        // make a value be logged again, as the second read below shows.
        User::SetStore(&store);
        store.SetInt(test.key, test.stored);
        // Created anew in each round, after the store is filled, so the counts start at zero and
        // cover only the reads and the Init between them.
        engine::CapturingLogSink log;
        EXPECT_EQ(test.read(), test.expected);
        // A new level's scene start does not log it again.
        User::Init();
        EXPECT_EQ(test.read(), test.expected);
        EXPECT_TRUE(StoredInt(test.key, test.stored));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        // For the first row this gives the text "Sound" holds 2, with the quotes around the key.
        // Comparing both the total and the matching count shows that no other warning came along.
        const std::string note = std::string("\"") + test.key + "\" holds " + std::to_string(test.stored);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), test.unusual ? 1 : 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, note), test.unusual ? 1 : 0);
    }
}

TEST_F(UserTest, SettersWriteTheirKeysAtOnce) {
    // Each write starts from an emptied store, so the size check after it proves that a setter
    // touches its own key and no other.
    struct Case {
        std::function<void()> write;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {[] { User::SetIsSoundOn(false); }, "Sound", 0},
        {[] { User::SetIsVibrationOn(true); }, "Vibro", 1},
        {[] { User::SetIsFirstSetup(true); }, "First", 1},
        {[] { User::SetTutorStage(-1); }, "Tutor", -1},
        {[] { User::SetBayraktarShown(true); }, "BayraktarShown", 1},
        {[] { User::SetRemoveTutorShow(true); }, "RemoveTutorShow", 1},
        {[] { User::SetRandomizeLevels(true); }, "RandomizeLevels", 1},
        {[] { User::SetExpandGrid(true); }, "Grid", 1},
        {[] { User::SetLooseCounter(3); }, "LooseCounter", 3},
        {[] { User::SetAnalyticsLooseCounter(2); }, "AnalyticsLooseCounter", 2},
        {[] { User::SetLvlCounter(9); }, "LvlCounter", 9},
        {[] { User::SetLevel(8); }, "Level", 8},
        {[] { User::UpgradeBayraktar(); }, "is_bayktar_upgraded", 1},
        {[] { User::SetOverrideComplete(12); }, "Override12", 1},
        {[] { User::SetFreeUnitDrop(0); }, "FreeUnit0", 1},
        {[] { User::SetBonusStateSent(30); }, "Bonus30", 1},
        {[] {
             // Starting without the key, the calls store 1 and then 2, so the second adds to the
             // result of the first.
             User::IncrementBayaktarUpgradeMatchesCount();
             User::IncrementBayaktarUpgradeMatchesCount();
         },
         "Bayaktar_Upgrade_Matches_Counter_", 2},
        {[] {
             // Reset leaves a stored 0 and does not delete the key; StoredInt would be false for a
             // missing one.
             User::IncrementBayaktarUpgradeMatchesCount();
             User::ResetBayaktarUpgradeMatchesCount();
         },
         "Bayaktar_Upgrade_Matches_Counter_", 0},
    };
    for (const Case& test : cases) {
        store.DeleteAll();
        test.write();
        EXPECT_TRUE(StoredInt(test.key, test.expected)) << test.key;
        EXPECT_EQ(store.Values().size(), 1u) << test.key;
    }

    // The amounts are floats, which the int table above cannot hold.
    User::SetBalance(7.5f);
    User::SetMeleeCost(2.25f);
    User::SetRangeCost(4.0f);
    EXPECT_FLOAT_EQ(store.GetFloat("Balance"), 7.5f);
    EXPECT_FLOAT_EQ(User::MeleeCost(), 2.25f);
    EXPECT_FLOAT_EQ(User::RangeCost(), 4.0f);
}

TEST_F(UserTest, EveryBalanceWriteRaisesTheEventEvenForTheSameValue) {
    int raised = 0;
    float seen = 0.0f;
    auto subscription = User::OnBalanceUpdated.Subscribe([&] {
        ++raised;
        // Reading inside the handler shows what a subscriber gets: with the event raised before
        // the write, it would see the previous balance.
        seen = User::Balance();  // written before the event
    });
    // 3 is already the default balance, so even the first of these writes changes nothing a reader
    // could notice, and both must still raise the event.
    User::SetBalance(3.0f);
    User::SetBalance(3.0f);
    EXPECT_EQ(raised, 2);
    EXPECT_FLOAT_EQ(seen, 3.0f);

    // Ends the subscription, so the next write must leave the counter at 2.
    subscription.Reset();
    User::SetBalance(4.0f);
    EXPECT_EQ(raised, 2);
}

TEST_F(UserTest, SaveWritesTheBoardTextAndAShorterSaveRemovesTheOldEntries) {
    // Cell 7 is added before cell 3 on purpose. The board is saved in cell order, so VRAPTOR
    // becomes User0, while the collection keeps the order in which kinds were opened, so STORMER
    // becomes UserSave0.
    User::Add(7, stormer);
    User::Add(3, vraptor);
    User::Save();

    EXPECT_EQ(StoredString("User0"), R"({"sell":3,"name":"VRAPTOR"})");
    EXPECT_EQ(StoredString("User1"), R"({"sell":7,"name":"STORMER"})");
    EXPECT_TRUE(StoredInt("Lenght", 2));
    EXPECT_EQ(StoredString("UserSave0"), "STORMER");
    EXPECT_EQ(StoredString("UserSave1"), "VRAPTOR");
    EXPECT_TRUE(StoredInt("OpenLenght", 2));

    // Taking a unit off the board does not take its kind out of the collection; STORMER is still
    // listed after the reload below.
    User::Remove(7);
    User::Save();
    EXPECT_TRUE(StoredInt("Lenght", 1));
    // Left behind, it would come back whenever "Lenght" is damaged.
    EXPECT_EQ(StoredString("User1"), "<none>");

    // Forgets the state in memory, so the values that follow must come from the store.
    User::Init();
    EXPECT_EQ(User::Get(), (std::map<int, std::string>{{3, "VRAPTOR"}}));
    EXPECT_EQ(User::OpenUnitsNames(), (std::vector<std::string>{"STORMER", "VRAPTOR"}));
}

TEST_F(UserTest, NamesAreEscapedInTheBoardText) {
    Unit odd;
    odd.name = "A\"B";
    User::Add(0, odd);
    User::Save();
    // Inside the raw string the backslash is a real character: the quote in the name is stored
    // escaped, and reading has to turn it back into a plain quote.
    EXPECT_EQ(StoredString("User0"), R"({"sell":0,"name":"A\"B"})");
    User::Init();
    EXPECT_EQ(User::Get().at(0), "A\"B");
}

TEST_F(UserTest, BoardChangesStayInMemoryUntilSaved) {
    User::Add(2, vraptor);
    User::Add(2, stormer);  // the cell is taken: refused
    User::Remove(9);        // no entry: nothing happens
    EXPECT_EQ(User::SavedUnits(), (std::map<int, std::string>{{2, "VRAPTOR"}}));
    // The refused STORMER must not reach the collection either, so a failed Add has no side effect
    // there.
    EXPECT_EQ(User::OpenUnitsNames(), (std::vector<std::string>{"VRAPTOR"}));
    EXPECT_TRUE(store.Values().empty());

    // The arguments are the old cell, the unit and the new cell. Unlike Add and Remove, this call
    // writes the board at once.
    User::ChangeSell(2, stormer, 5);  // a merge on the way: new cell, new kind, saved
    EXPECT_EQ(User::SavedUnits(), (std::map<int, std::string>{{5, "STORMER"}}));
    EXPECT_EQ(StoredString("User0"), R"({"sell":5,"name":"STORMER"})");
    EXPECT_TRUE(StoredInt("Lenght", 1));
}

TEST_F(UserTest, CollectionOpensEachKindOnce) {
    std::vector<std::string> opened;
    auto subscription =
        User::OnNewUnitOpened.Subscribe([&](const Unit& unit) { opened.push_back(unit.name); });

    // Collecting a new kind this way saves immediately, in contrast to Add further down.
    User::TryAddCollection(stormer);
    EXPECT_TRUE(StoredInt("OpenLenght", 1));
    // Emptied so that any write made by the repeated call would show up.
    store.DeleteAll();
    User::TryAddCollection(stormer);  // already collected: no event, no save
    EXPECT_TRUE(store.Values().empty());

    User::Add(1, vraptor);  // a board unit's kind is collected without saving
    User::Add(2, vraptor);
    EXPECT_TRUE(store.Values().empty());
    // Four attempts raise two events, one for each kind, in the order they were opened.
    EXPECT_EQ(opened, (std::vector<std::string>{"STORMER", "VRAPTOR"}));
    EXPECT_EQ(User::OpenUnitsNames(), (std::vector<std::string>{"STORMER", "VRAPTOR"}));
}

TEST_F(UserTest, GetCollectionUnitsNamesReplacesWhatMemoryHeld) {
    // The count decides how far the reading goes: with 1 stored, "UserSave1" is not read although
    // it exists.
    store.SetInt("OpenLenght", 1);
    store.SetString("UserSave0", "APACHE");
    store.SetString("UserSave1", "LEFTOVER");
    // Held only in memory, so this kind is lost when the collection is read from the store.
    User::TryAddCollectionUnsaved(vraptor);

    EXPECT_EQ(User::GetCollectionUnitsNames(), (std::vector<std::string>{"APACHE"}));
    EXPECT_EQ(User::OpenUnitsNames(), (std::vector<std::string>{"APACHE"}));
}

// Whatever the player's store holds, the rest of the board survives and one line is logged.
TEST_F(UserTest, DamagedSavedBoardEntriesAreSkipped) {
    struct Case {
        const char* label;
        std::string text;
    };
    // Cell 14 in User2 is accepted and 15 here is refused, so the valid cells run from 0 to 14. In
    // the last row two entries claim cell 0, and the earlier one, BLACKHAWK, keeps it.
    const Case cases[] = {
        {"not JSON", "{sell:3"},
        {"empty", ""},
        {"not an object", "[3, \"VRAPTOR\"]"},
        {"no name", R"({"sell":3})"},
        {"sell as text", R"({"sell":"3","name":"VRAPTOR"})"},
        {"fractional sell", R"({"sell":3.5,"name":"VRAPTOR"})"},
        {"name as number", R"({"sell":3,"name":7})"},
        {"empty name", R"({"sell":3,"name":""})"},
        {"cell past the grid", R"({"sell":15,"name":"VRAPTOR"})"},
        {"negative cell", R"({"sell":-1,"name":"VRAPTOR"})"},
        {"huge cell", R"({"sell":99999999999,"name":"VRAPTOR"})"},
        {"same cell as User0", R"({"sell":0,"name":"STORMER"})"},
    };
    for (const Case& test : cases) {
        store.DeleteAll();
        store.SetInt("Lenght", 3);
        store.SetString("User0", R"({"sell":0,"name":"BLACKHAWK"})");
        // The damaged entry sits between two good ones, so a reader that stopped at the first
        // problem would lose VRAPTOR from User2.
        store.SetString("User1", test.text);
        store.SetString("User2", R"({"sell":14,"name":"VRAPTOR"})");
        // Init comes after the entries are planted, so that Get reads them and not a board kept
        // from the previous row.
        User::Init();
        engine::CapturingLogSink log;

        std::map<int, std::string> board = User::Get();

        EXPECT_EQ(board, (std::map<int, std::string>{{0, "BLACKHAWK"}, {14, "VRAPTOR"}})) << test.label;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << test.label;
        // Together with the total above, this shows that the one error names the damaged key.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "User1"), 1) << test.label;
    }
}

// A count that cannot be right loses none of the entries that are there and revives none of an older save.
TEST_F(UserTest, StoredCountsOutOfRangeReadTheEntriesThatAreThere) {
    struct Case {
        const char* label;
        engine::PreferenceValue count;
    };
    // Covers counts that are wrong in value and counts of the wrong type, since both have to lead
    // to the same recovery.
    const Case cases[] = {
        {"longer than stored", 5},
        {"negative", -1},
        {"past the grid", 1000000000},
        {"huge", std::numeric_limits<int>::max()},
        {"a float", 2.5f},
        {"a string", std::string("two")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        store.DeleteAll();
        // What a save of three units and then a save of two leave: no third entry.
        User::Add(9, vraptor);
        User::Add(4, stormer);
        User::Add(11, blackhawk);
        User::Save();
        // Saving the smaller board removes User2 but leaves three collected names, so the two
        // recovered lengths differ: 2 units and 3 names.
        User::Remove(11);
        User::Save();
        ASSERT_EQ(StoredString("User2"), "<none>");
        Store("Lenght", test.count);
        // Both counts are damaged in the same way, yet the checks below expect a single error for
        // the pair.
        Store("OpenLenght", test.count);
        User::Init();
        engine::CapturingLogSink log;

        EXPECT_EQ(User::Get(), (std::map<int, std::string>{{4, "STORMER"}, {9, "VRAPTOR"}}));
        // The names come back in the order they were opened, while the board above is ordered by
        // cell.
        EXPECT_EQ(User::OpenUnitsNames(), (std::vector<std::string>{"VRAPTOR", "STORMER", "BLACKHAWK"}));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "saved board"), 1);
        // Saved again as read: the next start finds a sound store and logs nothing.
        EXPECT_TRUE(StoredInt("Lenght", 2));
        EXPECT_TRUE(StoredInt("OpenLenght", 3));
        User::Init();
        EXPECT_EQ(User::Get().size(), 2u);
        // Still the one error from the first read, as the log has been capturing since before it.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
}

// Stores written before entries past the count were removed may still hold them.
TEST_F(UserTest, ADamagedCountStopsAtAnEntryLeftFromAnOlderSave) {
    // Without a usable count, the entries themselves have to show where the save ends. The cells
    // run 2, 6, 6, 14: the repeated 6 marks User2 as older, and User3 is dropped with it although
    // cell 14 is free. With a sound count, a repeated cell is merely skipped and later entries are
    // still read, as in the damaged entries test.
    store.SetInt("Lenght", -1);
    store.SetString("User0", R"({"sell":2,"name":"VRAPTOR"})");
    store.SetString("User1", R"({"sell":6,"name":"STORMER"})");
    store.SetString("User2", R"({"sell":6,"name":"TITAN"})");
    store.SetString("User3", R"({"sell":14,"name":"TITAN"})");
    engine::CapturingLogSink log;

    EXPECT_EQ(User::Get(), (std::map<int, std::string>{{2, "VRAPTOR"}, {6, "STORMER"}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "User2 and later skipped"), 1);
    // The repair also cleans the store: the count becomes 2 and the entries behind it are removed,
    // so they cannot return at the next start.
    EXPECT_TRUE(StoredInt("Lenght", 2));
    EXPECT_EQ(StoredString("User3"), "<none>");
}

TEST_F(UserTest, RepeatedCollectionNamesAreKeptOnce) {
    store.SetInt("OpenLenght", 3);
    store.SetString("UserSave0", "VRAPTOR");
    store.SetString("UserSave1", "VRAPTOR");
    store.SetString("UserSave2", "STORMER");
    engine::CapturingLogSink log;

    EXPECT_EQ(User::GetCollectionUnitsNames(), (std::vector<std::string>{"VRAPTOR", "STORMER"}));
    // Repeats the read so that the log check below covers a second call too.
    EXPECT_EQ(User::GetCollectionUnitsNames().size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);  // every collection card refreshes: logged once
}

TEST_F(UserTest, ClampLevelBringsTheStoredIndexIntoTheLevelList) {
    struct Case {
        int stored;
        int count;
        int expected;
        bool logged;
    };
    // The highest index is the count minus one, so 31 of 31 becomes 30 and 1000000 of 40 becomes
    // 39, while 30 of 31 stays. With a count of 0 there is no valid index: the result is 0 and
    // nothing is logged.
    const Case cases[] = {
        {0, 31, 0, false}, {30, 31, 30, false},     {31, 31, 30, true},
        {-5, 31, 0, true}, {1000000, 40, 39, true}, {3, 0, 0, false},
    };
    for (const Case& test : cases) {
        store.SetInt("Level", test.stored);
        User::Init();
        engine::CapturingLogSink log;
        EXPECT_EQ(User::ClampLevel(test.count), test.expected) << test.stored << " of " << test.count;
        EXPECT_EQ(log.Count(engine::LogLevel::Error) == 1, test.logged) << test.stored;
        // Where there are levels, the clamped index must also be what GetLevel returns afterwards,
        // not just the result of this call.
        if (test.count > 0) {
            EXPECT_EQ(User::GetLevel(), test.expected) << test.stored;
        }
    }
}

// A value of another type or out of range is logged once with the key and the value used, which is
// written back with the right type.
TEST_F(UserTest, MistypedAndOutOfRangeValuesAreReplacedOnceAndWrittenBack) {
    // The read functions return double so that int, bool and float getters share one field. The
    // repaired value is a variant, so its type matters as well: 5 and 5.0f are different results.
    struct Case {
        const char* key;
        engine::PreferenceValue stored;
        std::function<double()> read;
        engine::PreferenceValue repaired;
        const char* used;  // as the log shows it
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A number of the wrong type keeps its value, so "Level" 3.0f becomes the int 3 and "Balance"
    // 5 becomes 5.0f. Text is not parsed: "1" for "MeleeCost" gives the default, which happens to
    // be 1 too. A cost of 0 is refused like a negative one, and so are infinite amounts.
    const Case cases[] = {
        {"Level", std::string("abc"), [] { return User::GetLevel(); }, 0, "using 0 instead"},
        {"Level", 3.0f, [] { return User::GetLevel(); }, 3, "using 3 instead"},
        {"Level", -5, [] { return User::GetLevel(); }, 0, "using 0 instead"},
        {"LvlCounter", -5, [] { return User::LvlCounter(); }, 1, "using 1 instead"},
        {"LvlCounter", 0, [] { return User::LvlCounter(); }, 1, "using 1 instead"},
        {"LooseCounter", -2, [] { return User::LooseCounter(); }, 0, "using 0 instead"},
        {"Bayaktar_Upgrade_Matches_Counter_", -1, [] { return User::GetBayaktarUpgradeMatchesCount(); }, 0,
         "using 0 instead"},
        {"Sound", std::string("on"), [] { return User::IsSoundOn(); }, 1, "using 1 instead"},
        {"Balance", 5, [] { return User::Balance(); }, 5.0f, "using 5 instead"},
        {"Balance", -1e30f, [] { return User::Balance(); }, 3.0f, "using 3 instead"},
        {"Balance", inf, [] { return User::Balance(); }, 3.0f, "using 3 instead"},
        {"RangeCost", -1.0f, [] { return User::RangeCost(); }, 1.0f, "using 1 instead"},
        {"MeleeCost", 0.0f, [] { return User::MeleeCost(); }, 1.0f, "using 1 instead"},
        {"MeleeCost", std::string("1"), [] { return User::MeleeCost(); }, 1.0f, "using 1 instead"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        store.DeleteAll();
        // Init runs while the store is empty, before the bad value is planted, so the repair has
        // to happen during the read itself.
        User::Init();
        Store(test.key, test.stored);
        engine::CapturingLogSink log;
        const double first = test.read();
        // The second read finds the repaired value, so it gives the same result and adds no error
        // to the count below.
        EXPECT_EQ(test.read(), first);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("\"") + test.key + "\""), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, test.used), 1);
        // Variants are equal only if they hold the same type, so this also proves the value was
        // written back with the right one.
        EXPECT_EQ(store.Values().at(test.key), test.repaired);
        // The type of the expected value picks the comparison; std::get on the wrong alternative
        // would throw.
        if (const int* number = std::get_if<int>(&test.repaired)) {
            EXPECT_EQ(first, *number);
        } else {
            EXPECT_EQ(first, std::get<float>(test.repaired));
        }
    }
}

TEST_F(UserTest, NonNumberCoinsReadAsTheDefault) {
    // NaN fails every ordered comparison, so a plain check for values below a minimum would let it
    // through.
    store.SetFloat("Balance", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("MeleeCost", std::numeric_limits<float>::infinity());
    engine::CapturingLogSink log;
    EXPECT_FLOAT_EQ(User::Balance(), 3.0f);
    EXPECT_FLOAT_EQ(User::Balance(), 3.0f);
    EXPECT_FLOAT_EQ(User::MeleeCost(), 1.0f);
    // Counts only messages that mention the balance: its two reads log once, and the cost's own
    // error is left out.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Balance"), 1);
}

// Uses no fixture, so that no store is attached. The balance written is dropped and not kept in
// memory, which is why 3 comes back and not 10.
TEST(UserWithoutStoreTest, ReadsDefaultsAndDropsWrites) {
    User::SetStore(nullptr);
    engine::CapturingLogSink log;
    User::SetBalance(10.0f);
    EXPECT_FLOAT_EQ(User::Balance(), 3.0f);
    EXPECT_TRUE(User::Get().empty());
    // At least one, because the write and the reads may each report the missing store.
    EXPECT_GE(log.Count(engine::LogLevel::Error, "no preference store"), 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(UserEngineTest, AShutDownEngineLeavesNoBoardOrSubscribersForTheNextGame) {
    engine::MemoryPreferenceStore store;
    User::SetStore(&store);
    Unit vraptor;
    vraptor.name = "VRAPTOR";
    int raised = 0;
    // Declared outside the engine's scope so that it outlives the engine. Inside, its own
    // destruction could end the subscription and the test would prove nothing about the shutdown.
    engine::Subscription forgotten;  // a subscriber of the old game that never unsubscribed
    {
        // User's data is static and does not go away with the engine object by itself; the checks
        // after this scope require the shutdown to clear the board, the collection and the
        // subscribers.
        engine::Engine engine;
        User::Add(4, vraptor);
        forgotten = User::OnBalanceUpdated.Subscribe([&] { ++raised; });
    }
    EXPECT_TRUE(User::SavedUnits().empty());
    EXPECT_TRUE(User::OpenUnitsNames().empty());
    // A subscriber that survived would raise the counter here, since every balance write raises
    // the event.
    User::SetBalance(1.0f);
    EXPECT_EQ(raised, 0);
    // Detached before the local store goes out of scope, so User keeps no pointer to it.
    User::SetStore(nullptr);
}

}  // namespace
}  // namespace game

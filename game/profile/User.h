#pragma once
// The player's profile: every piece of saved progress, read from and written to the preference store.

#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/storage/IPreferenceStore.h"

namespace game {

struct Unit;

// A board unit as the profile sees it: the number of its cell (-1 for none) and its current kind.
template <class T>
concept SavedBoardUnit = requires(const T& unit) {
    { unit.SellNumber() } -> std::convertible_to<int>;
    { unit.data } -> std::convertible_to<const Unit*>;
};

// Static by design: one profile for the whole game, reached from every scene. Scalars are never
// cached (each read and write goes to the store); the saved board and the collection live in memory
// and reach the store through Save.
class User {
public:
    // One saved board entry, stored as {"sell":3,"name":"VRAPTOR"}.
    struct Data {
        int sell = 0;
        std::string name;

        Data(int sell, std::string name) : sell(sell), name(std::move(name)) {}

        std::string ToJson() const;
        // nullopt when the text is not an object with a cell number of the grid as "sell" and a
        // non-empty string as "name"; the fault is written to *fault.
        static std::optional<Data> FromJson(std::string_view text, std::string* fault = nullptr);
    };

    // Cells of the player's grid a saved entry may name.
    static constexpr int SellCount = 15;
    // The lobby tutorial's stages run 0 to LastTutorStage and end at TutorFinished; any other stored
    // stage shows the normal lobby.
    static constexpr int TutorFinished = -1;
    static constexpr int LastTutorStage = 4;

    User() = delete;

    // The store every read and write goes to; set at start-up (and by tests). Without one, reads
    // give the defaults and writes are dropped, each logged once.
    static void SetStore(engine::IPreferenceStore* store);
    static engine::IPreferenceStore* Store() { return _store; }

    static engine::Event<> OnBalanceUpdated;
    static engine::Event<const Unit&> OnNewUnitOpened;

    static float Balance();
    static void SetBalance(float value);  // raises OnBalanceUpdated, even for the same value
    static int LooseCounter();
    static void SetLooseCounter(int value);
    static int AnalyticsLooseCounter();
    static void SetAnalyticsLooseCounter(int value);
    static float RangeCost();
    static void SetRangeCost(float value);
    static float MeleeCost();
    static void SetMeleeCost(float value);
    static bool IsSoundOn();
    static void SetIsSoundOn(bool value);
    static bool IsVibrationOn();
    static void SetIsVibrationOn(bool value);
    // The language the player picked in Settings ("de", "pt-BR"), empty while the system's is followed.
    static std::string Language();
    static void SetLanguage(std::string_view code);
    // Settings' text size in percent: 100, 125 or 150 (stored under "TextSize", 100 by default).
    static int TextSize();
    static void SetTextSize(int percent);
    // Settings' reduced motion: no punches or shakes (stored under "ReducedMotion", off by default).
    static bool ReducedMotion();
    static void SetReducedMotion(bool value);
    static bool IsFirstSetup();
    static void SetIsFirstSetup(bool value);
    static int TutorStage();
    static void SetTutorStage(int value);
    static bool BayraktarShown();
    static void SetBayraktarShown(bool value);
    static bool RemoveTutorShow();
    static void SetRemoveTutorShow(bool value);
    static bool RandomizeLevels();
    static void SetRandomizeLevels(bool value);
    static bool ExpandGrid();
    static void SetExpandGrid(bool value);
    static int LvlCounter();
    static void SetLvlCounter(int value);
    static bool IsBayraktarUpgraded();
    static void UpgradeBayraktar();

    // Readies the keys a battle of that level may write from its start to the result window (the
    // balance, the counters and flags of its end), so those writes take nothing from the heap.
    static void ReserveBattleKeys(int levelIndex);
    static bool IsOverrideComplete(int levelIndex);
    static void SetOverrideComplete(int levelIndex);
    static bool IsFreeUnitDrop(int levelIndex);
    static void SetFreeUnitDrop(int levelIndex);
    static bool IsBonusShown(int levelIndex);
    static void SetBonusStateSent(int levelIndex);

    // The stored level index as it stands; it may be outside the level list (see ClampLevel).
    static int GetLevel();
    static void SetLevel(int levelIndex);
    // Brings a stored level index outside 0..levelCount-1 back inside (below 0 -> 0, past the end ->
    // the last level), writes it back and logs it; returns the index. The level set-up calls it once
    // at scene start so every later GetLevel is a valid index.
    static int ClampLevel(int levelCount);

    static int GetBayaktarUpgradeMatchesCount();
    static void IncrementBayaktarUpgradeMatchesCount();
    static void ResetBayaktarUpgradeMatchesCount();

    // Empties the in-memory saved board and collection.
    static void Init();
    // Board unit on a cell (no store write); a cell that already has an entry is refused.
    static void Add(int sellNumber, const Unit& unit);
    // What TryAddCollection does for a board unit: collects its kind without saving.
    static void TryAddCollectionUnsaved(const Unit& kind);
    // Collects a kind opened by a merge and saves when it is new.
    static void TryAddCollection(const Unit& data);
    static void Save();
    // Loads the collection and the saved board from the store. Damaged entries are skipped and counted
    // in *skipped.
    static std::map<int, std::string> Get(int* skipped = nullptr);
    // Loads the collection from the store, replacing the in-memory one.
    static std::vector<std::string> GetCollectionUnitsNames();
    static void Remove(int sellNumber);
    static void ChangeSell(int currentSellNumber, const Unit& unit, int newSellNumber);
    // The same for a board unit: keyed by the number of its cell, named by its current kind. A unit
    // without a cell (or kind) has no entry and changes nothing.
    // (Templates so the profile does not depend on the board.)
    template <SavedBoardUnit MergedUnit>
    static void Add(const MergedUnit& mergedUnit) {
        if (mergedUnit.data != nullptr && mergedUnit.SellNumber() >= 0) {
            Add(mergedUnit.SellNumber(), *mergedUnit.data);
        }
    }
    template <SavedBoardUnit MergedUnit>
    static void Remove(const MergedUnit& mergedUnit) {
        if (mergedUnit.SellNumber() >= 0) {
            Remove(mergedUnit.SellNumber());
        }
    }
    template <SavedBoardUnit MergedUnit>
    static void ChangeSell(const MergedUnit& mergedUnit, int newSellNumber) {
        if (mergedUnit.data != nullptr) {
            ChangeSell(mergedUnit.SellNumber(), *mergedUnit.data, newSellNumber);
        }
    }

    // The in-memory state, cell number order / opening order.
    static const std::map<int, std::string>& SavedUnits() { return _savedUnits; }
    static const std::vector<std::string>& OpenUnitsNames() { return _openUnitsNames; }

private:
    // Each key is read with its type and range. A value of another type, or outside [minimum,
    // maximum], is logged once with the key and the value used instead (the default, or the same
    // number of the right type when that is in range), and that value is written back.
    static int ReadInt(std::string_view key, int defaultValue, int minimum = std::numeric_limits<int>::min(),
                       int maximum = std::numeric_limits<int>::max());
    // A flag keeps its key's reading rule (true when = 1, or when not 0) whatever int it holds; a value
    // other than 0 or 1 is noted once.
    static bool ReadFlag(std::string_view key, int defaultValue, bool trueWhenNotZero = false);
    // Logs once per store a value that reads by its rule but lies outside what the game writes there.
    static void NoteUnusual(std::string_view key, int value, const std::string& reading);
    // Floats must be finite and at least `minimum`.
    static float ReadFloat(std::string_view key, float defaultValue, float minimum);
    // Nothing when the key holds no string; *fault then says what it holds.
    static std::optional<std::string> ReadString(std::string_view key, std::string* fault);
    // A stored count in 0..maximum, or nothing when it is missing (0), of another type or out of range
    // (*fault says which).
    static std::optional<int> ReadCount(std::string_view key, int maximum, std::string* fault);
    static bool HasKey(std::string_view key);
    // Removes prefix + index, prefix + (index + 1), ... up to the first missing key (below maximum).
    static void DeleteFrom(std::string_view prefix, int index, int maximum);
    static void SaveBoard();
    static void SaveCollection();
    static void WriteInt(std::string_view key, int value);
    static void WriteFloat(std::string_view key, float value);
    static void WriteString(std::string_view key, std::string_view value);
    static std::vector<std::string> ReadCollection(std::vector<std::string>& problems);
    static void Report(const std::string& problem);

    static engine::IPreferenceStore* _store;
    static std::map<int, std::string> _savedUnits;
    static std::vector<std::string> _openUnitsNames;
    static std::vector<std::string> _reported;  // problems already logged since the last Init
    static std::vector<std::string> _noted;     // unusual values already logged for this store
};

}  // namespace game

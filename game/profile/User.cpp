/*
 * Keeps the player's profile as static state over a bound preference store. Single values go
 * straight to the store through small accessors, whose shared read helpers check type and range
 * and log what is wrong. The board and the collection of opened units live in memory instead: Get
 * loads both, Add and Remove change only the memory, and Save writes both back as numbered entries
 * plus a count. SetStore has to come first; without a store, reads give defaults and writes are
 * dropped, with one logged error for each kind. Damaged saves are read as far as possible and then
 * written again in good order.
 */
#include "game/profile/User.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/math/Math.h"
#include "game/content/Unit.h"

namespace game {

namespace {

// Generous bounds on the stored counts: Save never writes more than one entry per cell or per unit
// kind, so anything far past them is damage, and reading it key by key would stall the start.
constexpr int MaxSavedEntries = 256;
constexpr int MaxCollectionNames = 4096;
// The smallest price there is: a price of 0 or less would pay the player for buying.
constexpr float MinPrice = std::numeric_limits<float>::denorm_min();

// The stream prints up to six significant digits and drops trailing zeros, so 0.1 shows as "0.1",
// where std::to_string would give "0.100000".
std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// What a stored value is, for the log: "the int 5", "the string \"abc\"".
std::string Shown(const engine::PreferenceValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        return "the int " + std::to_string(*number);
    }
    if (const float* real = std::get_if<float>(&value)) {
        return "the float " + FloatText(*real);
    }
    std::string text = std::get<std::string>(value);
    // A long text is cut to 37 bytes plus three dots, 40 in all, so one damaged value can't flood
    // the log.
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    // Dumping as JSON adds the quotes and escapes control characters. The replace handler matters
    // because the cut above can split a multi-byte character, and the default handler throws on
    // invalid UTF-8.
    return "the string " +
           nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Whole bounds print without decimals, as in "0..14". The parameters are double because it holds
// every 32-bit int exactly; as a float, 2147483647 would become 2147483648.
std::string Range(double minimum, double maximum) {
    auto text = [](double bound) {
        return bound == static_cast<int>(bound) ? std::to_string(static_cast<int>(bound))
                                                : FloatText(float(bound));
    };
    return text(minimum) + ".." + text(maximum);
}

// Key("User", 3) gives "User3". The board's "User" and the collection's "UserSave" can't collide,
// since a digit follows directly in the first and a letter in the second.
std::string Key(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

// One log line however damaged the store is.
std::string Summarise(std::string line, const std::vector<std::string>& problems) {
    // With seven problems the line lists five, joined by "; ", and ends in "; and 2 more".
    constexpr size_t Shown = 5;
    for (size_t i = 0; i < problems.size() && i < Shown; ++i) {
        line += (i == 0 ? "" : "; ") + problems[i];
    }
    if (problems.size() > Shown) {
        line += "; and " + std::to_string(problems.size() - Shown) + " more";
    }
    return line;
}

}  // namespace

engine::IPreferenceStore* User::_store = nullptr;
// A map keeps the cells sorted, so SaveBoard writes them in rising order. Get relies on that order
// when the stored count is damaged.
std::map<int, std::string> User::_savedUnits;
std::vector<std::string> User::_openUnitsNames;
std::vector<std::string> User::_reported;
std::vector<std::string> User::_noted;

namespace {
// A shut-down engine leaves no board or collection behind for the next game (the store binding is
// the app's and stays).
engine::StaticReset resetProfile([] { User::Init(); });
}  // namespace
engine::Event<> User::OnBalanceUpdated;
engine::Event<const Unit&> User::OnNewUnitOpened;

std::string User::Data::ToJson() const {
    // The ordered type keeps "sell" before "name" in the text; the plain json type would sort the
    // keys.
    nlohmann::ordered_json json;
    json["sell"] = sell;
    json["name"] = name;
    return json.dump();
}

// Turns one stored board entry back into a cell and a name. The checks run from the outer shape to
// the contents, so each can rely on the ones before it. The first that fails gives nullopt and, if
// the caller passed a fault string, the reason.
std::optional<User::Data> User::Data::FromJson(std::string_view text, std::string* fault) {
    auto fail = [&](const char* why) -> std::optional<Data> {
        if (fault != nullptr) {
            *fault = why;
        }
        return std::nullopt;
    };
    // With exceptions switched off, broken text gives a discarded value to test instead of a
    // throw.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return fail(text.empty() ? "empty" : "not valid JSON");
    }
    if (!json.is_object()) {
        return fail("not a JSON object");
    }
    auto sell = json.find("sell");
    auto name = json.find("name");
    if (sell == json.end() || name == json.end()) {
        return fail("no \"sell\" or no \"name\"");
    }
    if (!sell->is_number_integer() || !name->is_string()) {
        return fail("\"sell\" is not a whole number or \"name\" is not a string");
    }
    // Read as long long so that the range check sees the full number: 4294967299 is refused here,
    // while narrowing it to int first could turn it into cell 3.
    auto number = sell->get<long long>();
    if (number < 0 || number >= SellCount) {
        // The range is written out in this text, so it has to change together with SellCount.
        return fail("the cell is outside 0..14");
    }
    // No unit kind is nameless, and an entry the board can never place would stand for a unit forever.
    if (name->get_ref<const std::string&>().empty()) {
        return fail("the name is empty");
    }
    return Data(static_cast<int>(number), name->get<std::string>());
}

// The pointer is kept but never deleted here, so the store must outlive its use. Clearing both
// lists lets the same problems be logged again for the new store. The board and collection in
// memory stay as they were until Get reads them.
void User::SetStore(engine::IPreferenceStore* store) {
    _store = store;
    _reported.clear();
    _noted.clear();
}

// Logs each distinct text once, because accessors may run often and would repeat the same error
// every time.
void User::Report(const std::string& problem) {
    if (std::find(_reported.begin(), _reported.end(), problem) != _reported.end()) {
        return;
    }
    _reported.push_back(problem);
    engine::Log::Error("Profile: " + problem);
}

// A missing key gives the default silently and writes nothing. A value of the wrong type or out of
// range is reported, replaced and stored, so the next read finds a valid one. The default itself
// is not checked against the range.
int User::ReadInt(std::string_view key, int defaultValue, int minimum, int maximum) {
    if (_store == nullptr) {
        Report("no preference store is bound; progress reads as a fresh profile");
        return defaultValue;
    }
    std::optional<engine::PreferenceValue> stored = _store->Find(key);
    if (!stored) {
        return defaultValue;
    }
    const int* number = std::get_if<int>(&*stored);
    if (number != nullptr && *number >= minimum && *number <= maximum) {
        return *number;
    }
    int used = defaultValue;
    // A whole number stored as a float is what was meant.
    if (const float* real = std::get_if<float>(&*stored)) {
        // Compared as double, because as a float the largest int would round up to 2147483648 and
        // let that value through to a cast it doesn't fit. 5.0 is taken as 5, while 5.5 leaves the
        // default in place.
        const double value = *real;
        if (std::isfinite(value) && value == std::floor(value) && value >= minimum && value <= maximum) {
            used = static_cast<int>(value);
        }
    }
    const bool wrongType = number == nullptr;
    Report("\"" + std::string(key) + "\" holds " + Shown(*stored) +
           (wrongType ? ", not an int" : ", outside " + Range(minimum, maximum)) + "; using " +
           std::to_string(used) + " instead");
    _store->SetInt(key, used);
    return used;
}

// The two rules differ only for values other than 0 and 1: a stored 2 reads as not set by default,
// but as set with trueWhenNotZero. Such a value is noted and not rewritten.
bool User::ReadFlag(std::string_view key, int defaultValue, bool trueWhenNotZero) {
    const int value = ReadInt(key, defaultValue);
    const bool flag = trueWhenNotZero ? value != 0 : value == 1;
    if (value != 0 && value != 1) {
        NoteUnusual(key, value, std::string("reads as ") + (flag ? "set" : "not set"));
    }
    return flag;
}

void User::NoteUnusual(std::string_view key, int value, const std::string& reading) {
    // The note holds key and value, so the same pair is logged once and a changed value is logged
    // again.
    std::string note = "\"" + std::string(key) + "\" holds " + std::to_string(value);
    if (std::find(_noted.begin(), _noted.end(), note) != _noted.end()) {
        return;
    }
    _noted.push_back(note);
    // Read by its rule and kept as it is: the game never writes such a value, so something else did.
    engine::Log::Warning("Profile: " + note + ", which the game never writes; it " + reading);
}

// Works like ReadInt but with a lower bound only. NaN and the infinities are refused as well,
// since they would spoil later sums and comparisons.
float User::ReadFloat(std::string_view key, float defaultValue, float minimum) {
    if (_store == nullptr) {
        Report("no preference store is bound; progress reads as a fresh profile");
        return defaultValue;
    }
    std::optional<engine::PreferenceValue> stored = _store->Find(key);
    if (!stored) {
        return defaultValue;
    }
    const float* real = std::get_if<float>(&*stored);
    if (real != nullptr && std::isfinite(*real) && *real >= minimum) {
        return *real;
    }
    float used = defaultValue;
    // Coins typed as a whole number are coins.
    if (const int* number = std::get_if<int>(&*stored);
        number != nullptr && static_cast<float>(*number) >= minimum) {
        used = static_cast<float>(*number);
    }
    std::string why = real == nullptr         ? ", not a float"
                      : !std::isfinite(*real) ? ", not a finite number"
                                              : ", below " + FloatText(minimum);
    // MinPrice would print as a tiny number with an exponent, which says little in a log. The type
    // and finiteness tests keep the more specific reasons chosen above.
    if (minimum == MinPrice && real != nullptr && std::isfinite(*real)) {
        why = ", not above 0";
    }
    Report("\"" + std::string(key) + "\" holds " + Shown(*stored) + why + "; using " + FloatText(used) +
           " instead");
    // Written as it is (no balance event): the value read is what was stored as far as anyone knows.
    _store->SetFloat(key, used);
    return used;
}

// Only a value of the wrong type gives nullopt; a missing key or store gives an empty string. The
// fault pointer must not be null, and its text leaves out the key, which callers add. Nothing is
// repaired here.
std::optional<std::string> User::ReadString(std::string_view key, std::string* fault) {
    if (_store == nullptr) {
        Report("no preference store is bound; progress reads as a fresh profile");
        return std::string();
    }
    std::optional<engine::PreferenceValue> stored = _store->Find(key);
    if (!stored) {
        return std::string();
    }
    if (std::string* text = std::get_if<std::string>(&*stored)) {
        return std::move(*text);
    }
    *fault = "holds " + Shown(*stored) + ", not a string";
    return std::nullopt;
}

// Unlike ReadInt, a bad count isn't replaced by a default: a 0 would hide entries that are still
// intact. The caller gets nullopt and finds the end by looking for the first missing key.
std::optional<int> User::ReadCount(std::string_view key, int maximum, std::string* fault) {
    if (_store == nullptr) {
        Report("no preference store is bound; progress reads as a fresh profile");
        return 0;
    }
    std::optional<engine::PreferenceValue> stored = _store->Find(key);
    if (!stored) {
        return 0;
    }
    const int* number = std::get_if<int>(&*stored);
    if (number != nullptr && *number >= 0 && *number <= maximum) {
        return *number;
    }
    *fault = "\"" + std::string(key) + "\" holds " + Shown(*stored) +
             (number == nullptr ? ", not an int" : ", outside " + Range(0, maximum));
    return std::nullopt;
}

bool User::HasKey(std::string_view key) {
    return _store != nullptr && _store->HasKey(key);
}

// Removes consecutive entries until the first gap or the maximum. After three units are saved over
// five, it starts at 3 and deletes User3 and User4.
void User::DeleteFrom(std::string_view prefix, int index, int maximum) {
    for (; _store != nullptr && index < maximum && _store->HasKey(Key(prefix, index)); ++index) {
        _store->DeleteKey(Key(prefix, index));
    }
}

void User::WriteInt(std::string_view key, int value) {
    if (_store == nullptr) {
        Report("no preference store is bound; progress is not kept");
        return;
    }
    _store->SetInt(key, value);
}

void User::WriteFloat(std::string_view key, float value) {
    if (_store == nullptr) {
        Report("no preference store is bound; progress is not kept");
        return;
    }
    _store->SetFloat(key, value);
}

void User::WriteString(std::string_view key, std::string_view value) {
    if (_store == nullptr) {
        Report("no preference store is bound; progress is not kept");
        return;
    }
    _store->SetString(key, value);
}

// A missing balance starts at 3. A negative one is also reset to 3, not to 0, because ReadInt and
// ReadFloat fall back to the default and not to the nearest bound.
float User::Balance() {
    return ReadFloat("Balance", 3.0f, 0.0f);
}
void User::SetBalance(float value) {
    WriteFloat("Balance", value);
    // Raised after the write, so a listener that calls Balance gets the new amount.
    OnBalanceUpdated.Invoke();
}
int User::LooseCounter() {
    return ReadInt("LooseCounter", 0, 0);
}
void User::SetLooseCounter(int value) {
    WriteInt("LooseCounter", value);
}
int User::AnalyticsLooseCounter() {
    return ReadInt("AnalyticsLooseCounter", 0, 0);
}
void User::SetAnalyticsLooseCounter(int value) {
    WriteInt("AnalyticsLooseCounter", value);
}
float User::RangeCost() {
    return ReadFloat("RangeCost", 1.0f, MinPrice);
}
void User::SetRangeCost(float value) {
    WriteFloat("RangeCost", value);
}
float User::MeleeCost() {
    return ReadFloat("MeleeCost", 1.0f, MinPrice);
}
void User::SetMeleeCost(float value) {
    WriteFloat("MeleeCost", value);
}
bool User::IsSoundOn() {
    return ReadFlag("Sound", 1);
}
void User::SetIsSoundOn(bool value) {
    WriteInt("Sound", value ? 1 : 0);
}
bool User::IsVibrationOn() {
    return ReadFlag("Vibro", 1);
}
void User::SetIsVibrationOn(bool value) {
    WriteInt("Vibro", value ? 1 : 0);
}
std::string User::Language() {
    std::string fault;
    // A value of the wrong type gives the same empty result as a missing key, and it stays in the
    // store until SetLanguage overwrites it.
    std::optional<std::string> code = ReadString("Language", &fault);
    if (!code) {
        Report("Language " + fault + "; the system's language is used");
        return {};
    }
    return *code;
}
void User::SetLanguage(std::string_view code) {
    WriteString("Language", code);
}
int User::TextSize() {
    // Values outside 100..150 become 100, so a stored 200 does not give the largest size. Inside
    // the range, 130 gives 125 and 149 also gives 125.
    const int percent = ReadInt("TextSize", 100, 100, 150);
    // Between the steps Settings offers, the nearest one below.
    return percent >= 150 ? 150 : percent >= 125 ? 125 : 100;
}
void User::SetTextSize(int percent) {
    WriteInt("TextSize", percent);
}
bool User::ReducedMotion() {
    return ReadFlag("ReducedMotion", 0);
}
void User::SetReducedMotion(bool value) {
    WriteInt("ReducedMotion", value ? 1 : 0);
}
bool User::IsFirstSetup() {
    return ReadFlag("First", 0);
}
void User::SetIsFirstSetup(bool value) {
    WriteInt("First", value ? 1 : 0);
}
int User::TutorStage() {
    const int stage = ReadInt("Tutor", 0);
    // An unknown stage is only noted; it is still returned and kept unchanged.
    if (stage < TutorFinished || stage > LastTutorStage) {
        NoteUnusual("Tutor", stage, "shows the lobby as after the tutorial");
    }
    return stage;
}
void User::SetTutorStage(int value) {
    WriteInt("Tutor", value);
}
bool User::BayraktarShown() {
    return ReadFlag("BayraktarShown", 0);
}
void User::SetBayraktarShown(bool value) {
    WriteInt("BayraktarShown", value ? 1 : 0);
}
bool User::RemoveTutorShow() {
    return ReadFlag("RemoveTutorShow", 0);
}
void User::SetRemoveTutorShow(bool value) {
    WriteInt("RemoveTutorShow", value ? 1 : 0);
}
bool User::RandomizeLevels() {
    return ReadFlag("RandomizeLevels", 0);
}
void User::SetRandomizeLevels(bool value) {
    WriteInt("RandomizeLevels", value ? 1 : 0);
}
bool User::ExpandGrid() {
    return ReadFlag("Grid", 0);
}
void User::SetExpandGrid(bool value) {
    WriteInt("Grid", value ? 1 : 0);
}
int User::LvlCounter() {
    // This counter starts at 1, while the index read by GetLevel starts at 0.
    return ReadInt("LvlCounter", 1, 1);
}
void User::SetLvlCounter(int value) {
    WriteInt("LvlCounter", value);
}
bool User::IsBayraktarUpgraded() {
    return ReadFlag("is_bayktar_upgraded", 0);
}
void User::UpgradeBayraktar() {
    WriteInt("is_bayktar_upgraded", 1);
}

// The names repeat those used by the accessors and must be kept in step with them. The override
// key depends on the level, so the caller passes the index. A missing store is passed over without
// a report.
void User::ReserveBattleKeys(int levelIndex) {
    if (_store == nullptr) {
        return;
    }
    for (const char* key : {"Balance", "LooseCounter", "AnalyticsLooseCounter", "RandomizeLevels", "Grid",
                            "BayraktarShown", "Tutor"}) {
        _store->ReserveKey(key);
    }
    _store->ReserveKey(Key("Override", levelIndex));
}

bool User::IsOverrideComplete(int levelIndex) {
    // Any value but 0 counts as complete here, and the same goes for IsBonusShown; IsFreeUnitDrop
    // accepts only 1.
    return ReadFlag(Key("Override", levelIndex), 0, true);
}
void User::SetOverrideComplete(int levelIndex) {
    WriteInt(Key("Override", levelIndex), 1);
}
bool User::IsFreeUnitDrop(int levelIndex) {
    return ReadFlag(Key("FreeUnit", levelIndex), 0);
}
void User::SetFreeUnitDrop(int levelIndex) {
    WriteInt(Key("FreeUnit", levelIndex), 1);
}
bool User::IsBonusShown(int levelIndex) {
    return ReadFlag(Key("Bonus", levelIndex), 0, true);
}
void User::SetBonusStateSent(int levelIndex) {
    WriteInt(Key("Bonus", levelIndex), 1);
}

int User::GetLevel() {
    return ReadInt("Level", 0, 0);
}
void User::SetLevel(int levelIndex) {
    WriteInt("Level", levelIndex);
}

// Brings the stored index into the levels that exist: with 10 levels, a stored 12 becomes 9 and is
// saved, so later GetLevel calls agree. With no levels it returns 0, which is then no valid index,
// and leaves the stored one alone.
int User::ClampLevel(int levelCount) {
    int level = GetLevel();
    if (levelCount <= 0) {
        return 0;
    }
    if (level >= 0 && level < levelCount) {
        return level;
    }
    int clamped = level < 0 ? 0 : levelCount - 1;
    Report("the stored level index " + std::to_string(level) + " is outside 0.." +
           std::to_string(levelCount - 1) + "; playing level index " + std::to_string(clamped));
    SetLevel(clamped);
    return clamped;
}

int User::GetBayaktarUpgradeMatchesCount() {
    return ReadInt("Bayaktar_Upgrade_Matches_Counter_", 0, 0);
}
void User::IncrementBayaktarUpgradeMatchesCount() {
    WriteInt("Bayaktar_Upgrade_Matches_Counter_",
             engine::SaturatingIncrement(GetBayaktarUpgradeMatchesCount()));
}
void User::ResetBayaktarUpgradeMatchesCount() {
    WriteInt("Bayaktar_Upgrade_Matches_Counter_", 0);
}

// Empties the memory only; the store keeps its entries. Get has to run before the next Save, which
// would otherwise write the empty board over the stored one.
void User::Init() {
    _savedUnits = {};
    _openUnitsNames = {};
    _reported.clear();
}

// An occupied cell keeps its unit, and the new one enters neither the board nor the collection.
// Nothing is stored until Save runs.
void User::Add(int sellNumber, const Unit& unit) {
    if (!_savedUnits.emplace(sellNumber, unit.name).second) {
        engine::Log::Error("Profile: cell " + std::to_string(sellNumber) + " already holds " +
                           _savedUnits[sellNumber] + "; " + unit.name + " is not added to the saved board");
        return;
    }
    TryAddCollectionUnsaved(unit);
}

void User::TryAddCollectionUnsaved(const Unit& kind) {
    if (std::find(_openUnitsNames.begin(), _openUnitsNames.end(), kind.name) != _openUnitsNames.end()) {
        return;
    }
    // The name is recorded before the event, so a listener that adds the same kind again finds it
    // known and the event isn't raised twice.
    _openUnitsNames.push_back(kind.name);
    OnNewUnitOpened.Invoke(kind);
}

// Does the same as TryAddCollectionUnsaved but then saves. The save comes after the event, so it
// includes board changes made by listeners, and it is skipped for a known kind.
void User::TryAddCollection(const Unit& data) {
    if (std::find(_openUnitsNames.begin(), _openUnitsNames.end(), data.name) != _openUnitsNames.end()) {
        return;
    }
    _openUnitsNames.push_back(data.name);
    OnNewUnitOpened.Invoke(data);
    Save();
}

void User::Save() {
    SaveBoard();
    SaveCollection();
}

// Entries past the count are removed, so a damaged count can never bring back a unit from an older,
// longer save.
void User::SaveBoard() {
    // Entries are numbered by position, not by cell: units on cells 2 and 7 become User0 and User1
    // with a count of 2.
    int index = 0;
    for (const auto& [sell, name] : _savedUnits) {
        WriteString(Key("User", index++), Data(sell, name).ToJson());
    }
    // Get reads the count under this same spelling. Changing it would make existing saves read as
    // empty boards.
    WriteInt("Lenght", index);
    DeleteFrom("User", index, MaxSavedEntries);
}

void User::SaveCollection() {
    int index = 0;
    for (const std::string& name : _openUnitsNames) {
        WriteString(Key("UserSave", index++), name);
    }
    WriteInt("OpenLenght", index);
    DeleteFrom("UserSave", index, MaxCollectionNames);
}

// Returns the names without touching the collection in memory, and adds what it found wrong to
// problems for the caller to report.
std::vector<std::string> User::ReadCollection(std::vector<std::string>& problems) {
    std::string fault;
    std::optional<int> count = ReadCount("OpenLenght", MaxCollectionNames, &fault);
    if (!count) {
        // The names themselves are intact: read them up to the first missing one.
        problems.push_back(fault + "; reading the names up to the first missing one");
    }
    std::vector<std::string> names;
    int skipped = 0;
    // A valid count fixes how many entries are read, and a gap among them is skipped. Without one
    // the loop runs to the first missing key, or to the maximum at worst.
    for (int i = 0; i < count.value_or(MaxCollectionNames); ++i) {
        const std::string key = Key("UserSave", i);
        if (!count && !HasKey(key)) {
            break;
        }
        std::string why;
        std::optional<std::string> name = ReadString(key, &why);
        if (!name || name->empty() || std::find(names.begin(), names.end(), *name) != names.end()) {
            ++skipped;
            continue;
        }
        names.push_back(std::move(*name));
    }
    if (skipped > 0) {
        problems.push_back("skipped " + std::to_string(skipped) +
                           " empty, repeated or mistyped collection names");
    }
    return names;
}

std::vector<std::string> User::GetCollectionUnitsNames() {
    std::vector<std::string> problems;
    // Replaces the collection in memory, so names added but not yet saved are lost.
    _openUnitsNames = ReadCollection(problems);
    if (!problems.empty()) {
        Report(Summarise("the collection in the store is damaged: ", problems) + "; saved again as read");
        // Only the collection is written, because the board in memory may not have been loaded yet
        // and Save would store it as it stands.
        SaveCollection();
    }
    return _openUnitsNames;
}

// Loads the collection and the board, replacing what is in memory and raising no events for the
// names. The collection comes first because the repair at the end saves both.
std::map<int, std::string> User::Get(int* skipped) {
    std::vector<std::string> problems;
    int skippedEntries = 0;
    _openUnitsNames = ReadCollection(problems);

    std::string fault;
    std::optional<int> count = ReadCount("Lenght", SellCount, &fault);
    if (!count) {
        // Save writes the entries in cell order from User0 and removes any past them, so the board
        // is the run of entries up to the first missing one, as long as the cells keep rising.
        problems.push_back(fault + "; reading the entries up to the first missing one");
    }
    _savedUnits = {};
    // Starts below the lowest cell, so a first entry on cell 0 passes the rising check.
    int lastSell = -1;
    for (int i = 0; i < count.value_or(MaxSavedEntries); ++i) {
        const std::string key = Key("User", i);
        if (!count && !HasKey(key)) {
            break;
        }
        std::string why;
        std::optional<std::string> text = ReadString(key, &why);
        std::optional<Data> data = text ? Data::FromJson(*text, &why) : std::nullopt;
        if (!data) {
            problems.push_back(key + " skipped: " + why);
            ++skippedEntries;
            continue;
        }
        // Applies only when the count is unusable: cells 2, 5, 3 are read as 2 and 5, and the rest
        // is ignored. With a valid count any order is accepted, and repeated cells are caught
        // below.
        if (!count && data->sell <= lastSell) {
            // Older versions left longer saves' entries behind the count: this is one of them.
            problems.push_back(key + " and later skipped: cell " + std::to_string(data->sell) +
                               " does not follow cell " + std::to_string(lastSell) +
                               ", left from an older save");
            break;
        }
        lastSell = data->sell;
        // The first entry for a cell wins.
        if (!_savedUnits.emplace(data->sell, data->name).second) {
            problems.push_back(key + " skipped: cell " + std::to_string(data->sell) + " already holds " +
                               _savedUnits[data->sell]);
            ++skippedEntries;
        }
    }
    // Counts board entries dropped one by one; a bad count, a leftover tail and skipped collection
    // names are not included.
    if (skipped != nullptr) {
        *skipped = skippedEntries;
    }
    if (!problems.empty()) {
        Report(Summarise("the saved board in the store is damaged, the rest is kept and saved again: ",
                         problems));
        // Closes the gaps: if User1 of three entries was skipped, the other two are stored as
        // User0 and User1, and User2 is deleted.
        Save();
    }
    return _savedUnits;
}

// Changes the memory only, and an empty cell is no error. Call it before Add reuses the cell,
// since Add refuses an occupied one.
void User::Remove(int sellNumber) {
    _savedUnits.erase(sellNumber);
}

void User::ChangeSell(int currentSellNumber, const Unit& unit, int newSellNumber) {
    // Erasing first keeps a move onto the same cell harmless; in the opposite order the unit would
    // be inserted and then removed. Unlike Add and Remove, a move is saved at once.
    _savedUnits.erase(currentSellNumber);
    // The unit now stands on the new cell whatever an older entry there said.
    _savedUnits.insert_or_assign(newSellNumber, unit.name);
    Save();
}

}  // namespace game

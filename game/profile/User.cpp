#include "game/profile/User.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/content/Unit.h"

namespace game {

namespace {

// Generous bounds on the stored counts: Save never writes more than one entry per cell or per unit
// kind, so anything far past them is damage, and reading it key by key would stall the start.
constexpr int MaxSavedEntries = 256;
constexpr int MaxCollectionNames = 4096;

std::string Key(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

// One log line however damaged the store is.
std::string Summarise(std::string line, const std::vector<std::string>& problems) {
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
std::map<int, std::string> User::_savedUnits;
std::vector<std::string> User::_openUnitsNames;
std::vector<std::string> User::_reported;

namespace {
// A shut-down engine leaves no board or collection behind for the next game (the store binding is
// the app's and stays).
engine::StaticReset resetProfile([] { User::Init(); });
}  // namespace
engine::Event<> User::OnBalanceUpdated;
engine::Event<const Unit&> User::OnNewUnitOpened;

std::string User::Data::ToJson() const {
    nlohmann::ordered_json json;
    json["sell"] = sell;
    json["name"] = name;
    return json.dump();
}

std::optional<User::Data> User::Data::FromJson(std::string_view text, std::string* fault) {
    auto fail = [&](const char* why) -> std::optional<Data> {
        if (fault != nullptr) {
            *fault = why;
        }
        return std::nullopt;
    };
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
    auto number = sell->get<long long>();
    if (number < 0 || number >= SellCount) {
        return fail("the cell is outside 0..14");
    }
    return Data(static_cast<int>(number), name->get<std::string>());
}

void User::SetStore(engine::IPreferenceStore* store) {
    _store = store;
    _reported.clear();
}

void User::Report(const std::string& problem) {
    if (std::find(_reported.begin(), _reported.end(), problem) != _reported.end()) {
        return;
    }
    _reported.push_back(problem);
    engine::Log::Error("Profile: " + problem);
}

int User::ReadInt(std::string_view key, int defaultValue) {
    if (_store == nullptr) {
        Report("no preference store is bound; progress reads as a fresh profile");
        return defaultValue;
    }
    return _store->GetInt(key, defaultValue);
}

float User::ReadFloat(std::string_view key, float defaultValue) {
    if (_store == nullptr) {
        Report("no preference store is bound; progress reads as a fresh profile");
        return defaultValue;
    }
    float value = _store->GetFloat(key, defaultValue);
    if (!std::isfinite(value)) {
        Report("\"" + std::string(key) + "\" holds a value that is not a number; reading " +
               std::to_string(defaultValue) + " instead");
        return defaultValue;
    }
    return value;
}

std::string User::ReadString(std::string_view key) {
    if (_store == nullptr) {
        Report("no preference store is bound; progress reads as a fresh profile");
        return {};
    }
    return _store->GetString(key, {});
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

float User::Balance() {
    return ReadFloat("Balance", 3.0f);
}
void User::SetBalance(float value) {
    WriteFloat("Balance", value);
    OnBalanceUpdated.Invoke();
}
int User::LooseCounter() {
    return ReadInt("LooseCounter", 0);
}
void User::SetLooseCounter(int value) {
    WriteInt("LooseCounter", value);
}
int User::AnalyticsLooseCounter() {
    return ReadInt("AnalyticsLooseCounter", 0);
}
void User::SetAnalyticsLooseCounter(int value) {
    WriteInt("AnalyticsLooseCounter", value);
}
float User::RangeCost() {
    return ReadFloat("RangeCost", 1.0f);
}
void User::SetRangeCost(float value) {
    WriteFloat("RangeCost", value);
}
float User::MeleeCost() {
    return ReadFloat("MeleeCost", 1.0f);
}
void User::SetMeleeCost(float value) {
    WriteFloat("MeleeCost", value);
}
bool User::IsSoundOn() {
    return ReadInt("Sound", 1) == 1;
}
void User::SetIsSoundOn(bool value) {
    WriteInt("Sound", value ? 1 : 0);
}
bool User::IsVibrationOn() {
    return ReadInt("Vibro", 1) == 1;
}
void User::SetIsVibrationOn(bool value) {
    WriteInt("Vibro", value ? 1 : 0);
}
bool User::IsFirstSetup() {
    return ReadInt("First", 0) == 1;
}
void User::SetIsFirstSetup(bool value) {
    WriteInt("First", value ? 1 : 0);
}
int User::TutorStage() {
    return ReadInt("Tutor", 0);
}
void User::SetTutorStage(int value) {
    WriteInt("Tutor", value);
}
bool User::BayraktarShown() {
    return ReadInt("BayraktarShown", 0) == 1;
}
void User::SetBayraktarShown(bool value) {
    WriteInt("BayraktarShown", value ? 1 : 0);
}
bool User::RemoveTutorShow() {
    return ReadInt("RemoveTutorShow", 0) == 1;
}
void User::SetRemoveTutorShow(bool value) {
    WriteInt("RemoveTutorShow", value ? 1 : 0);
}
bool User::RandomizeLevels() {
    return ReadInt("RandomizeLevels", 0) == 1;
}
void User::SetRandomizeLevels(bool value) {
    WriteInt("RandomizeLevels", value ? 1 : 0);
}
bool User::ExpandGrid() {
    return ReadInt("Grid", 0) == 1;
}
void User::SetExpandGrid(bool value) {
    WriteInt("Grid", value ? 1 : 0);
}
int User::LvlCounter() {
    return ReadInt("LvlCounter", 1);
}
void User::SetLvlCounter(int value) {
    WriteInt("LvlCounter", value);
}
bool User::IsBayraktarUpgraded() {
    return ReadInt("is_bayktar_upgraded", 0) == 1;
}
void User::UpgradeBayraktar() {
    WriteInt("is_bayktar_upgraded", 1);
}

bool User::IsOverrideComplete(int levelIndex) {
    return ReadInt(Key("Override", levelIndex), 0) != 0;
}
void User::SetOverrideComplete(int levelIndex) {
    WriteInt(Key("Override", levelIndex), 1);
}
bool User::IsFreeUnitDrop(int levelIndex) {
    return ReadInt(Key("FreeUnit", levelIndex), 0) == 1;
}
void User::SetFreeUnitDrop(int levelIndex) {
    WriteInt(Key("FreeUnit", levelIndex), 1);
}
bool User::IsBonusShown(int levelIndex) {
    return ReadInt(Key("Bonus", levelIndex), 0) != 0;
}
void User::SetBonusStateSent(int levelIndex) {
    WriteInt(Key("Bonus", levelIndex), 1);
}

int User::GetLevel() {
    return ReadInt("Level", 0);
}
void User::SetLevel(int levelIndex) {
    WriteInt("Level", levelIndex);
}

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
    return ReadInt("Bayaktar_Upgrade_Matches_Counter_", 0);
}
void User::IncrementBayaktarUpgradeMatchesCount() {
    WriteInt("Bayaktar_Upgrade_Matches_Counter_", GetBayaktarUpgradeMatchesCount() + 1);
}
void User::ResetBayaktarUpgradeMatchesCount() {
    WriteInt("Bayaktar_Upgrade_Matches_Counter_", 0);
}

void User::Init() {
    _savedUnits = {};
    _openUnitsNames = {};
    _reported.clear();
}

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
    _openUnitsNames.push_back(kind.name);
    OnNewUnitOpened.Invoke(kind);
}

void User::TryAddCollection(const Unit& data) {
    if (std::find(_openUnitsNames.begin(), _openUnitsNames.end(), data.name) != _openUnitsNames.end()) {
        return;
    }
    _openUnitsNames.push_back(data.name);
    OnNewUnitOpened.Invoke(data);
    Save();
}

void User::Save() {
    int index = 0;
    for (const auto& [sell, name] : _savedUnits) {
        WriteString(Key("User", index++), Data(sell, name).ToJson());
    }
    WriteInt("Lenght", static_cast<int>(_savedUnits.size()));
    for (size_t i = 0; i < _openUnitsNames.size(); ++i) {
        WriteString(Key("UserSave", static_cast<int>(i)), _openUnitsNames[i]);
    }
    WriteInt("OpenLenght", static_cast<int>(_openUnitsNames.size()));
}

std::vector<std::string> User::ReadCollection(std::vector<std::string>& problems) {
    int count = ReadInt("OpenLenght", 0);
    if (count < 0 || count > MaxCollectionNames) {
        problems.push_back("\"OpenLenght\" " + std::to_string(count) + " is outside 0.." +
                           std::to_string(MaxCollectionNames));
        count = std::clamp(count, 0, MaxCollectionNames);
    }
    std::vector<std::string> names;
    int skipped = 0;
    for (int i = 0; i < count; ++i) {
        std::string name = ReadString(Key("UserSave", i));
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) {
            ++skipped;
            continue;
        }
        names.push_back(std::move(name));
    }
    if (skipped > 0) {
        problems.push_back("skipped " + std::to_string(skipped) + " empty or repeated collection names");
    }
    return names;
}

std::vector<std::string> User::GetCollectionUnitsNames() {
    std::vector<std::string> problems;
    _openUnitsNames = ReadCollection(problems);
    if (!problems.empty()) {
        Report(Summarise("the collection in the store is damaged: ", problems));
    }
    return _openUnitsNames;
}

std::map<int, std::string> User::Get() {
    std::vector<std::string> problems;
    _openUnitsNames = ReadCollection(problems);

    int count = ReadInt("Lenght", 0);
    if (count < 0 || count > MaxSavedEntries) {
        problems.push_back("\"Lenght\" " + std::to_string(count) + " is outside 0.." +
                           std::to_string(MaxSavedEntries));
        count = std::clamp(count, 0, MaxSavedEntries);
    }
    _savedUnits = {};
    for (int i = 0; i < count; ++i) {
        std::string key = Key("User", i);
        std::string fault;
        std::optional<Data> data = Data::FromJson(ReadString(key), &fault);
        if (!data) {
            problems.push_back(key + " skipped: " + fault);
            continue;
        }
        if (!_savedUnits.emplace(data->sell, data->name).second) {
            problems.push_back(key + " skipped: cell " + std::to_string(data->sell) + " already holds " +
                               _savedUnits[data->sell]);
        }
    }
    if (!problems.empty()) {
        Report(Summarise("the saved board in the store is damaged, the rest is kept: ", problems));
    }
    return _savedUnits;
}

void User::Remove(int sellNumber) {
    _savedUnits.erase(sellNumber);
}

void User::ChangeSell(int currentSellNumber, const Unit& unit, int newSellNumber) {
    _savedUnits.erase(currentSellNumber);
    // The unit now stands on the new cell whatever an older entry there said.
    _savedUnits.insert_or_assign(newSellNumber, unit.name);
    Save();
}

}  // namespace game

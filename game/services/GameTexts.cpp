/*
 * Reads one checked table per shipped language, chooses the one to show and serves its texts by
 * key. Load must come first, then Pick, then SetCurrent; from there the static Get and Format read
 * the chosen table from anywhere. Only a pointer to that table is shared, so the GameTexts that
 * holds it has to stay alive while texts are read. With no table set, a built-in empty one answers
 * and each key stands for its own text.
 */
#include "game/services/GameTexts.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/JsonReader.h"

namespace game {

const LanguageTexts* GameTexts::_current = nullptr;

GameTexts::~GameTexts() {
    // Addresses are compared, not codes: destroying a copy leaves the current table alone, because
    // the copy's tables lie elsewhere. An object whose tables were moved out has nothing left to
    // match.
    for (const LanguageTexts& language : _languages) {
        if (_current == &language) {
            _current = nullptr;
        }
    }
}

const std::vector<std::string>& GameTexts::LanguageCodes() {
    // Each code is also a file name, as in "pt-BR.json". Load keeps this order, which is what
    // makes the first table Pick falls back to the English one.
    static const std::vector<std::string> codes = {"en", "de", "fr", "es", "pt-BR", "it", "ru", "tr"};
    return codes;
}

const std::vector<std::string>& GameTexts::Keys() {
    // Adding or removing a key here means changing every language's file as well, since
    // ReadLanguage faults both unknown and missing keys.
    static const std::vector<std::string> keys = {
        "lobby.buyMelee",     "lobby.buyRange",    "lobby.free",        "lobby.fight",
        "lobby.mergeHint",    "tutorial.buyMelee", "tutorial.buyRange", "hud.level",
        "result.victory",     "result.defeat",     "result.timeUp",     "result.wheelHint",
        "result.claim",       "result.noThanks",   "reveal.title",      "reveal.damage",
        "reveal.health",      "reveal.ok",         "collection.open",   "collection.title",
        "collection.melee",   "collection.ranged", "collection.close",  "collection.locked",
        "freeUnit.title",     "freeUnit.claim",    "settings.title",    "settings.sound",
        "settings.vibration", "settings.language", "settings.textSize", "settings.reducedMotion",
        "settings.back",      "settings.on",       "settings.off",      "bonus.title",
        "bonus.claim",        "bonus.noThanks",    "bonus.tap",         "drone.tutorial",
        "drone.upgradeTitle", "drone.upgradeText", "drone.claim",       "drone.noThanks",
        "ads.banner",         "ads.consent",       "ads.accept",        "ads.decline",
        "ads.interstitial",   "ads.rewarded"};
    return keys;
}

std::string GameTexts::MatchLocale(std::string_view locale) {
    // "ll", "ll_CC", "ll-CC", each maybe followed by ".codeset" or "@modifier".
    const std::size_t end = locale.find_first_of(".@");
    // Without a codeset or modifier, end is npos and the whole locale is kept. "de_DE.UTF-8"
    // becomes "de_DE", and the loop below stops at the underscore with "de".
    locale = locale.substr(0, end);
    std::string language;
    std::size_t i = 0;
    // The casts matter: isalpha and tolower are undefined for negative char values, which bytes
    // outside ASCII can be.
    for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i) {
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    }
    // Turns away "C" with one letter and "POSIX" with five. "zz" passes here but matches no code
    // below.
    if (language.size() < 2 || language.size() > 3) {
        return {};
    }
    // Portuguese of every country reads the one Portuguese the game ships.
    if (language == "pt") {
        // Only letters are collected, so "pt" could never equal the code "pt-BR" in the loop
        // below.
        return "pt-BR";
    }
    for (const std::string& code : LanguageCodes()) {
        if (code == language) {
            return code;
        }
    }
    return {};
}

namespace {

LanguageTexts ReadLanguage(const std::filesystem::path& file, const std::string& code) {
    const std::string name = file.generic_string();
    nlohmann::json json;
    std::string error;
    if (!engine::ReadJsonFile(file, json, error)) {
        // A file that cannot be read or parsed is raised as the same fault type as a broken rule,
        // so Load needs a single handler.
        throw engine::JsonFault(name, "", error);
    }
    engine::JsonReader reader(name);
    const auto& root = reader.Object(json, "", {"comment", "language", "decimalSeparator", "texts"});
    LanguageTexts language;
    language.code = code;
    language.name = reader.String(root, "", "language");
    const std::string separator = reader.String(root, "", "decimalSeparator");
    // An empty or longer string fails both comparisons; separator[0] below counts on exactly one
    // character.
    if (separator != "." && separator != ",") {
        reader.Fail("decimalSeparator", "must be \".\" or \",\"");
    }
    language.decimalSeparator = separator[0];
    const auto& texts = reader.Object(reader.Field(root, "", "texts"), "texts");
    const auto& keys = GameTexts::Keys();
    // Unknown keys are looked for before missing ones, so a misspelt key is reported under the
    // name written in the file.
    for (auto item = texts.begin(); item != texts.end(); ++item) {
        const std::string at = engine::JsonJoin("texts", item.key());
        if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
            reader.Fail(at, "no screen shows this key");
        }
        language.texts[item.key()] = reader.String(item.value(), at);
    }
    for (const std::string& key : keys) {
        if (!language.texts.contains(key)) {
            reader.Fail(engine::JsonJoin("texts", key), "missing: every screen's text must be given");
        }
    }
    return language;
}

}  // namespace

// error must not be null, as it is written without a check; files may be. After a fault, files
// still lists the languages read before the failing one.
std::optional<GameTexts> GameTexts::Load(const std::filesystem::path& folder, std::string* error,
                                         std::vector<std::string>* files) {
    GameTexts texts;
    for (const std::string& code : LanguageCodes()) {
        const std::filesystem::path file = folder / (code + ".json");
        try {
            texts._languages.push_back(ReadLanguage(file, code));
        } catch (const engine::JsonFault& fault) {
            *error = (fault.file.empty() ? file.generic_string() : fault.file) + ": " + fault.path + ": " +
                     fault.rule;
            return std::nullopt;
        }
        if (files != nullptr) {
            files->push_back(file.generic_string());
        }
    }
    return texts;
}

const LanguageTexts* GameTexts::Find(std::string_view code) const {
    // The pointer goes into _languages and is good only while this object keeps its tables.
    for (const LanguageTexts& language : _languages) {
        if (language.code == code) {
            return &language;
        }
    }
    return nullptr;
}

const LanguageTexts& GameTexts::Pick(std::string_view forced, std::string_view picked,
                                     const std::vector<std::string>& systemLocales) const {
    // A forced code that is not shipped is no error; the choice just moves on to the player's
    // pick.
    if (const LanguageTexts* language = Find(forced)) {
        return *language;
    }
    if (const LanguageTexts* language = Find(picked)) {
        return *language;
    }
    for (const std::string& locale : systemLocales) {
        // A locale that fits nothing becomes an empty code, which no table has. For {"zz",
        // "pt_PT"} the first finds nothing and the second gives "pt-BR".
        if (const LanguageTexts* language = Find(MatchLocale(locale))) {
            return *language;
        }
    }
    // With no tables loaded, Current() still gives a valid reference.
    return _languages.empty() ? Current() : _languages.front();
}

const LanguageTexts& GameTexts::Current() {
    static const LanguageTexts none{"en", "English", '.', {}};
    return _current != nullptr ? *_current : none;
}

void GameTexts::SetCurrent(const LanguageTexts* texts) {
    _current = texts;
}

std::string GameTexts::Get(std::string_view key) {
    const LanguageTexts& texts = Current();
    auto it = texts.texts.find(key);
    // A table that lacks the key never passes the load; without one, the key says what is missing.
    return it != texts.texts.end() ? it->second : std::string(key);
}

std::string GameTexts::Format(std::string_view key, std::string_view value) {
    std::string text = Get(key);
    // Only the first "{0}" is replaced, and 3 is its length: "Level {0}" with "7" gives "Level 7".
    // A text without the mark comes back unchanged.
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

// The words are looked up at the moment of the call, so after SetCurrent it must be called again
// to get the new language.
engine::HouseAdTexts GameHouseAdTexts() {
    engine::HouseAdTexts texts;
    texts.banner = GameTexts::Get("ads.banner");
    texts.consentQuestion = GameTexts::Get("ads.consent");
    texts.accept = GameTexts::Get("ads.accept");
    texts.decline = GameTexts::Get("ads.decline");
    texts.interstitialTitle = GameTexts::Get("ads.interstitial");
    texts.rewardedTitle = GameTexts::Get("ads.rewarded");
    return texts;
}

}  // namespace game

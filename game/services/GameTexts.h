#pragma once
// The texts a player reads, in every language the game ships (assets/strings/<code>.json), and the one
// the scenes are built in.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/HouseAdView.h"

namespace game {

inline constexpr const char* GameTitle = "Merge Front";

// One language's table: every key a screen shows, with its text.
struct LanguageTexts {
    std::string code;  // "en", "pt-BR"
    std::string name;  // as the language names itself: "Deutsch"
    char decimalSeparator = '.';
    std::map<std::string, std::string, std::less<>> texts;
};

class GameTexts {
public:
    GameTexts() = default;
    // The current table never outlives its owner: a scene built later sets its own.
    ~GameTexts();
    GameTexts(const GameTexts&) = default;
    GameTexts(GameTexts&&) noexcept = default;
    GameTexts& operator=(const GameTexts&) = default;
    GameTexts& operator=(GameTexts&&) noexcept = default;

    // The languages the game ships, English first: it is the fallback and the reference table.
    static const std::vector<std::string>& LanguageCodes();
    // Every key some screen shows; a table must hold exactly these.
    static const std::vector<std::string>& Keys();
    // The shipped language a system locale asks for ("de_DE.UTF-8" -> "de", "pt_PT" -> "pt-BR"), or
    // empty when none fits ("C", "POSIX", "zz").
    static std::string MatchLocale(std::string_view locale);

    // Reads every language's file from the folder; the first fault stops the load as
    // "<file>: <json path>: <rule>" in *error. *files gets one line per file read.
    static std::optional<GameTexts> Load(const std::filesystem::path& folder, std::string* error,
                                         std::vector<std::string>* files = nullptr);

    const LanguageTexts* Find(std::string_view code) const;
    const std::vector<LanguageTexts>& Languages() const { return _languages; }

    // The language a run shows: a forced one (--language), else the player's pick, else the first of
    // the system's preferred locales the game ships, else English.
    const LanguageTexts& Pick(std::string_view forced, std::string_view picked,
                              const std::vector<std::string>& systemLocales) const;

    // The table the scene being built and its windows read from; English keys' own names when none.
    static const LanguageTexts& Current();
    static void SetCurrent(const LanguageTexts* texts);
    // The current language's text of a key (the key itself when it has none).
    static std::string Get(std::string_view key);
    // The text with "{0}" replaced by the value.
    static std::string Format(std::string_view key, std::string_view value);

private:
    std::vector<LanguageTexts> _languages;
    static const LanguageTexts* _current;
};

// The house ads' words in the current language.
engine::HouseAdTexts GameHouseAdTexts();

}  // namespace game

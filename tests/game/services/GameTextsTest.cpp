/*
 * Checks how the game's texts are loaded and how a language is chosen for the player. The
 * selection and content tests read the real strings folder, while the fault tests damage a
 * temporary copy of it and inspect the message Load gives back. Load yields a false value on
 * failure and fills the error string, so tests assert on the result before using it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/services/GameTexts.h"

namespace {

const std::filesystem::path Strings = std::filesystem::path(MF_ASSETS_DIR) / "strings";

TEST(GameTexts, ASystemLocaleFindsItsLanguageOrNone) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // Territory, encoding, modifier and letter case do not matter, and both "_" and "-" separate
    // the parts. Any Portuguese gives pt-BR. The language part has to match whole, so "german"
    // does not pass for "de"; no match gives an empty code, not English.
    for (const Case& c :
         {Case{"de_DE.UTF-8", "de"}, Case{"de", "de"}, Case{"fr_CA", "fr"}, Case{"es-MX", "es"},
          Case{"pt_BR", "pt-BR"}, Case{"pt_PT", "pt-BR"}, Case{"pt", "pt-BR"}, Case{"ru_RU.KOI8-R", "ru"},
          Case{"tr_TR@euro", "tr"}, Case{"IT_it", "it"}, Case{"en_GB.UTF-8", "en"}, Case{"C", ""},
          Case{"C.UTF-8", ""}, Case{"POSIX", ""}, Case{"", ""}, Case{"zz", ""}, Case{"zz_ZZ", ""},
          Case{"german", ""}}) {
        EXPECT_EQ(game::GameTexts::MatchLocale(c.locale), c.code) << c.locale;
    }
}

TEST(GameTexts, ARunsForcedLanguageBeatsThePlayersPickWhichBeatsTheSystems) {
    std::string error;
    auto texts = game::GameTexts::Load(Strings, &error);
    ASSERT_TRUE(texts) << error;
    struct Case {
        const char* forced;
        const char* picked;
        std::vector<std::string> system;
        const char* code;
    };
    // System locales are tried in order: "C" and "zz_ZZ" match nothing, so "ru_RU.UTF-8" decides.
    // An unknown pick such as "klingon" is passed over rather than refused, and English is the
    // last resort.
    for (const Case& c : {Case{"", "", {}, "en"}, Case{"", "", {"C", "zz_ZZ", "ru_RU.UTF-8"}, "ru"},
                          Case{"", "tr", {"ru_RU"}, "tr"}, Case{"de", "tr", {"ru_RU"}, "de"},
                          Case{"", "klingon", {"POSIX"}, "en"}}) {
        EXPECT_EQ(texts->Pick(c.forced, c.picked, c.system).code, c.code) << c.forced << "/" << c.picked;
    }
}

TEST(GameTexts, EveryLanguageHoldsEveryKeyAndEnglishKeepsTheGamesWords) {
    std::string error;
    auto texts = game::GameTexts::Load(Strings, &error);
    ASSERT_TRUE(texts) << error;
    ASSERT_EQ(texts->Languages().size(), game::GameTexts::LanguageCodes().size());
    const game::LanguageTexts& english = *texts->Find("en");
    EXPECT_EQ(english.texts.at("result.victory"), "VICTORY!");
    EXPECT_EQ(english.texts.at("result.defeat"), "DEFEATED!");
    EXPECT_EQ(english.texts.at("hud.level"), "LEVEL {0}");
    EXPECT_EQ(english.texts.at("ads.consent"), "May we show you ads picked for you?");
    for (const game::LanguageTexts& language : texts->Languages()) {
        EXPECT_EQ(language.texts.size(), game::GameTexts::Keys().size()) << language.code;
        // A translation without the placeholder would have no place for the value that the screen
        // fills in.
        EXPECT_NE(language.texts.at("hud.level").find("{0}"), std::string::npos) << language.code;
    }
    EXPECT_EQ(texts->Find("de")->decimalSeparator, ',');
}

class GameTextsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so that different fault tests do not share a
        // folder.
        folder =
            std::filesystem::temp_directory_path() /
            ("mf-strings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, because the plain copy below fails on
        // files that already exist.
        std::filesystem::remove_all(folder);
        std::filesystem::copy(Strings, folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Replaces the first `from` in the file with `to`.
    void Edit(const char* file, const std::string& from, const std::string& to) {
        std::ifstream in(folder / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::size_t at = text.find(from);
        // Without a match the file would stay intact and the test would prove nothing. The
        // assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of the statement, so the new text is on disk
        // before Load reads it.
        std::ofstream(folder / file) << text;
    }
    std::string LoadError() {
        std::string error;
        // An EXPECT, since a fatal assertion cannot be used in a function that returns a value.
        EXPECT_FALSE(game::GameTexts::Load(folder, &error));
        return error;
    }

    std::filesystem::path folder;
};

TEST_F(GameTextsFaults, AMissingKeyAnUnusedKeyOrAMissingFileNamesTheFileAndTheKey) {
    Edit("ru.json", "\"lobby.fight\"", "\"lobby.fihgt\"");
    const std::string error = LoadError();
    EXPECT_NE(error.find("ru.json: texts.lobby.fihgt: no screen shows this key"), std::string::npos) << error;

    // Undoes the first fault, which could otherwise be the one reported for the next.
    std::filesystem::copy_file(Strings / "ru.json", folder / "ru.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The whole entry goes, comma included, so the file stays valid JSON. The search text must
    // equal the shipped entry exactly; rewording that translation means changing it here too.
    Edit("tr.json", "\"lobby.fight\": \"SAVAŞ!\",", "");
    const std::string missing = LoadError();
    EXPECT_NE(missing.find("tr.json: texts.lobby.fight: missing"), std::string::npos) << missing;

    // The Turkish file still lacks its key at this point, so the missing file has to be named
    // despite a second fault.
    std::filesystem::remove(folder / "it.json");
    const std::string gone = LoadError();
    EXPECT_NE(gone.find("it.json"), std::string::npos) << gone;
}

}  // namespace

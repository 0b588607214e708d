// Every character of every language's texts is drawn by the faces the labels use (the title and body
// faces, each with the fallback face behind it), and the data check refuses one no face is baked with.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/LabelGlyphs.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/services/GameTexts.h"

namespace {

TEST(FontCoverage, EveryLanguagesCharactersHaveAGlyphInBothLabelFaces) {
    std::string error;
    auto texts = game::GameTexts::Load(std::string(MF_ASSETS_DIR) + "/strings", &error);
    ASSERT_TRUE(texts) << error;
    for (const std::string& path :
         {engine::GlRenderer::DefaultFontPath(), engine::GlRenderer::DefaultTitleFontPath()}) {
        auto bake = engine::GlFont::Bake(path, &error, engine::GlRenderer::FallbackFontPath());
        ASSERT_TRUE(bake) << error;
        for (const game::LanguageTexts& language : texts->Languages()) {
            for (const auto& [key, text] : language.texts) {
                for (unsigned codepoint : engine::DecodeUtf8(text)) {
                    EXPECT_TRUE(bake->Has(codepoint)) << path << " draws no U+" << std::hex << codepoint
                                                      << " of " << language.code << " " << key;
                }
            }
        }
        // The letters a Latin-only face lacks, which the fallback brings.
        for (unsigned codepoint : {0x0416u, 0x0130u, 0x0131u, 0x015Eu, 0x011Fu}) {
            EXPECT_TRUE(bake->Has(codepoint)) << path << " U+" << std::hex << codepoint;
        }
    }
}

TEST(FontCoverage, ATextOutsideTheBakedCharactersNamesItsFirstSuchCharacter) {
    struct Case {
        const char* text;
        const char* undrawable;
    };
    for (const Case& c :
         {Case{"VICTORY!", ""}, Case{"ПОБЕДА!", ""}, Case{"BİRİMİ ŞĞ ığ", ""}, Case{"COMBAT\u00a0!", ""},
          Case{"勝利", "U+52DD"}, Case{"ok \xF0\x9F\x98\x80", "U+1F600"}, Case{"bad \xC3", "U+FFFD"}}) {
        EXPECT_EQ(engine::FirstUndrawable(c.text), c.undrawable) << c.text;
    }
}

}  // namespace

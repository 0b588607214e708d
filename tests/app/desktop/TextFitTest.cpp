// Every label of every window, in every language and text size, fits its box with the real faces at both
// window shapes: wrapped at whole words, shrunk no further than the fitting rule allows. And on the lobby's
// screen no text runs into another text or a button it is not part of.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/profile/User.h"
#include "game/scene/MainScene.h"
#include "game/services/GameTexts.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

struct Shape {
    const char* name;
    glm::ivec2 size;
};

class TextFit : public test_desktop::DesktopSceneFixture, public testing::WithParamInterface<Shape> {
protected:
    TextFit() { windowSize = GetParam().size; }

    // A fault for the label with that text, or none when it fits.
    std::string Overflow(const engine::Label& label, const std::string& text) {
        const engine::GlFont* font = renderer->FontFor(label.Font());
        const engine::UIRect rect = label.GetRectTransform().Rect();
        const float iconRoom = label.Icon().empty() ? 0.0f : label.FontSize() * 1.25f;
        const engine::GlFont::TextFit fit = font->Fit(
            text, label.FontSize(), std::max(rect.width - iconRoom, label.FontSize() * 0.5f), rect.height);
        if (fit.fits) {
            return {};
        }
        return label.GetGameObject().Name() + " \"" + text + "\" in " + std::to_string(rect.width) + "x" +
               std::to_string(rect.height);
    }

    // Where the label's glyphs are drawn, in canvas units: its lines at the size they fit at, placed in
    // the box by the label's alignment as the renderer places them (the icon counted with the first line).
    engine::UIRect Ink(const engine::Label& label) {
        const engine::GlFont* font = renderer->FontFor(label.Font());
        const engine::UIRect box = label.GetRectTransform().CanvasRect();
        const engine::UIRect unscaled = label.GetRectTransform().Rect();
        const float size = label.FontSize() * (unscaled.width > 0.0f ? box.width / unscaled.width : 1.0f);
        const float iconRoom = label.Icon().empty() ? 0.0f : size * 1.25f;
        const engine::GlFont::TextFit fit =
            font->Fit(label.Text(), size, std::max(box.width - iconRoom, size * 0.5f), box.height);
        const float lineHeight = font->LineHeight(fit.size);
        const float block = lineHeight * static_cast<float>(fit.lines.size());
        const int align = static_cast<int>(label.TextAlignment());
        const int column = align % 3;  // left, centre, right
        const int row = align / 3;     // top, middle, bottom
        float top = row == 0   ? box.y + box.height
                    : row == 1 ? box.y + (box.height + block) * 0.5f
                               : box.y + block;
        glm::vec2 low(1e9f);
        glm::vec2 high(-1e9f);
        for (std::size_t i = 0; i < fit.lines.size(); ++i) {
            const float width = font->Measure(fit.lines[i], fit.size) + (i == 0 ? iconRoom : 0.0f);
            const float x = column == 0   ? box.x
                            : column == 1 ? box.x + (box.width - width) * 0.5f
                                          : box.x + box.width - width;
            const float baseline = top - font->Ascent(fit.size);
            const engine::GlFont::InkSpan ink = font->Ink(fit.lines[i], fit.size);
            low = glm::min(low, glm::vec2(x, baseline + ink.below));
            high = glm::max(high, glm::vec2(x + width, baseline + ink.above));
            top -= lineHeight;
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
};

bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
    constexpr float Touch = 0.5f;  // canvas units two edges may share
    return a.x + a.width > b.x + Touch && b.x + b.width > a.x + Touch && a.y + a.height > b.y + Touch &&
           b.y + b.height > a.y + Touch;
}

bool IsWithin(const engine::GameObject& inner, const engine::GameObject& outer) {
    for (const engine::Transform* at = &inner.GetTransform(); at != nullptr; at = at->Parent()) {
        if (&at->GetGameObject() == &outer) {
            return true;
        }
    }
    return false;
}

TEST_P(TextFit, EveryLabelInEveryLanguageAndTextSizeFitsItsBox) {
    for (int percent : {100, 125, 150}) {
        game::User::SetTextSize(percent);
        for (const std::string& code : game::GameTexts::LanguageCodes()) {
            layout->forcedLanguage = code;
            engine->GetSceneManager().LoadScene(game::MainScene::Name);
            runner->RunFrames(2);
            ASSERT_EQ(game::GameTexts::Current().code, code);
            // Every window open at once, game time stopped: each label gets the box it has when shown.
            FreezeGameTime();
            for (engine::RectTransform* rect :
                 engine->GetScene().FindObjectsOfType<engine::RectTransform>(true)) {
                rect->GetGameObject().SetActive(true);
            }
            runner->RunFrames(1);
            int checked = 0;
            for (engine::Label* label : engine->GetScene().FindObjectsOfType<engine::Label>(true)) {
                std::vector<std::string> texts = {label->Text()};
                // The result window's heading is written when it opens: both outcomes must fit.
                if (label->GetGameObject().Name() == "Header") {
                    texts = {game::GameTexts::Get("result.victory"), game::GameTexts::Get("result.defeat")};
                }
                for (const std::string& text : texts) {
                    if (text.empty()) {
                        continue;
                    }
                    ++checked;
                    EXPECT_EQ(Overflow(*label, text), "")
                        << code << " at " << GetParam().name << ", " << percent << "%";
                }
            }
            EXPECT_GT(checked, 30) << code;
        }
    }
}

TEST_P(TextFit, TheLobbysTextsKeepClearOfEachOtherAndOfOtherButtonsInEveryLanguageAndTextSize) {
    // A new player's first lobby, and a returning one's with a long balance and the drone shown.
    for (const bool returning : {false, true}) {
        if (returning) {
            game::User::SetTutorStage(-1);
            game::User::SetLevel(23);
            game::User::SetLvlCounter(124);
            game::User::SetFreeUnitDrop(23);
            game::User::SetBayraktarShown(true);
        }
        for (int percent : {100, 125, 150}) {
            game::User::SetTextSize(percent);
            for (const std::string& code : game::GameTexts::LanguageCodes()) {
                layout->forcedLanguage = code;
                engine->GetSceneManager().LoadScene(game::MainScene::Name);
                runner->RunFrames(4);
                struct Shown {
                    const engine::Label* label;
                    engine::UIRect ink;
                };
                std::vector<Shown> texts;
                for (engine::Label* label : engine->GetScene().FindObjectsOfType<engine::Label>()) {
                    if (label->IsActiveAndEnabled() && !label->Text().empty() &&
                        label->DrawColor().a > 0.0f) {
                        texts.push_back({label, Ink(*label)});
                    }
                }
                const std::vector<engine::Button*> buttons =
                    engine->GetScene().FindObjectsOfType<engine::Button>();
                const std::string where = code + " at " + GetParam().name + ", " + std::to_string(percent) +
                                          "%" + (returning ? ", returning player" : ", new player");
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    const engine::GameObject& object = texts[i].label->GetGameObject();
                    for (std::size_t j = i + 1; j < texts.size(); ++j) {
                        EXPECT_FALSE(Overlap(texts[i].ink, texts[j].ink))
                            << "\"" << texts[i].label->Text() << "\" runs into \"" << texts[j].label->Text()
                            << "\", " << where;
                    }
                    for (const engine::Button* button : buttons) {
                        if (!button->GetGameObject().ActiveInHierarchy() ||
                            IsWithin(object, button->GetGameObject())) {
                            continue;
                        }
                        EXPECT_FALSE(Overlap(texts[i].ink, button->GetRectTransform().CanvasRect()))
                            << "\"" << texts[i].label->Text() << "\" runs into the button "
                            << button->GetGameObject().Name() << ", " << where;
                    }
                }
                EXPECT_GT(texts.size(), 3u) << where;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextFit,
                         testing::Values(Shape{"Portrait", {540, 960}}, Shape{"Landscape", {960, 540}}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

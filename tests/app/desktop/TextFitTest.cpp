// Every label of every window, in every language and text size, fits its box with the real faces at both
// window shapes: wrapped at whole words, shrunk no further than the fitting rule allows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
};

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

INSTANTIATE_TEST_SUITE_P(Shapes, TextFit,
                         testing::Values(Shape{"Portrait", {540, 960}}, Shape{"Landscape", {960, 540}}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

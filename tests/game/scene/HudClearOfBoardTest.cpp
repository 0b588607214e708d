#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/CollectionScene.h"
#include "game/scene/ExtrasScene.h"
#include "game/scene/MainSceneUi.h"
#include "game/ui/CoinFlyer.h"
#include "game/ui/IdleHintBand.h"
#include "game/units/Sell.h"
#include "tests/game/scene/MainSceneFixture.h"

namespace scene_test {
namespace {

using engine::UIRect;
using game::User;

struct Shape {
    glm::ivec2 screen;
};

// The seven window shapes a player meets: phones both ways up, a large phone both ways, a tablet both
// ways and a square window.
const Shape Shapes[] = {{{540, 960}},  {{960, 540}},  {{1080, 1920}}, {{1920, 1080}},
                        {{768, 1024}}, {{1024, 768}}, {{800, 800}}};

bool Overlap(const UIRect& a, const UIRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const UIRect& r) {
    std::ostringstream out;
    out << "x " << r.x << ".." << r.x + r.width << ", y " << r.y << ".." << r.y + r.height;
    return out.str();
}

class HudClearOfBoardTest : public MainSceneFixture {
protected:
    UIRect Project(const std::vector<glm::vec3>& points) {
        glm::vec2 low(1e9f);
        glm::vec2 high(-1e9f);
        for (const glm::vec3& point : points) {
            const glm::vec2 screen = Screen(point);
            low = glm::min(low, screen);
            high = glm::max(high, screen);
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    // What the board shows on screen: every unit's parts, its ring, badge and bar, and every cell.
    std::vector<std::pair<std::string, UIRect>> BoardRects() {
        std::vector<std::pair<std::string, UIRect>> rects;
        auto under = [&](engine::GameObject& root, const std::string& what) {
            for (const engine::SpriteRenderer* sprite :
                 root.GetComponentsInChildren<engine::SpriteRenderer>()) {
                if (!sprite->IsVisible() || sprite->GetSprite() == nullptr) {
                    continue;
                }
                const glm::vec4 r = sprite->LocalRect();
                const glm::mat4 m = sprite->LocalToWorld();
                std::vector<glm::vec3> corners;
                for (glm::vec2 c :
                     {glm::vec2(r.x, r.y), glm::vec2(r.z, r.y), glm::vec2(r.z, r.w), glm::vec2(r.x, r.w)}) {
                    corners.emplace_back(m * glm::vec4(c, 0.0f, 1.0f));
                }
                rects.emplace_back(what + " " + sprite->GetGameObject().Name(), Project(corners));
            }
            for (const engine::MeshRenderer* mesh : root.GetComponentsInChildren<engine::MeshRenderer>()) {
                if (!mesh->IsVisible() || mesh->GetMesh() == nullptr) {
                    continue;
                }
                const engine::Bounds b = mesh->GetMesh()->LocalBounds();
                const glm::mat4 m = mesh->LocalToWorld();
                std::vector<glm::vec3> corners;
                for (int i = 0; i < 8; ++i) {
                    corners.emplace_back(m * glm::vec4((i & 1) ? b.max.x : b.min.x,
                                                       (i & 2) ? b.max.y : b.min.y,
                                                       (i & 4) ? b.max.z : b.min.z, 1.0f));
                }
                rects.emplace_back(what + " " + mesh->GetGameObject().Name(), Project(corners));
            }
        };
        for (game::GridController* grid : {&PlayerGrid(), &EnemyGrid()}) {
            for (game::Sell* sell : grid->Sells()) {
                if (sell->number >= 0 && sell->GetGameObject().ActiveInHierarchy()) {
                    under(sell->GetGameObject(), "cell " + std::to_string(sell->number));
                }
            }
        }
        for (const auto* side : {&Battle().GetAlly(), &Battle().GetEnemies()}) {
            for (const auto& unit : *side) {
                if (unit && unit->GetGameObject().ActiveInHierarchy()) {
                    under(unit->GetGameObject(), unit->IsEnemy ? "enemy" : "ally");
                }
            }
        }
        return rects;
    }

    // The HUD's controls as drawn: every shown control on the lobby's and the HUD's canvases.
    std::vector<std::pair<std::string, UIRect>> HudRects(bool battle) {
        std::vector<std::pair<std::string, UIRect>> rects;
        std::vector<const char*> names{"UIBalance", "UILevel", "UILevelControl"};
        if (battle) {
            names.push_back("UIBattleBarHp");
        } else {
            names.insert(names.end(), {game::MainSceneUi::BuyMeleeButton, game::MainSceneUi::BuyRangeButton,
                                       game::MainSceneUi::StartButton});
        }
        for (const char* name : names) {
            engine::GameObject* object = engine.GetScene().Find(name);
            EXPECT_NE(object, nullptr) << name;
            if (object != nullptr && object->ActiveInHierarchy()) {
                rects.emplace_back(name, object->GetComponent<engine::RectTransform>()->ScreenRect());
            }
        }
        // The top bar's buttons, where the scene has them.
        for (const char* name :
             {game::CollectionScene::CollectionButtonName, game::ExtrasScene::SettingsButtonName}) {
            if (engine::GameObject* object = engine.GetScene().Find(name);
                object != nullptr && object->ActiveInHierarchy()) {
                rects.emplace_back(name, object->GetComponent<engine::RectTransform>()->ScreenRect());
            }
        }
        // The top bar counts where its plate shows.
        engine::GameObject* bar = engine.GetScene().Find("TopBar");
        if (bar->GetComponent<engine::Image>()->IsActiveAndEnabled()) {
            rects.emplace_back("TopBar", bar->GetComponent<engine::RectTransform>()->ScreenRect());
        }
        return rects;
    }

    void ExpectClear(const char* phase, glm::ivec2 screen, bool battle) {
        const auto board = BoardRects();
        ASSERT_GT(board.size(), 20u);
        for (const auto& [control, rect] : HudRects(battle)) {
            for (const auto& [thing, at] : board) {
                EXPECT_FALSE(Overlap(rect, at))
                    << screen.x << "x" << screen.y << " " << phase << ": " << control << " ("
                    << Describe(rect) << ") covers " << thing << " (" << Describe(at) << ")";
            }
        }
    }
};

// No HUD control lies on a unit, its badge or bar, or a cell, in the lobby and in the battle, whatever
// the window's shape; and the controls are as large in points on a turned screen as upright.
TEST_F(HudClearOfBoardTest, EveryWindowShapeKeepsTheHudOffTheBoard) {
    std::map<int, float> startHeight;
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(std::to_string(shape.screen.x) + "x" + std::to_string(shape.screen.y));
        store.DeleteAll();
        User::SetTutorStage(-1);
        // Fourteen of the fifteen cells taken, so the buy buttons still show.
        store.SetInt("First", 1);
        store.SetInt("Lenght", 14);
        for (int i = 0; i < 14; ++i) {
            store.SetString("User" + std::to_string(i),
                            R"({"sell":)" + std::to_string(i) + R"(,"name":"TITAN"})");
        }
        platform.SetScreenSize(shape.screen);
        engine.SetScreenSize(shape.screen);
        LoadMain();
        RunFrames(3);
        ExpectClear("lobby", shape.screen, false);
        // The same device turned: the fight button keeps its height in pixels.
        const UIRect start = engine.GetScene()
                                 .Find(game::MainSceneUi::StartButton)
                                 ->GetComponent<engine::RectTransform>()
                                 ->ScreenRect();
        const int shortSide =
            std::min(shape.screen.x, shape.screen.y) * 10000 + std::max(shape.screen.x, shape.screen.y);
        if (auto seen = startHeight.find(shortSide); seen != startHeight.end()) {
            EXPECT_NEAR(start.height, seen->second, 0.5f)
                << "the fight button changed size when the screen turned";
        }
        startHeight[shortSide] = start.height;

        Battle().StartBattle();
        engine.GetScene().Find("UIBattleBarHp")->SetActive(true);
        RunFrames(70);  // the camera's move to the battle framing
        ExpectClear("battle", shape.screen, true);
    }
}

// WCAG's relative luminance and contrast ratio of two opaque colours.
float Luminance(glm::vec3 c) {
    auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Every text of the lobby and the HUD reads at 4.5:1 or better against what is behind it, whatever the
// field shows there: a rim of its own, or else the plate it sits on, over white snow and dark ground.
TEST_F(HudClearOfBoardTest, HudTextKeepsItsContrastOnAnyGround) {
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(960, 540)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        platform.SetScreenSize(screen);
        engine.SetScreenSize(screen);
        LoadMain();
        RunFrames(3);
        int checked = 0;
        for (const char* canvasName : {"Canvas", "HudCanvas"}) {
            engine::GameObject* canvas = engine.GetScene().Find(canvasName);
            ASSERT_NE(canvas, nullptr) << canvasName;
            for (const engine::Label* label : canvas->GetComponentsInChildren<engine::Label>()) {
                if (!label->IsActiveAndEnabled() || label->Text().empty()) {
                    continue;
                }
                ++checked;
                const glm::vec3 text(label->Color());
                if (label->OutlineWidth() > 0.0f) {
                    EXPECT_GE(Contrast(text, glm::vec3(label->OutlineColor())), 4.5f)
                        << label->GetGameObject().Name() << " \"" << label->Text() << "\": its rim";
                    continue;
                }
                const engine::Image* plate = nullptr;
                for (const engine::Transform* at = label->GetTransform().Parent();
                     at != nullptr && plate == nullptr; at = at->Parent()) {
                    const engine::Image* image = at->GetGameObject().GetComponent<engine::Image>();
                    if (image != nullptr && image->IsActiveAndEnabled()) {
                        plate = image;
                    }
                }
                ASSERT_NE(plate, nullptr) << label->Text() << " has neither a rim nor a plate";
                const glm::vec4 p = plate->Color();
                for (glm::vec3 ground : {glm::vec3(1.0f), glm::vec3(0.0f)}) {
                    EXPECT_GE(Contrast(text, glm::vec3(p) * p.a + ground * (1.0f - p.a)), 4.5f)
                        << label->GetGameObject().Name() << " \"" << label->Text() << "\" on its plate";
                }
            }
        }
        EXPECT_GT(checked, 5);
    }
}

// Coins coming in fly to the balance as a "+N" while the balance label changes at once; spending flies
// nothing, and the flight draws nothing from the game's seeded stream.
TEST_F(HudClearOfBoardTest, CoinsComingInFlyToTheBalanceAsALook) {
    LoadMain();
    auto* flyer = Find<game::CoinFlyer>();
    ASSERT_NE(flyer, nullptr);
    User::SetBalance(100.0f);
    RunFrames(90);
    ASSERT_EQ(flyer->Flying(), 0);
    engine::Random before = engine.GetRandom();
    User::SetBalance(80.0f);  // spent
    RunFrames(30);
    EXPECT_EQ(flyer->Flying(), 0);
    User::SetBalance(92.0f);
    User::SetBalance(95.0f);
    RunFrames(1);
    const engine::Label* balance = engine.GetScene().Find("BalanceLabel")->GetComponent<engine::Label>();
    EXPECT_EQ(balance->Text(), "95");
    RunFrames(25);
    ASSERT_EQ(flyer->Flying(), 1);
    const engine::Label* plus = engine.GetScene().Find("CoinFlyer")->GetComponent<engine::Label>();
    EXPECT_EQ(plus->Text(), "+15");
    RunFrames(60);
    EXPECT_EQ(flyer->Flying(), 0);
    EXPECT_EQ(engine.GetRandom().Next(), before.Next()) << "the flight drew from the game's random stream";
}

// Reduced motion: coins coming in change the balance at once and fly nothing; no punch or shake runs.
TEST_F(HudClearOfBoardTest, ReducedMotionFliesNoCoinsAndRunsNoPunch) {
    User::SetReducedMotion(true);
    LoadMain();
    auto* flyer = Find<game::CoinFlyer>();
    ASSERT_NE(flyer, nullptr);
    EXPECT_TRUE(engine::TweenManager::Of(engine).ReducedMotion());
    User::SetBalance(100.0f);
    RunFrames(90);
    User::SetBalance(150.0f);
    RunFrames(25);
    EXPECT_EQ(engine.GetScene().Find("BalanceLabel")->GetComponent<engine::Label>()->Text(), "150");
    EXPECT_EQ(flyer->Flying(), 0);
}

// The idle hint's band stands in the gap between the armies: clear of every player unit and cell.
TEST_F(HudClearOfBoardTest, TheIdleHintsBandLeavesTheTwinsInSight) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(std::to_string(shape.screen.x) + "x" + std::to_string(shape.screen.y));
        platform.SetScreenSize(shape.screen);
        engine.SetScreenSize(shape.screen);
        LoadMain();
        auto* hint = Find<game::IdleHintBand>();
        ASSERT_NE(hint, nullptr);
        engine::GameObject* band = &hint->GetGameObject();
        band->GetTransform().Parent()->GetGameObject().SetActive(true);
        RunFrames(2);
        const UIRect at = band->GetComponent<engine::RectTransform>()->ScreenRect();
        for (const auto& [thing, rect] : BoardRects()) {
            EXPECT_FALSE(Overlap(at, rect))
                << "the band (" << Describe(at) << ") covers " << thing << " (" << Describe(rect) << ")";
        }
    }
}

}  // namespace
}  // namespace scene_test

/*
 * Renders small scenes in a desktop window through the engine's GL renderer and checks the result,
 * both as pixels and as the counts the renderer keeps of its last frame. A test places its objects
 * with AddBox, AddUi or helpers of its own, then takes the picture with CaptureFrame; pixels and
 * LastFrameStats describe that frame, so the scene must be complete before it. World points become
 * pixels through Projected and the camera made in SetUp, canvas points through a small lambda in
 * the UI tests. Lit meshes are judged by a channel, since shading changes their colour, while the
 * sky is compared with Near.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/desktop/DesktopFixture.h"

namespace {

using test_desktop::DesktopFixture;

// Distinct from the sky and from each other.
constexpr glm::vec4 Red{0.9f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 Green{0.1f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec4 Blue{0.1f, 0.2f, 0.9f, 1.0f};

class GlRendererTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // code below would go on to use an engine that may not be there.
        if (IsSkipped()) {
            return;
        }
        engine::GameObject* eye = engine->GetScene().CreateGameObject("Camera");
        camera = eye->AddComponent<engine::Camera>();
        camera->SetMain(true);
        // Above the origin on the -z side, looking down at it at 45 degrees: larger z lies farther
        // from the camera and shows higher in the frame.
        const glm::vec3 at(0.0f, 12.0f, -12.0f);
        eye->GetTransform().SetPositionAndRotation(at, engine::LookRotation(glm::normalize(-at)));
    }

    // The mesh is centred on its object, so a box at height 1 stands on y = 0 with its top at y =
    // 2. A null material gives the plain look; the returned renderer lets a test swap the mesh or
    // scale the object.
    engine::MeshRenderer* AddBox(glm::vec3 position, glm::vec4 color,
                                 std::shared_ptr<const engine::Material> material = nullptr) {
        engine::GameObject* object = engine->GetScene().CreateGameObject("Box");
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(engine::RenderAssets::Of(*engine).BoxMesh({2.0f, 2.0f, 2.0f}));
        renderer->SetMaterial(std::move(material));
        renderer->SetColor(color);
        return renderer;
    }

    // Both anchors and the pivot sit at the lower left corner, so position is where the rect's own
    // lower left corner goes, y upwards, and size is its full size: (100, 1600) with (800, 100)
    // covers x 100 to 900 and y 1600 to 1700.
    engine::GameObject* AddUi(const char* name, engine::Transform* parent, glm::vec2 position,
                              glm::vec2 size) {
        engine::GameObject* object = engine->GetScene().CreateGameObject(name, parent);
        auto& rect = engine::RectTransform::Ensure(*object);
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }

    engine::Transform* AddCanvas() {
        engine::GameObject* root = engine->GetScene().CreateGameObject("Canvas");
        root->AddComponent<engine::Canvas>();
        return &root->GetTransform();
    }

    // Pixel of the frame (origin top-left) where a world point shows.
    static glm::ivec2 Projected(const engine::Camera& camera, glm::vec3 world, int height) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        // Screen y grows upwards and frame rows downwards, hence the flip: at a height of 960, y =
        // 0 becomes row 959.
        return {static_cast<int>(screen.x), height - 1 - static_cast<int>(screen.y)};
    }

    // Compares red, green and blue and leaves alpha out; all three must be within the tolerance,
    // where 0.02 is about 5 steps of 255.
    static bool Near(glm::u8vec4 pixel, glm::vec4 color, float tolerance) {
        return glm::all(
            glm::lessThan(glm::abs(glm::vec3(pixel) / 255.0f - glm::vec3(color)), glm::vec3(tolerance)));
    }
    // The channels are added as ints, so the sum of a bright pixel does not wrap around at 255.
    static float Brightness(glm::u8vec4 pixel) { return (pixel.r + pixel.g + pixel.b) / 3.0f; }

    // Writes the frame as a PNG to look at when MF_SCREENSHOT_DIR is set; no check depends on it.
    void SaveIfAsked(const engine::FrameImage& frame, const char* name) {
        if (const char* folder = std::getenv("MF_SCREENSHOT_DIR"); folder != nullptr) {
            frame.WritePng((std::filesystem::path(folder) / name).string());
        }
    }

    engine::Camera* camera = nullptr;
};

TEST_F(GlRendererTest, MeshesShowLitWhereTheCameraProjectsThem) {
    AddBox({-3.0f, 1.0f, 0.0f}, Red);
    AddBox({3.0f, 1.0f, 0.0f}, Green);
    const engine::FrameImage frame = CaptureFrame();
    SaveIfAsked(frame, "meshes.png");
    // The top face of each box faces the light, its front face less so: both in the box's hue.
    for (auto [at, color] :
         {std::pair{glm::vec3(-3.0f, 2.0f, 0.0f), Red}, std::pair{glm::vec3(3.0f, 2.0f, 0.0f), Green}}) {
        const glm::ivec2 top = Projected(*camera, at, frame.height);
        const glm::u8vec4 pixel = frame.Pixel(top.x, top.y);
        // Shading alters the brightness, so the check is on the leading channel: 0 for Red (0.9
        // over 0.1), 1 for Green (0.1 under 0.8).
        const int strongest = color.r > color.g ? 0 : 1;
        EXPECT_GT(pixel[strongest], 120) << "at " << top.x << "," << top.y;
        EXPECT_LT(pixel.b, 100);
    }
    // Between them: sky.
    const glm::ivec2 gap = Projected(*camera, {0.0f, 1.0f, 0.0f}, frame.height);
    // The boxes span x -4 to -2 and 2 to 4, which leaves x = 0 free.
    EXPECT_TRUE(Near(frame.Pixel(gap.x, gap.y), renderer->ClearColor(), 0.02f));
    // One instanced call per mesh and material: the two boxes share a call.
    EXPECT_EQ(renderer->LastFrameStats().meshInstances, 2);
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1);
}

TEST_F(GlRendererTest, SolidsOfEverySizeShareOneCallPerShapeAndKeepTheirOwnSize) {
    engine::RenderAssets& assets = engine::RenderAssets::Of(*engine);
    AddBox({-4.0f, 1.0f, 0.0f}, Red);
    // Reaches three units to each side of x = 0 and is half a unit high: the points at x = 2.7 and
    // 3.4 below lie just inside and just outside its end.
    AddBox({0.0f, 0.25f, 4.0f}, Green)->SetMesh(assets.BoxMesh({6.0f, 0.5f, 2.0f}));
    AddBox({4.0f, 1.0f, 0.0f}, Blue)->SetMesh(assets.SphereMesh(1.0f));
    AddBox({4.0f, 0.5f, -4.0f}, Blue)->SetMesh(assets.SphereMesh(0.5f));
    // Called a box, but its top leans over to +x: not a stretched unit box, so drawn as it is.
    engine::Mesh leaning = engine::Mesh::Box({2.0f, 2.0f, 2.0f});
    // Moves the upper vertices alone, so the top spans x 0.5 to 2.5 of the mesh, and -3.5 to -1.5
    // once placed at x = -4. The point at -2.2 is on it, while a plain box would end at -3.
    for (glm::vec3& position : leaning.positions) {
        position.x += position.y > 0.0f ? 1.5f : 0.0f;
    }
    AddBox({-4.0f, 1.0f, -5.0f}, Green)->SetMesh(assets.RegisterMesh(std::move(leaning)));
    const engine::FrameImage frame = CaptureFrame();
    SaveIfAsked(frame, "solids.png");
    // One call for the two boxes, one for the two spheres and one for the leaning mesh, whatever
    // their colours.
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3);
    // The clear colour as the expected one marks a point where nothing may be drawn; the loop
    // picks its check by that.
    const std::tuple<glm::vec3, glm::vec4, const char*> cases[] = {
        {{2.7f, 0.5f, 4.0f}, Green, "the wide box reaches past a unit box's half width"},
        {{3.4f, 0.5f, 4.0f}, renderer->ClearColor(), "and ends at its own"},
        {{4.0f, 1.9f, 0.0f}, Blue, "the large sphere's top"},
        {{4.0f, 1.9f, -4.0f}, renderer->ClearColor(), "the small sphere ends lower"},
        {{-2.2f, 2.0f, -5.0f}, Green, "the leaning box's top, beyond where a box would end"},
    };
    for (const auto& [at, color, what] : cases) {
        const glm::ivec2 pixel = Projected(*camera, at, frame.height);
        const glm::u8vec4 seen = frame.Pixel(pixel.x, pixel.y);
        if (color == renderer->ClearColor()) {
            EXPECT_TRUE(Near(seen, color, 0.02f)) << what;
        } else {
            const int strongest = color.r > 0.5f ? 0 : color.g > 0.5f ? 1 : 2;
            EXPECT_GT(seen[strongest], 90) << what;
            EXPECT_FALSE(Near(seen, renderer->ClearColor(), 0.05f)) << what;
        }
    }
}

TEST_F(GlRendererTest, RoundSolidsAFewPixelsAcrossDropHalfTheirSegments) {
    engine::RenderAssets& assets = engine::RenderAssets::Of(*engine);
    // A ring of 8 segments takes 16 triangles, but 8 at either pole, so 4 rings give 2 * 16 + 2 *
    // 8 = 48. Twice as many of both, 16 segments and 8 rings, give 6 * 32 + 2 * 16 = 224.
    const std::tuple<std::shared_ptr<const engine::Mesh>, float, int> cases[] = {
        {assets.SphereMesh(1.0f), 1.0f, 224},  // large on screen: every segment
        {assets.SphereMesh(1.0f), 0.08f, 48},  // a few pixels across: 8 segments, 4 rings
        {assets.CylinderMesh(0.5f, 1.0f), 0.1f, 32},
    };
    for (const auto& [mesh, scale, triangles] : cases) {
        engine::MeshRenderer* solid = AddBox({0.0f, 1.0f, 0.0f}, Blue);
        solid->SetMesh(mesh);
        solid->GetTransform().SetLocalScale(glm::vec3(scale));
        const engine::FrameImage frame = CaptureFrame();
        EXPECT_EQ(renderer->LastFrameStats().triangles, triangles) << mesh->name << " at " << scale;
        // Still there, small or not.
        const glm::ivec2 middle = Projected(*camera, {0.0f, 1.0f, 0.0f}, frame.height);
        EXPECT_GT(frame.Pixel(middle.x, middle.y).b, 120) << mesh->name << " at " << scale;
        // The triangle count covers the whole scene, so the solid is destroyed and a frame run
        // before the next one is added.
        engine->GetScene().Destroy(&solid->GetGameObject());
        runner->RunFrame();
    }
}

TEST_F(GlRendererTest, MeshesOutsideTheViewAreLeftOutAndThoseReachingIntoItDrawn) {
    AddBox({0.0f, 1.0f, 0.0f}, Red);
    AddBox({400.0f, 1.0f, 0.0f}, Green);  // far to the side
    AddBox({0.0f, 1.0f, -40.0f}, Green);  // behind the camera
    // Its centre well outside the view, a huge slab still reaches under the red box.
    engine::MeshRenderer* slab = AddBox({0.0f, -60.0f, 0.0f}, Blue);
    // The 2-unit box becomes 120 units on a side, from y = -120 up to y = 0, so its top is the
    // ground the red box stands on.
    slab->GetTransform().SetLocalScale({60.0f, 60.0f, 60.0f});
    const engine::FrameImage frame = CaptureFrame();
    // Instances count all four renderers, drawn or not; triangles count what is drawn, here the
    // red box and the slab at 12 each.
    EXPECT_EQ(renderer->LastFrameStats().meshInstances, 4);
    EXPECT_EQ(renderer->LastFrameStats().triangles, 24);
    const glm::ivec2 box = Projected(*camera, {0.0f, 2.0f, 0.0f}, frame.height);
    EXPECT_GT(frame.Pixel(box.x, box.y).r, 120);
    const glm::ivec2 ground = Projected(*camera, {5.0f, 0.0f, 5.0f}, frame.height);
    const glm::u8vec4 pixel = frame.Pixel(ground.x, ground.y);
    EXPECT_GT(pixel.b, pixel.r) << "at " << ground.x << "," << ground.y;
}

TEST_F(GlRendererTest, OutlinedMaterialDrawsASilhouetteAroundThePlainLook) {
    engine::Material outlined;
    outlined.name = "Outline";
    outlined.outlined = true;
    outlined.outlineColor = {1.0f, 1.0f, 0.0f, 1.0f};
    outlined.outlineWidth = 0.3f;
    AddBox({-3.0f, 1.0f, 0.0f}, Blue);
    AddBox({3.0f, 1.0f, 0.0f}, Blue, engine::RenderAssets::Of(*engine).RegisterMaterial(outlined));
    const engine::FrameImage frame = CaptureFrame();
    SaveIfAsked(frame, "outline.png");
    // A few pixels above the far top edge of each box.
    const glm::ivec2 plain = Projected(*camera, {-3.0f, 2.0f, 1.0f}, frame.height) - glm::ivec2(0, 4);
    // z = 1 is the edge away from the camera; rows grow downwards, so subtracting 4 moves up, past
    // the box and into the outline if there is one.
    const glm::ivec2 hinted = Projected(*camera, {3.0f, 2.0f, 1.0f}, frame.height) - glm::ivec2(0, 4);
    EXPECT_TRUE(Near(frame.Pixel(plain.x, plain.y), renderer->ClearColor(), 0.02f));
    EXPECT_TRUE(Near(frame.Pixel(hinted.x, hinted.y), {1.0f, 1.0f, 0.0f, 1.0f}, 0.05f));
    // The box itself keeps its plain lit look inside the line.
    const glm::ivec2 inside = Projected(*camera, {3.0f, 2.0f, 0.0f}, frame.height);
    EXPECT_GT(frame.Pixel(inside.x, inside.y).b, 150);
}

TEST_F(GlRendererTest, SpritesAndParticlesDrawInTheWorld) {
    engine::Sprite cell;
    cell.name = "activeSell";
    cell.size = {200.0f, 200.0f};
    engine::SpriteLayer fill;
    fill.shape = engine::SpriteLayer::Shape::RoundedRect;
    fill.cornerRadius = 0.2f;
    fill.color = Green;
    cell.recipe.push_back(fill);
    engine::GameObject* ground = engine->GetScene().CreateGameObject("Cell");
    // Turned 90 degrees about x, the sprite lies flat on the ground.
    ground->GetTransform().SetPositionAndRotation({-3.0f, 0.0f, 0.0f}, engine::Euler(90.0f, 0.0f, 0.0f));
    auto* sprite = ground->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::RenderAssets::Of(*engine).RegisterSprite(cell));

    engine::GameObject* sparks = engine->GetScene().CreateGameObject("Sparks");
    sparks->GetTransform().SetPosition({3.0f, 2.0f, 0.0f});
    auto* particles = sparks->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings settings;
    // No speed, one burst, no later emission and equal start and end colours: the sparks stay
    // where they start and keep one colour, whatever moment of their life the frame catches.
    settings.startSpeed = 0.0f;
    settings.startSize = 1.5f;
    settings.startColor = Red;
    settings.endColor = Red;
    settings.burstCount = 5;
    settings.rateOverTime = 0.0f;
    particles->SetSettings(settings);
    particles->Play();

    const engine::FrameImage frame = CaptureFrame();
    SaveIfAsked(frame, "sprites.png");
    const glm::ivec2 onCell = Projected(*camera, {-3.0f, 0.0f, 0.0f}, frame.height);
    EXPECT_TRUE(Near(frame.Pixel(onCell.x, onCell.y), Green, 0.05f));
    const glm::ivec2 onSpark = Projected(*camera, {3.0f, 2.0f, 0.0f}, frame.height);
    EXPECT_GT(frame.Pixel(onSpark.x, onSpark.y).r, 150);
}

TEST_F(GlRendererTest, SpritesOfOneOrderDrawAPictureAtATimeUnderTheOrdersAbove) {
    engine::RenderAssets& assets = engine::RenderAssets::Of(*engine);
    auto picture = [&assets](const char* name, glm::vec4 color) {
        engine::Sprite sprite;
        sprite.name = name;
        sprite.size = {64.0f, 64.0f};
        engine::SpriteLayer fill;
        fill.color = color;
        sprite.recipe.push_back(fill);
        return assets.RegisterSprite(sprite);
    };
    const auto green = picture("green", Green);
    const auto blue = picture("blue", Blue);
    const auto red = picture("red", Red);
    auto lay = [this](const std::shared_ptr<const engine::Sprite>& sprite, glm::vec3 at, int order) {
        engine::GameObject* object = engine->GetScene().CreateGameObject(sprite->name);
        object->GetTransform().SetPositionAndRotation(at, engine::Euler(90.0f, 0.0f, 0.0f));
        // Hides the fixture's renderer inside the lambda; the draw calls below are read from the
        // fixture's.
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetSortingOrder(order);
    };
    // Green and blue take turns along a row; a red one of a higher order lies over the first green.
    for (int i = 0; i < 4; ++i) {
        // Centres at x = -4, -1.5, 1 and 3.5: green at the first and third, blue at the second and
        // last.
        lay(i % 2 == 0 ? green : blue, {static_cast<float>(i) * 2.5f - 4.0f, 0.0f, 0.0f}, 0);
    }
    lay(red, {-4.0f, 0.0f, 0.0f}, 1);
    const engine::FrameImage frame = CaptureFrame();
    // Drawn in the order they were made, the row would change picture at each step and take four
    // calls by itself; grouped, it is one for green and one for blue, plus one for the red of the
    // order above.
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3);
    const glm::ivec2 covered = Projected(*camera, {-4.0f, 0.0f, 0.0f}, frame.height);
    EXPECT_TRUE(Near(frame.Pixel(covered.x, covered.y), Red, 0.05f));
    const glm::ivec2 lastBlue = Projected(*camera, {3.5f, 0.0f, 0.0f}, frame.height);
    EXPECT_TRUE(Near(frame.Pixel(lastBlue.x, lastBlue.y), Blue, 0.05f));
}

TEST_F(GlRendererTest, CanvasFillsLabelsButtonsAndClipping) {
    engine::Transform* canvas = AddCanvas();
    // Canvas units: 1080x1920 on a 540x960 window, so half in pixels.
    auto* bar = AddUi("Bar", canvas, {100.0f, 1600.0f}, {800.0f, 100.0f})->AddComponent<engine::Image>();
    bar->SetColor(Red);
    bar->SetImageType(engine::Image::Type::Filled);
    // A quarter of 800 units fills x 100 to 300, so x = 200 is red and x = 400 shows the sky.
    bar->SetFillAmount(0.25f);
    auto* wheel = AddUi("Wheel", canvas, {100.0f, 1000.0f}, {400.0f, 400.0f})->AddComponent<engine::Image>();
    wheel->SetColor(Blue);
    wheel->SetImageType(engine::Image::Type::Filled);
    // The centre is at (300, 1200); the three points checked below lie in three different
    // quadrants around it.
    wheel->SetFillMethod(engine::Image::FillMethod::Radial360);
    wheel->SetFillAmount(0.25f);
    auto* caption =
        AddUi("Caption", canvas, {100.0f, 700.0f}, {880.0f, 200.0f})->AddComponent<engine::Label>();
    caption->SetText("Level 12");
    caption->SetFontSize(120.0f);
    caption->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    engine::GameObject* buttonObject = AddUi("Start", canvas, {600.0f, 1000.0f}, {300.0f, 150.0f});
    auto* face = buttonObject->AddComponent<engine::Image>();
    face->SetColor(Green);
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->SetInteractable(false);

    engine::GameObject* view = AddUi("Scroll", canvas, {100.0f, 200.0f}, {400.0f, 300.0f});
    // Hung 600 units below the view's corner and 1200 tall, the content covers canvas y -400 to
    // 800 around the view's 200 to 500. The points checked at 150 and 550 are therefore on the
    // card, and clipping alone keeps them clear.
    engine::GameObject* content = AddUi("Content", &view->GetTransform(), {0.0f, -600.0f}, {400.0f, 1200.0f});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(&engine::RectTransform::Ensure(*content));
    scroll->SetViewport(&engine::RectTransform::Ensure(*view));
    AddUi("Card", &content->GetTransform(), {0.0f, 0.0f}, {400.0f, 1200.0f})
        ->AddComponent<engine::Image>()
        ->SetColor(Red);

    const engine::FrameImage frame = CaptureFrame();
    SaveIfAsked(frame, "canvas.png");
    // Halves canvas units to pixels and flips the rows: (200, 1650) reads column 100, row 960 - 1
    // - 825 = 134.
    auto at = [&](float x, float y) {
        return frame.Pixel(static_cast<int>(x * 0.5f), frame.height - 1 - static_cast<int>(y * 0.5f));
    };
    // A quarter of the bar, from the left.
    EXPECT_TRUE(Near(at(200.0f, 1650.0f), Red, 0.03f));
    EXPECT_TRUE(Near(at(400.0f, 1650.0f), renderer->ClearColor(), 0.03f));
    // A quarter of the wheel, clockwise from the top: the upper right quadrant only.
    EXPECT_TRUE(Near(at(400.0f, 1300.0f), Blue, 0.03f));
    EXPECT_TRUE(Near(at(200.0f, 1300.0f), renderer->ClearColor(), 0.03f));
    EXPECT_TRUE(Near(at(400.0f, 1100.0f), renderer->ClearColor(), 0.03f));
    // The disabled button is greyed, not its plain green.
    const glm::u8vec4 disabled = at(750.0f, 1075.0f);
    EXPECT_FALSE(Near(disabled, Green, 0.1f));
    // Plain green has a gap of about 178 between its red and green channels (26 against 204);
    // greying has to bring it below 60.
    EXPECT_LT(std::abs(disabled.r - disabled.g), 60);
    // Text: dark pixels inside the caption's rect, none above it.
    int dark = 0;
    // Two canvas units are one pixel, so this visits 440 by 100 pixels, of which more than 200
    // have to be dark.
    for (int y = 700; y < 900; y += 2) {
        for (int x = 100; x < 980; x += 2) {
            dark += Brightness(at(static_cast<float>(x), static_cast<float>(y))) < 60.0f ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 200);
    // The card is taller than the scroll view: nothing of it shows outside the viewport.
    EXPECT_TRUE(Near(at(300.0f, 350.0f), Red, 0.03f));
    EXPECT_TRUE(Near(at(300.0f, 150.0f), renderer->ClearColor(), 0.03f));
    EXPECT_TRUE(Near(at(300.0f, 550.0f), renderer->ClearColor(), 0.03f));
}

TEST_F(GlRendererTest, SlicedImagesKeepTheirBorderWhenStretched) {
    // A 100-pixel frame whose red rim is 10 pixels wide, with a 20-pixel border to keep.
    engine::Sprite frame;
    frame.name = "Frame";
    frame.size = {100.0f, 100.0f};
    frame.border = glm::vec4(20.0f);
    engine::SpriteLayer rim;
    rim.color = Red;
    rim.lineWidth = 0.1f;
    frame.recipe.push_back(rim);
    // Registered under its name, by which the images below ask for it.
    engine::RenderAssets::Of(*engine).RegisterSprite(frame);
    engine::Transform* canvas = AddCanvas();
    for (auto [name, type, y] : {std::tuple{"Sliced", engine::Image::Type::Sliced, 1200.0f},
                                 std::tuple{"Stretched", engine::Image::Type::Simple, 600.0f}}) {
        auto* image = AddUi(name, canvas, {100.0f, y}, {800.0f, 200.0f})->AddComponent<engine::Image>();
        image->SetSprite("Frame");
        image->SetImageType(type);
    }
    const engine::FrameImage frame_ = CaptureFrame();
    SaveIfAsked(frame_, "sliced.png");
    // Canvas units to pixels: half. 30 canvas units in from the left edge, at mid height.
    auto at = [&](float x, float y) {
        return frame_.Pixel(static_cast<int>(x * 0.5f), frame_.height - 1 - static_cast<int>(y * 0.5f));
    };
    // Sliced, the rim stays 10 units wide, so 5 units in is red and 30 is past it; stretched to
    // eight times the width it is 80 wide, and 30 is still inside.
    EXPECT_TRUE(Near(at(105.0f, 1300.0f), Red, 0.1f)) << "the rim is there";
    EXPECT_FALSE(Near(at(130.0f, 1300.0f), Red, 0.2f)) << "and stays 10 sprite pixels wide";
    EXPECT_TRUE(Near(at(130.0f, 700.0f), Red, 0.1f)) << "a plain image stretches it";
}

}  // namespace

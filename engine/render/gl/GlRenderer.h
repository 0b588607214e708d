#pragma once
// Draws the engine's scene and canvas with OpenGL 3.3 core in the Render phase: meshes, world sprites,
// trails and particles through the main camera, then every canvas on top. Needs a current context.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/IFrameSystem.h"
#include "engine/math/Math.h"
#include "engine/render/gl/FrameImage.h"
#include "engine/render/gl/GlFont.h"
#include "engine/render/gl/GlMeshPass.h"
#include "engine/render/gl/PaintedSprites.h"

namespace engine {

class Camera;
class Canvas;
class Engine;
class GlFont;
class GlProgramCache;
class GlQuadBatch;
class GlTextureCache;
class Graphic;
class InFrontOfCanvas;
class SpriteRenderer;

struct GlFrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshInstances = 0;
};

// The build's label faces baked before the renderer exists (on another thread while the window opens);
// a face missing here is read from its file as usual.
struct GlBakedFonts {
    std::optional<FontBake> body;
    std::optional<FontBake> title;
};

// The renderer's GL half, made ahead by GlRenderer::Prepare on whichever thread holds the context: the
// programs, the textures and the label faces.
struct GlPrepared {
    GlPrepared();
    ~GlPrepared();
    GlPrepared(GlPrepared&&) noexcept;
    GlPrepared& operator=(GlPrepared&&) noexcept;

    std::unique_ptr<GlMeshPass> meshes;
    std::unique_ptr<GlQuadBatch> quads;
    std::unique_ptr<GlTextureCache> textures;
    std::unique_ptr<GlFont> body;
    std::unique_ptr<GlFont> title;
    std::string fontError;  // why there is no body face
};

class GlRenderer final : private IFrameSystem {
public:
    // Makes the GL half with the context current on the calling thread, which need not be the one
    // drawing later; touches no engine. Each shader state a frame draws with is drawn once here (and
    // the picture cleared), so a driver that compiles shaders at their first draw does so here and not
    // in the first frame.
    static GlPrepared Prepare(GlBakedFonts baked, PaintedSprites sprites, GlProgramCache* programs,
                              const std::string& fontPath = DefaultFontPath());
    // Takes a prepared GL half; adds itself to the engine's Render phase.
    GlRenderer(Engine& engine, GlPrepared prepared);
    // The GL half comes later: `later` runs on this thread, and leaves the context current on it, the
    // first time the renderer needs its GL half (its first frame drawn at the latest).
    using PreparedLater = std::function<GlPrepared()>;
    GlRenderer(Engine& engine, PreparedLater later);
    // Waits for the GL half, if it is still to come.
    void Ready();
    // Adds itself to the engine's Render phase; the GL context must stay current while it lives.
    // `fontPath` is the labels' TrueType font; without it labels are not drawn (logged once).
    // Programs come from `programs`' binaries when it holds them, and are handed to it otherwise.
    GlRenderer(Engine& engine, const std::string& fontPath = DefaultFontPath(), GlBakedFonts baked = {},
               GlProgramCache* programs = nullptr);
    // The font name labels ask for to get the display face the build found.
    static constexpr const char* TitleFontName = "title";
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The font the build found for labels.
    static std::string DefaultFontPath();
    static std::string DefaultTitleFontPath();
    // The face every character the others lack is drawn from.
    static std::string FallbackFontPath();
    // Bakes the default and title faces; needs no GL context.
    static GlBakedFonts BakeDefaultFonts();
    // The face a label's font name draws with (the default one for an empty or unknown name).
    const GlFont* FontFor(const std::string& name);
    // A face labels find by name (Label::SetFont), read from the file the first time a label uses it;
    // a name without a readable font draws in the default one.
    void AddFont(const std::string& name, const std::string& path);

    // Sprites painted before the renderer existed (on another thread while the window opened): each is
    // uploaded at its first draw instead of painted then.
    void SetPaintedAhead(PaintedSprites sprites);

    // Draws one frame into the back buffer at the engine's screen size.
    void RenderFrame();

    // Off, frames are not drawn (a script fast-forwarding between the pictures it keeps); a requested
    // capture is drawn all the same.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    bool IsDrawing() const { return _drawing; }

    // The next frame drawn is also read back; TakeCapture hands it over once.
    void RequestCapture() { _captureRequested = true; }
    std::optional<FrameImage> TakeCapture();

    // Renders the meshes (placed in the model's own space, facing +z) from a three-quarter view into a
    // square texture that UI images and sprites then find under `name` (unit portraits).
    void RenderPortrait(const std::string& name, const std::vector<GlMeshInstance>& parts, int size = 256);
    bool HasPortrait(const std::string& name) const;
    // A portrait rendered the first time an image or a sprite shows `name`, from the parts the recipe
    // gives then; start-up draws none of them. A name that has its portrait already is left alone.
    using PortraitRecipe = std::function<std::vector<GlMeshInstance>()>;
    void AddPortraitRecipe(const std::string& name, PortraitRecipe recipe);
    std::size_t PendingPortraitCount() const { return _portraitRecipes.size(); }
    // The portrait called `name` read back, rows from the top, clear where no part covers it; drawn
    // from its recipe first if it waits for one. None without such a portrait.
    std::optional<FrameImage> ReadPortrait(const std::string& name);

    const GlFrameStats& LastFrameStats() const { return _stats; }
    glm::vec4 ClearColor() const { return _clearColor; }
    void SetClearColor(glm::vec4 color) { _clearColor = color; }
    GlLight& Light() { return _light; }
    bool HasFont() {
        Ready();
        return _font != nullptr;
    }

private:
    void Take(GlPrepared prepared);
    void Tick(FramePhase phase, Engine& engine) override;
    void DrawWorld(const Camera& camera, glm::ivec2 size);
    void DrawCanvas(const Canvas& canvas, glm::ivec2 size);
    void DrawInFront(const InFrontOfCanvas& front, const Camera& camera);
    void DrawImage(const Graphic& graphic, glm::vec4 color);
    void DrawLabel(const Graphic& graphic, glm::vec4 color, float scale);
    FrameImage ReadBackBuffer(glm::ivec2 size) const;
    GLuint TextureFor(const std::string& sprite);
    // Renders the portrait called `name` if a recipe waits for it; true when it did.
    bool RenderWantedPortrait(const std::string& name);

    Engine& _engine;
    glm::vec4 _clearColor{0.53f, 0.72f, 0.9f, 1.0f};
    GlLight _light;
    std::unique_ptr<GlMeshPass> _meshes;
    std::unique_ptr<GlQuadBatch> _quads;
    std::unique_ptr<GlTextureCache> _textures;
    std::unique_ptr<GlFont> _font;
    struct NamedFont {
        std::string path;
        std::unique_ptr<GlFont> font;
        bool tried = false;
    };
    std::map<std::string, NamedFont, std::less<>> _fonts;
    std::unordered_map<std::string, PortraitRecipe> _portraitRecipes;
    std::unordered_map<std::string, int> _portraitSizes;
    std::vector<GlMeshInstance> _instances;
    struct SpriteDraw {
        int order = 0;
        GLuint texture = 0;
        const SpriteRenderer* sprite = nullptr;
    };
    std::vector<SpriteDraw> _sprites;
    bool _drawing = true;
    int _framesDrawn = 0;
    // Whether the particles' dot has been drawn once (see DrawWorld).
    bool _dotDrawn = false;
    bool _captureRequested = false;
    std::optional<FrameImage> _capture;
    GlFrameStats _stats;
    bool _programsChecked = false;
    PreparedLater _later;
};

}  // namespace engine

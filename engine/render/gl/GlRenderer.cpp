/*
 * Draws the engine's frame: it clears the window's framebuffer, then walks the planned passes for
 * the world, the canvases and the objects in front of them. Meshes go through one mesh pass;
 * sprites, trails, particles, images and text go through one quad batch, so call order decides
 * what covers what. The GL objects come from Prepare, handed to the constructor or fetched by the
 * first Ready. Portraits are rendered off screen into named textures, from recipes that wait until
 * their picture is wanted. A requested capture is read back after the last pass and waits for
 * TakeCapture.
 */
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/InFrontOfCanvas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/GlFont.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FramePass.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

constexpr glm::vec4 FullUv{0.0f, 0.0f, 1.0f, 1.0f};

// Narrows `clip` (x, y, width, height) by a rect, rounding outward so that partly covered pixels
// stay. The work is done on edges: x 10.4 and width 20 give 10 and 31, and a clip from 0 to 25
// cuts that to a width of 15. Rects that miss each other give a size of 0, which hides the
// graphic, whereas no value means no clipping.
std::optional<glm::ivec4> Intersect(std::optional<glm::ivec4> clip, const UIRect& rect) {
    glm::ivec4 next(static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                    static_cast<int>(std::ceil(rect.x + rect.width)),
                    static_cast<int>(std::ceil(rect.y + rect.height)));
    if (clip.has_value()) {
        next = glm::ivec4(std::max(next.x, clip->x), std::max(next.y, clip->y),
                          std::min(next.z, clip->x + clip->z), std::min(next.w, clip->y + clip->w));
    }
    return glm::ivec4(next.x, next.y, std::max(next.z - next.x, 0), std::max(next.w - next.y, 0));
}

// Scroll views clip what lies in their content to their viewport.
std::optional<glm::ivec4> ClipFor(const Graphic& graphic) {
    std::optional<glm::ivec4> clip;
    const Transform* self = &graphic.GetTransform();
    // The climb goes on past the first match, so a graphic in nested scroll views is clipped to
    // the overlap of their viewports.
    for (const Transform* up = self->Parent(); up != nullptr; up = up->Parent()) {
        const ScrollRect* scroll = up->GetGameObject().GetComponent<ScrollRect>();
        if (scroll == nullptr || scroll->Content() == nullptr || scroll->Viewport() == nullptr) {
            continue;
        }
        // Being below a scroll view is not enough: the path up to it must pass through its
        // content, so a scroll bar or frame beside the content is drawn whole. The path starts at
        // the graphic itself, so a content object that draws is clipped too.
        for (const Transform* below = self; below != nullptr && below != up; below = below->Parent()) {
            if (below == &scroll->Content()->GetTransform()) {
                clip = Intersect(clip, scroll->Viewport()->ScreenRect());
                break;
            }
        }
    }
    return clip;
}

// A button's own image shows whether it can be pressed and whether it is held down.
glm::vec4 StateColor(const Graphic& graphic, glm::vec4 color) {
    // Looks at the graphic's own object alone, so a label on a child of the button keeps its
    // colour.
    const Selectable* control = graphic.GetGameObject().GetComponent<Selectable>();
    if (control == nullptr) {
        return color;
    }
    if (!control->IsInteractable()) {
        // Seven tenths of the way to grey, then darker and fainter: pure red (1, 0, 0, 1) has a
        // grey of 0.333 and comes out near (0.4, 0.175, 0.175, 0.85).
        const float grey = (color.r + color.g + color.b) / 3.0f;
        return {glm::mix(glm::vec3(color), glm::vec3(grey), 0.7f) * 0.75f, color.a * 0.85f};
    }
    if (control->IsPressed()) {
        return {glm::vec3(color) * 0.78f, color.a};
    }
    return color;
}

// The weight is per axis: (0.7, 0) gives a point seven tenths of the way along x and still at `a`
// in y.
glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) {
    return a + (b - a) * t;
}

// Nine pieces: the corners keep their size, the edges stretch along their edge, the middle both ways.
// `rect` and `border` are (left, bottom, right, top) in the drawing plane, `uvBorder` the same border
// as fractions of the picture; `place` lifts a plane point into the batch's space.
template <class Place>
void NineSlice(GlQuadBatch& quads, GLuint texture, glm::vec4 rect, glm::vec4 border, glm::vec4 uvBorder,
               glm::vec4 uv, glm::vec4 color, Place place) {
    const glm::vec2 size(rect.z - rect.x, rect.w - rect.y);
    // Borders wider than the rect shrink together so the corners still meet.
    const float fitX =
        border.x + border.z > size.x && border.x + border.z > 0.0f ? size.x / (border.x + border.z) : 1.0f;
    const float fitY =
        border.y + border.w > size.y && border.y + border.w > 0.0f ? size.y / (border.y + border.w) : 1.0f;
    // The fit shrinks the drawn corners, not the part of the picture they show. Borders of 30 and
    // 30 on a width of 40 get a fit of 0.667, so each is 20 wide and the middle column closes up.
    const float xs[4] = {rect.x, rect.x + border.x * fitX, rect.z - border.z * fitX, rect.z};
    const float ys[4] = {rect.y, rect.y + border.y * fitY, rect.w - border.w * fitY, rect.w};
    // Mixing between the two ends also suits a flipped picture: with u running from 1 to 0 and a
    // border fraction of 0.25, the first cut falls at 0.75.
    const float us[4] = {uv.x, glm::mix(uv.x, uv.z, uvBorder.x), glm::mix(uv.x, uv.z, 1.0f - uvBorder.z),
                         uv.z};
    const float vs[4] = {uv.y, glm::mix(uv.y, uv.w, uvBorder.y), glm::mix(uv.y, uv.w, 1.0f - uvBorder.w),
                         uv.w};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Pieces without extent are skipped, such as those of a zero border or of a middle
            // closed up by the fit, where rounding may even leave the size slightly negative.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            const glm::vec3 corners[4] = {place({xs[column], ys[row]}), place({xs[column + 1], ys[row]}),
                                          place({xs[column + 1], ys[row + 1]}),
                                          place({xs[column], ys[row + 1]})};
            quads.Quad(texture, corners, {us[column], vs[row], us[column + 1], vs[row + 1]}, color);
        }
    }
}

// Turns the border from pixels into fractions of the picture: 16 of 64 pixels is 0.25. A size
// below 1 counts as 1, which keeps the division defined for a picture without a size.
glm::vec4 UvBorder(const Sprite& sprite) {
    const glm::vec2 size = glm::max(sprite.size, glm::vec2(1.0f));
    return {sprite.border.x / size.x, sprite.border.y / size.y, sprite.border.z / size.x,
            sprite.border.w / size.y};
}

bool HasBorder(const Sprite& sprite) {
    return glm::any(glm::greaterThan(sprite.border, glm::vec4(0.0f)));
}

// One small triangle through each pass, in the states a frame draws with: flat and rounded meshes, then
// quads over the world and over the canvas (which share one state, see GlQuadBatch::Begin); then
// cleared away.
void WarmUp(GlMeshPass& meshes, GlQuadBatch& quads, GlTextureCache& textures) {
    Mesh flat;
    flat.positions = {{-0.1f, -0.1f, 0.5f}, {0.1f, -0.1f, 0.5f}, {0.0f, 0.1f, 0.5f}};
    flat.normals.assign(3, glm::vec3(0.0f, 0.0f, -1.0f));
    flat.indices = {0, 1, 2};
    // Normals that differ across a triangle make a mesh rounded, lit at every pixel.
    Mesh rounded = flat;
    rounded.normals = {{-0.5f, 0.0f, -0.8f}, {0.5f, 0.0f, -0.8f}, {0.0f, 0.5f, -0.8f}};
    const glm::mat4 identity(1.0f);
    meshes.Draw({GlMeshInstance{&flat, nullptr, identity, glm::vec4(1.0f)},
                 GlMeshInstance{&rounded, nullptr, identity, glm::vec4(1.0f)}},
                identity, identity, GlLight{});
    // Both meshes live on this function's stack, so the pass is told to drop them before their
    // addresses can be reused by other meshes.
    meshes.ForgetMesh(&flat);
    meshes.ForgetMesh(&rounded);
    for (const bool world : {true, false}) {
        quads.Begin(identity, world);
        quads.Rect(textures.White(), {-0.1f, -0.1f}, {0.1f, 0.1f}, FullUv, glm::vec4(1.0f));
        quads.End();
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace

std::string GlRenderer::DefaultFontPath() {
#ifdef MF_BODY_FONT
    return MF_BODY_FONT;
#else
    return "DejaVuSans.ttf";
#endif
}

std::string GlRenderer::FallbackFontPath() {
#ifdef MF_FALLBACK_FONT
    return MF_FALLBACK_FONT;
#else
    return "DejaVuSans-Bold.ttf";
#endif
}

// Without a title font of its own the build uses the body font for titles too.
std::string GlRenderer::DefaultTitleFontPath() {
#ifdef MF_TITLE_FONT
    return MF_TITLE_FONT;
#else
    return DefaultFontPath();
#endif
}

// Notes the path without opening it. Adding a name again replaces its entry and clears the tried
// mark, so the new path gets its own attempt.
void GlRenderer::AddFont(const std::string& name, const std::string& path) {
    _fonts[name] = NamedFont{path, nullptr, false};
}

const GlFont* GlRenderer::FontFor(const std::string& name) {
    // This comes before the lookup because Take may put a prepared font into the title's entry.
    Ready();
    if (name.empty()) {
        return _font.get();
    }
    auto it = _fonts.find(name);
    if (it == _fonts.end()) {
        return _font.get();
    }
    NamedFont& named = it->second;
    // The mark is set whatever the outcome, so a font that fails is reported once and the default
    // stands in from then on.
    if (!named.tried) {
        // Baked on first use, so a run that never shows a title never pays for its atlas.
        named.tried = true;
        std::string error;
        named.font = GlFont::Load(named.path, &error, FallbackFontPath());
        if (named.font == nullptr) {
            Log::Warning("renderer: font \"" + name + "\": " + error + "; using the default font");
        }
    }
    // The result can still be null when the default font failed as well, so callers have to check
    // it.
    return named.font != nullptr ? named.font.get() : _font.get();
}

GLuint GlRenderer::TextureFor(const std::string& sprite) {
    // A texture set under the name, such as a portrait, comes before a sprite asset of the same
    // name.
    GLuint texture = _textures->Named(sprite);
    if (texture == 0) {
        texture = _textures->For(RenderAssets::Of(_engine).FindSprite(sprite));
    }
    return texture;
}

// Either bake may come back empty, and its reason is dropped here. Prepare then loads the body
// font itself and keeps that error, while a missing title is left for FontFor to load.
GlBakedFonts GlRenderer::BakeDefaultFonts() {
    return {GlFont::Bake(DefaultFontPath(), nullptr, FallbackFontPath()),
            GlFont::Bake(DefaultTitleFontPath(), nullptr, FallbackFontPath())};
}

// Defaulted here, where the pass, batch, cache and font types are complete, as destroying the
// owned objects needs their full definitions.
GlPrepared::GlPrepared() = default;
GlPrepared::~GlPrepared() = default;
GlPrepared::GlPrepared(GlPrepared&&) noexcept = default;
GlPrepared& GlPrepared::operator=(GlPrepared&&) noexcept = default;

GlPrepared GlRenderer::Prepare(GlBakedFonts baked, PaintedSprites sprites, GlProgramCache* programs,
                               const std::string& fontPath) {
    // The programs are asked for first and their statuses read at their first use, so a driver that
    // compiles in the background does so while the atlases go up.
    GlProgram::AllowParallelCompiling();
    GlPrepared prepared;
    prepared.meshes = std::make_unique<GlMeshPass>(programs);
    prepared.quads = std::make_unique<GlQuadBatch>(programs);
    prepared.textures = std::make_unique<GlTextureCache>();
    prepared.textures->SetPaintedAhead(std::move(sprites));
    // The load is tried when there is no baked body, and its error travels in the result until
    // Take can log it.
    prepared.body = baked.body ? GlFont::FromBake(std::move(*baked.body))
                               : GlFont::Load(fontPath, &prepared.fontError, FallbackFontPath());
    if (baked.title) {
        prepared.title = GlFont::FromBake(std::move(*baked.title));
    }
    // This is the programs' first use, so it comes last: done earlier, it would wait for the
    // shader compiler before the atlases had gone up.
    WarmUp(*prepared.meshes, *prepared.quads, *prepared.textures);
    return prepared;
}

GlRenderer::GlRenderer(Engine& engine, GlPrepared prepared) : _engine(engine) {
    // This has to come before Take, which puts the prepared title font into the entry; added
    // afterwards, a fresh entry would replace it.
    AddFont(TitleFontName, DefaultTitleFontPath());
    Take(std::move(prepared));
    _engine.AddSystem(FramePhase::Render, this);
}

// Starts without its GL half. `later` is kept until a method that needs GL calls Ready, so methods
// that touch the GL members must go through Ready first.
GlRenderer::GlRenderer(Engine& engine, PreparedLater later) : _engine(engine), _later(std::move(later)) {
    AddFont(TitleFontName, DefaultTitleFontPath());
    _engine.AddSystem(FramePhase::Render, this);
}

void GlRenderer::Take(GlPrepared prepared) {
    _meshes = std::move(prepared.meshes);
    _quads = std::move(prepared.quads);
    _textures = std::move(prepared.textures);
    _font = std::move(prepared.body);
    // Drawing goes on without the body font: FontFor then returns null for the default and
    // DrawLabel leaves early, while meshes, sprites and images are not affected.
    if (_font == nullptr) {
        Log::Error("renderer: " + prepared.fontError + "; labels are not drawn");
    }
    if (prepared.title != nullptr) {
        NamedFont& title = _fonts[TitleFontName];
        title.font = std::move(prepared.title);
        // Marked as tried so that FontFor hands out this font and does not load the path over it.
        title.tried = true;
    }
}

void GlRenderer::Ready() {
    if (_later) {
        const PreparedLater later = std::move(_later);
        // A moved-from callable may still test as set, so it is cleared by hand. That happens
        // before the call, so a Ready reached from inside it finds nothing left to do.
        _later = nullptr;
        Take(later());
    }
}

// Prepares on the spot, so a GL context must be current at construction. No sprites painted ahead
// are passed on; SetPaintedAhead can bring them later.
GlRenderer::GlRenderer(Engine& engine, const std::string& fontPath, GlBakedFonts baked,
                       GlProgramCache* programs)
    : GlRenderer(engine, Prepare(std::move(baked), {}, programs, fontPath)) {}

void GlRenderer::SetPaintedAhead(PaintedSprites sprites) {
    Ready();
    _textures->SetPaintedAhead(std::move(sprites));
}

GlRenderer::~GlRenderer() {
    // The engine was given a plain pointer to this object by AddSystem, so it has to let go before
    // the renderer is destroyed.
    _engine.RemoveSystem(this);
}

void GlRenderer::Tick(FramePhase phase, Engine& /*engine*/) {
    // A capture is always drawn; otherwise the pacing may leave the last picture on screen.
    if (phase == FramePhase::Render &&
        (_captureRequested || (_drawing && DrawPacing::Of(_engine).DrawThisFrame()))) {
        // A requested capture gets its frame even while drawing is switched off, and the pacing is
        // not asked about it.
        RenderFrame();
    }
}

void GlRenderer::RenderFrame() {
    Ready();
    // Checked at the first frame and not when the programs are made, since asking for a status
    // waits for a compile still running. A failure is logged once and the frame carries on.
    if (!_programsChecked) {
        _programsChecked = true;
        if (!_meshes->Ok() || !_quads->Ok()) {
            Log::Error("renderer: shaders did not build");
        }
    }
    const glm::ivec2 size = _engine.ScreenSize();
    // The statistics start over with the frame, while _framesDrawn runs on because DrawWorld has
    // to recognise the first frame.
    _stats = GlFrameStats{};
    ++_framesDrawn;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    Scene& scene = _engine.GetScene();
    // With no main camera the world and the objects in front are left out, and the canvases are
    // still drawn.
    const Camera* camera = Camera::Main(scene);
    for (const FramePass& pass : FramePass::Plan(scene)) {
        switch (pass.kind) {
            case FramePass::Kind::World:
                if (camera != nullptr) {
                    DrawWorld(*camera, size);
                }
                break;
            case FramePass::Kind::Canvas:
                DrawCanvas(*pass.canvas, size);
                break;
            case FramePass::Kind::InFront:
                if (camera != nullptr) {
                    DrawInFront(*pass.front, *camera);
                }
                break;
        }
    }

    if (_captureRequested) {
        _captureRequested = false;
        // Read after the last pass and before the buffers are swapped, as the back buffer's
        // content is undefined after a swap.
        _capture = ReadBackBuffer(size);
    }
}

void GlRenderer::DrawWorld(const Camera& camera, glm::ivec2 size) {
    RenderWorld& world = RenderWorld::Of(_engine);
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 projection = camera.ProjectionMatrix();
    const glm::mat4 viewProjection = projection * view;

    // Portraits are drawn off screen before this frame's passes begin.
    if (!_portraitRecipes.empty()) {
        bool drew = false;
        for (const SpriteRenderer* sprite : world.SpriteRenderers()) {
            if (sprite->GetSprite() != nullptr) {
                // The call stands left of the || so that it still runs once `drew` is true; the
                // other way round, one portrait would be rendered and the rest put off.
                drew = RenderWantedPortrait(sprite->GetSprite()->name) || drew;
            }
        }
        if (drew) {
            glViewport(0, 0, size.x, size.y);
        }
    }
    // The list is a member so that its memory is reused; DrawInFront fills the same one, hence the
    // clear before filling.
    _instances.clear();
    for (const MeshRenderer* renderer : world.MeshRenderers()) {
        if (renderer->GetMesh() == nullptr) {
            continue;
        }
        _instances.push_back({renderer->GetMesh().get(), renderer->GetMaterial().get(),
                              renderer->LocalToWorld(), renderer->Color()});
    }
    _stats.meshInstances = static_cast<int>(_instances.size());
    _stats.drawCalls +=
        _meshes->Draw(_instances, view, projection, _light, &_stats.triangles, static_cast<float>(size.y));

    // Flat things over the meshes: sprites by sorting order, then trails, then particles facing the
    // camera.
    _quads->Begin(viewProjection, true);
    // Within one sorting order, sprites of one picture go together, so the batch changes texture
    // (a draw call each) once per picture and not at every neighbour of another kind.
    _sprites.clear();
    for (const SpriteRenderer* sprite : world.SpriteRenderers()) {
        if (sprite->GetSprite() != nullptr) {
            _sprites.push_back({sprite->SortingOrder(), _textures->For(sprite->GetSprite()), sprite});
        }
    }
    // Textures 5, 7, 5 within one order become 5, 5, 7, two draw calls in place of three. Entries
    // equal in both order and texture keep the order in which RenderWorld lists them.
    std::stable_sort(_sprites.begin(), _sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
        return a.order != b.order ? a.order < b.order : a.texture < b.texture;
    });
    for (const auto& [order, texture, sprite] : _sprites) {
        // The rect is (left, bottom, right, top) in the sprite's own space, and the corners go
        // round from the bottom left as Quad expects.
        const glm::vec4 rect = sprite->LocalRect();
        const glm::mat4 model = sprite->LocalToWorld();
        const glm::vec3 corners[4] = {glm::vec3(model * glm::vec4(rect.x, rect.y, 0.0f, 1.0f)),
                                      glm::vec3(model * glm::vec4(rect.z, rect.y, 0.0f, 1.0f)),
                                      glm::vec3(model * glm::vec4(rect.z, rect.w, 0.0f, 1.0f)),
                                      glm::vec3(model * glm::vec4(rect.x, rect.w, 0.0f, 1.0f))};
        // A flip swaps the ends of the uv range and leaves the corners in place, so it serves the
        // plain quad and the nine pieces alike.
        glm::vec4 uv = FullUv;
        if (sprite->FlipX()) {
            std::swap(uv.x, uv.z);
        }
        if (sprite->FlipY()) {
            std::swap(uv.y, uv.w);
        }
        const Sprite& picture = *sprite->GetSprite();
        if (sprite->GetDrawMode() == SpriteRenderer::DrawMode::Sized && HasBorder(picture)) {
            // Turns border pixels into the sprite's local units: 16 pixels at 100 per unit are
            // 0.16. A value of zero or less gives way to the default, which also guards the
            // division.
            const float perUnit =
                picture.pixelsPerUnit > 0.0f ? picture.pixelsPerUnit : Sprite::DefaultPixelsPerUnit;
            NineSlice(*_quads, texture, rect, picture.border / perUnit, UvBorder(picture), uv,
                      sprite->Color(),
                      [&model](glm::vec2 p) { return glm::vec3(model * glm::vec4(p, 0.0f, 1.0f)); });
            continue;
        }
        _quads->Quad(texture, corners, uv, sprite->Color());
    }

    // The inverse of the view holds the camera's axes in columns 0 to 2 and its position in column
    // 3.
    const glm::mat4 cameraToWorld = glm::inverse(view);
    const glm::vec3 eye(cameraToWorld[3]);
    for (const TrailRenderer* trail : world.TrailRenderers()) {
        std::vector<glm::vec3> points;
        for (const TrailPoint& point : trail->Points()) {
            points.push_back(point.position);
        }
        // The object's present position is added as the head, so the ribbon reaches it. A trail
        // with no recorded points then has just one and is skipped, which keeps count - 1 below at
        // 1 or more.
        points.push_back(trail->GetTransform().Position());
        const std::size_t count = points.size();
        if (count < 2) {
            continue;
        }
        // Works out the two rim points and the colour at point i. The direction runs from the
        // previous point to the next, clamped at the ends, so the two segments that meet at a
        // point share one edge and no gap opens at a bend.
        auto edge = [&](std::size_t i, glm::vec3& left, glm::vec3& right, glm::vec4& color) {
            const glm::vec3 along = points[std::min(i + 1, count - 1)] - points[i > 0 ? i - 1 : 0];
            // Perpendicular to both the trail and the line to the eye, which turns the ribbon
            // toward the camera. When those two run parallel, or the points coincide, the cross
            // product vanishes and the x axis stands in, as a zero vector cannot be normalised.
            glm::vec3 side = glm::cross(along, eye - points[i]);
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
            const float t = static_cast<float>(i) / static_cast<float>(count - 1);  // 0 tail, 1 head
            // Halved because it is laid off to both sides: a quarter of the way along a trail
            // growing from 0 to 0.4, the mix is 0.1 and the offset 0.05.
            const float width = glm::mix(trail->EndWidth(), trail->Width(), t) * 0.5f;
            left = points[i] - side * width;
            right = points[i] + side * width;
            color = glm::mix(trail->EndColor(), trail->Color(), t);
        };
        glm::vec3 left0;
        glm::vec3 right0;
        glm::vec4 color0;
        edge(0, left0, right0, color0);
        for (std::size_t i = 1; i < count; ++i) {
            glm::vec3 left1;
            glm::vec3 right1;
            glm::vec4 color1;
            edge(i, left1, right1, color1);
            // The four corners sample the same spot of the texture, so what varies across the
            // piece is the vertex colour alone.
            const GlVertex2 a{left0, {0.5f, 0.5f}, color0};
            const GlVertex2 b{right0, {0.5f, 0.5f}, color0};
            const GlVertex2 c{right1, {0.5f, 0.5f}, color1};
            const GlVertex2 d{left1, {0.5f, 0.5f}, color1};
            _quads->Triangle(_textures->White(), a, b, c);
            _quads->Triangle(_textures->White(), a, c, d);
            left0 = left1;
            right0 = right1;
            color0 = color1;
        }
    }

    const glm::vec3 right(cameraToWorld[0]);
    const glm::vec3 up(cameraToWorld[1]);
    for (const ParticleSystem* system : world.ParticleSystems()) {
        for (const Particle& particle : system->Particles()) {
            // Half the size along the camera's own right and up axes, so the quad faces the camera
            // however it is turned.
            const glm::vec3 r = right * (particle.size * 0.5f);
            const glm::vec3 u = up * (particle.size * 0.5f);
            const glm::vec3 corners[4] = {particle.position - r - u, particle.position + r - u,
                                          particle.position + r + u, particle.position - r + u};
            _quads->Quad(_textures->Dot(), corners, FullUv, particle.color);
            _dotDrawn = true;
        }
    }
    // The dot is sampled in a state of its own, which a software GL compiles a shader for when it
    // first meets it (tens of milliseconds): a clear speck on the second frame drawn has that done
    // before a player's first tap bursts any particles, and keeps it off the first frame.
    if (!_dotDrawn && _framesDrawn > 1) {
        // Two units along the camera's z axis from the eye, so the speck follows the camera
        // wherever it is.
        const glm::vec3 at = eye + glm::vec3(cameraToWorld[2]) * 2.0f;
        const glm::vec3 r = right * 0.001f;
        const glm::vec3 u = up * 0.001f;
        const glm::vec3 corners[4] = {at - r - u, at + r - u, at + r + u, at - r + u};
        // A zero colour gives alpha 0, which the fragment shader discards after sampling: the
        // texture is read and the picture stays as it was.
        _quads->Quad(_textures->Dot(), corners, FullUv, glm::vec4(0.0f));
        _dotDrawn = true;
    }
    // End draws the last pending batch, so the triangle count is read after it and not before.
    _stats.drawCalls += _quads->End();
    _stats.triangles += _quads->Triangles();
}

void GlRenderer::DrawInFront(const InFrontOfCanvas& front, const Camera& camera) {
    // The world's depth is still in the buffer and the canvases wrote none: the object is drawn again
    // where it won the depth test the first time, now over the canvases.
    _instances.clear();
    for (const MeshRenderer* renderer : front.GetGameObject().GetComponentsInChildren<MeshRenderer>()) {
        // These renderers come from the object's hierarchy and not from RenderWorld's list, so
        // visibility is tested here.
        if (renderer->IsVisible() && renderer->GetMesh() != nullptr) {
            _instances.push_back({renderer->GetMesh().get(), renderer->GetMaterial().get(),
                                  renderer->LocalToWorld(), renderer->Color()});
        }
    }
    // The camera has to be the one DrawWorld used, since the redrawn surfaces must reach the same
    // depths as those already in the buffer.
    _stats.drawCalls += _meshes->Draw(_instances, camera.ViewMatrix(), camera.ProjectionMatrix(), _light,
                                      &_stats.triangles, static_cast<float>(_engine.ScreenSize().y));
}

void GlRenderer::DrawCanvas(const Canvas& canvas, glm::ivec2 size) {
    // One unit is one pixel with the origin at the bottom left. glScissor counts the same way, so
    // a clip can be taken straight from a ScreenRect.
    const glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f);
    const std::vector<Graphic*> graphics = canvas.GraphicsInDrawOrder();
    // Portraits are drawn off screen before the canvas's pass begins.
    if (!_portraitRecipes.empty()) {
        // This cannot wait until after Begin, which turns depth writes off: the portrait's clear
        // would then leave its depth buffer unset.
        bool drew = false;
        for (const Graphic* graphic : graphics) {
            if (const auto* image = dynamic_cast<const Image*>(graphic);
                image != nullptr && !image->Sprite().empty()) {
                drew = RenderWantedPortrait(image->Sprite()) || drew;
            }
        }
        if (drew) {
            glViewport(0, 0, size.x, size.y);
        }
    }
    _quads->Begin(projection, false);
    const float scale = canvas.ScaleFactor();
    for (const Graphic* graphic : graphics) {
        const glm::vec4 color = StateColor(*graphic, graphic->DrawColor());
        // An invisible graphic is skipped before its clip is set, so it cannot split the batch
        // around it.
        if (color.a <= 0.0f) {
            continue;
        }
        _quads->SetClip(ClipFor(*graphic));
        if (dynamic_cast<const Image*>(graphic) != nullptr) {
            DrawImage(*graphic, color);
        } else if (dynamic_cast<const Label*>(graphic) != nullptr) {
            DrawLabel(*graphic, color, scale);
        }
    }
    _stats.drawCalls += _quads->End();
    _stats.triangles += _quads->Triangles();
}

void GlRenderer::DrawImage(const Graphic& graphic, glm::vec4 color) {
    const Image& image = static_cast<const Image&>(graphic);
    const UIRect rect = graphic.GetRectTransform().ScreenRect();
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    // An image without a sprite name keeps the white texture and so shows as a plain coloured
    // rect.
    GLuint texture = _textures->White();
    std::shared_ptr<const Sprite> picture;
    if (!image.Sprite().empty()) {
        texture = _textures->Named(image.Sprite());
        // `picture` is filled in for sprite assets alone. A texture found by name, such as a
        // portrait, brings no border with it, so a Sliced image of it is stretched as one quad.
        if (texture == 0) {
            picture = RenderAssets::Of(_engine).FindSprite(image.Sprite());
            texture = _textures->For(picture);
        }
    }
    const glm::vec2 min = rect.Min();
    const glm::vec2 max = rect.Max();
    if (image.ImageType() == Image::Type::Sliced && picture != nullptr && HasBorder(*picture)) {
        // The sprite's border is in its own pixels, drawn at the canvas's scale.
        NineSlice(*_quads, texture, {min.x, min.y, max.x, max.y},
                  picture->border * graphic.GetRectTransform().ScaleFactor(), UvBorder(*picture), FullUv,
                  color, [](glm::vec2 p) { return glm::vec3(p, 0.0f); });
        return;
    }
    if (image.ImageType() != Image::Type::Filled) {
        _quads->Rect(texture, min, max, FullUv, color);
        return;
    }
    const float amount = image.FillAmount();
    if (amount <= 0.0f) {
        return;
    }
    switch (image.Fill()) {
        case Image::FillMethod::Horizontal:
        case Image::FillMethod::Vertical: {
            const bool horizontal = image.Fill() == Image::FillMethod::Horizontal;
            const bool flipped = image.FillOrigin() == 1;
            glm::vec2 from(0.0f);
            glm::vec2 to(1.0f);
            // Refers to the one edge that moves: the far one normally, the near one with origin 1.
            // A horizontal fill of 0.3 from origin 1 sets from.x to 0.7 and shows the right three
            // tenths.
            float& moving = horizontal ? (flipped ? from.x : to.x) : (flipped ? from.y : to.y);
            moving = flipped ? 1.0f - amount : amount;
            // The uv range is cut exactly like the rect, so a growing fill uncovers the picture
            // and does not squeeze it.
            _quads->Rect(texture, Lerp(min, max, from), Lerp(min, max, to), {from.x, from.y, to.x, to.y},
                         color);
            break;
        }
        case Image::FillMethod::Radial360: {
            // A fan from the centre, clockwise from the top (from the bottom with origin 1), each spoke
            // running out to the rect's edge so the full fill covers the whole image.
            const glm::vec2 center = (min + max) * 0.5f;
            const glm::vec2 half = (max - min) * 0.5f;
            const float start = image.FillOrigin() == 1 ? -glm::half_pi<float>() : glm::half_pi<float>();
            constexpr int Segments = 96;
            // Steps are at most 3.75 degrees (360 / 96): a quarter fill takes 24, and the thinnest
            // sliver still takes 1. A full fill puts a spoke on each corner, as 45 degrees are 12
            // steps.
            const int steps = std::max(1, static_cast<int>(std::ceil(amount * Segments)));
            auto spoke = [&](float angle) {
                const glm::vec2 dir(std::cos(angle), std::sin(angle));
                // The factor that carries the direction out to the square's edge, one over its
                // larger component: at 45 degrees 1 / 0.707 is 1.414, which reaches the corner (1,
                // 1). For a component near zero 1e6 stands in, so the other one decides.
                const float t = std::min(std::abs(dir.x) > 1e-6f ? 1.0f / std::abs(dir.x) : 1e6f,
                                         std::abs(dir.y) > 1e-6f ? 1.0f / std::abs(dir.y) : 1e6f);
                const glm::vec2 unit = dir * t;  // on the square -1..1
                // The angle is measured in the square and stretched to the rect afterwards, so a
                // quarter fill from the top ends at the middle of the right side whatever the
                // rect's shape. The uv comes from the same point and keeps the picture in place.
                return GlVertex2{glm::vec3(center + unit * half, 0.0f), unit * 0.5f + 0.5f, color};
            };
            const GlVertex2 hub{glm::vec3(center, 0.0f), {0.5f, 0.5f}, color};
            for (int i = 0; i < steps; ++i) {
                // Subtracting turns clockwise, as y points up. The triangles are wound clockwise
                // as well, the reverse of Quad's corners, which works because Begin switches face
                // culling off.
                const float a0 =
                    start - glm::two_pi<float>() * amount * static_cast<float>(i) / static_cast<float>(steps);
                const float a1 = start - glm::two_pi<float>() * amount * static_cast<float>(i + 1) /
                                             static_cast<float>(steps);
                _quads->Triangle(texture, hub, spoke(a0), spoke(a1));
            }
            break;
        }
    }
}

// Lays the text out in pixels: the font's Fit gives the size and the line breaks for the rect,
// then the lines are placed from the top down, the icon ahead of the first and a rim beneath its
// text.
void GlRenderer::DrawLabel(const Graphic& graphic, glm::vec4 color, float scale) {
    const Label& label = static_cast<const Label&>(graphic);
    const GlFont* font = FontFor(label.Font());
    if (font == nullptr || label.Text().empty()) {
        return;
    }
    const RectTransform& rectTransform = graphic.GetRectTransform();
    const UIRect rect = rectTransform.ScreenRect();
    // The element's own scale (a window growing in) scales its text too.
    const UIRect layout = rectTransform.CanvasRect();
    const UIRect unscaled = rectTransform.Rect();
    // The ratio of the width with the element's scale to the width without it. At half scale it is
    // 0.5, so a font size of 24 on a canvas with factor 2 asks for 24 pixels. A rect without width
    // counts as unscaled.
    const float grow = unscaled.width > 0.0f ? layout.width / unscaled.width : 1.0f;
    const float wanted = label.FontSize() * scale * grow;
    // A window that has just begun to grow asks for text less than a pixel high, which is left
    // out.
    if (wanted < 1.0f) {
        return;
    }
    // The icon stands before the first line as a square as tall as the capitals, a small gap after it.
    const bool hasIcon = !label.Icon().empty();
    // The 1.25 is the icon's 1.05 plus the gap of 0.2 used below, taken at the wanted size because
    // the fitted one is not known yet. Fit is offered at least half the wanted size as width, so a
    // narrow rect does not leave it zero or less.
    const float wantedRoom = hasIcon ? wanted * 1.25f : 0.0f;
    const GlFont::TextFit fit =
        font->Fit(label.Text(), wanted, std::max(rect.width - wantedRoom, wanted * 0.5f), rect.height);
    const float size = fit.size;
    // From here on the fitted size counts, so the icon shrinks along with text that had to shrink.
    const float iconSize = hasIcon ? size * 1.05f : 0.0f;
    const float iconRoom = hasIcon ? iconSize + size * 0.2f : 0.0f;
    const std::vector<std::string>& lines = fit.lines;
    const float lineHeight = font->LineHeight(size);
    const float block = lineHeight * static_cast<float>(lines.size());
    // The split relies on the alignment values running row by row with three columns each: 5 gives
    // column 2 and row 1, which is right and middle.
    const int align = static_cast<int>(label.TextAlignment());
    const int column = align % 3;  // 0 left, 1 centre, 2 right
    const int row = align / 3;     // 0 top, 1 middle, 2 bottom
    // Screen y grows upward and `top` is the upper edge of the text block: for a rect from 100 to
    // 160 and a block 40 high it is 160, 150 or 140.
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + (rect.height + block) * 0.5f
                           : rect.y + block;
    bool first = true;
    for (const std::string& line : lines) {
        // The icon's room counts toward the first line's width, so icon and text are centred or
        // set to the right as one; later lines ignore it.
        const float room = first ? iconRoom : 0.0f;
        const float width = font->Measure(line, size) + room;
        const float x = column == 0   ? rect.x
                        : column == 1 ? rect.x + (rect.width - width) * 0.5f
                                      : rect.x + rect.width - width;
        const float baseline = top - font->Ascent(size);
        if (first && hasIcon) {
            // Centred on the capitals, which stand about 0.7 of the size above the baseline.
            const float middle = baseline + size * 0.36f;
            // White keeps the icon's own colours, and the label's alpha makes it fade along with
            // the text.
            _quads->Rect(TextureFor(label.Icon()), {std::round(x), std::round(middle - iconSize * 0.5f)},
                         {std::round(x + iconSize), std::round(middle + iconSize * 0.5f)}, FullUv,
                         glm::vec4(1.0f, 1.0f, 1.0f, color.a));
        }
        // Whole pixels, so that the glyphs are not smeared across two.
        const glm::vec2 at(std::round(x + room), std::round(baseline));
        if (label.OutlineWidth() > 0.0f) {
            // The rim: the line drawn in its colour around the spot, under the text itself.
            const float width = std::max(1.0f, label.OutlineWidth() * scale * grow);
            glm::vec4 rim = label.OutlineColor();
            // The rim's own alpha is scaled by the label's, so a label that fades out takes its
            // outline with it.
            rim.a *= color.a;
            for (int step = 0; step < 8; ++step) {
                // Eight copies 45 degrees apart (0.7853982 radians), moved by whole pixels. At the
                // least width of 1 a diagonal offset of 0.707 rounds to 1, so no copy falls back
                // onto the text's own spot.
                const float angle = static_cast<float>(step) * 0.7853982f;
                font->Draw(*_quads, line,
                           at + glm::round(glm::vec2(std::cos(angle), std::sin(angle)) * width), size, rim);
            }
        }
        font->Draw(*_quads, line, at, size, color);
        top -= lineHeight;
        first = false;
    }
}

// Frames the parts with a camera of its own, draws them into a new square texture and leaves that
// in the texture cache under `name`. The window's framebuffer is bound again at the end but the
// viewport stays at the portrait's size, so a caller in the middle of a frame has to set it back.
void GlRenderer::RenderPortrait(const std::string& name, const std::vector<GlMeshInstance>& parts, int size) {
    Ready();
    if (parts.empty() || size <= 0) {
        return;
    }
    // The limits start inverted so that the first corner sets both. When no part has a mesh they
    // stay inverted, which the test after the loop recognises.
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const GlMeshInstance& part : parts) {
        if (part.mesh == nullptr) {
            continue;
        }
        const Bounds bounds = part.mesh->LocalBounds();
        // The three bits pick min or max on the three axes: corner 5 is max x, min y, max z. The
        // whole box is carried into world space, since a rotated part can have its extremes at a
        // corner other than min or max.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) != 0 ? bounds.max.x : bounds.min.x,
                                  (corner & 2) != 0 ? bounds.max.y : bounds.min.y,
                                  (corner & 4) != 0 ? bounds.max.z : bounds.min.z);
            const glm::vec3 world(part.model * glm::vec4(local, 1.0f));
            low = glm::min(low, world);
            high = glm::max(high, world);
        }
    }
    if (low.x > high.x) {
        return;
    }
    const glm::vec3 center = (low + high) * 0.5f;
    // Half the box's diagonal is the radius of a sphere around the parts; the floor of 0.1 keeps
    // the eye away from the centre of a tiny object.
    const float radius = std::max(glm::length(high - low) * 0.5f, 0.1f);
    constexpr float FieldOfView = 30.0f;
    // At this distance the sphere just touches the sides of the view: radius 1 and a half angle of
    // 15 degrees give 3.86. The depth range below then runs from 0.39 to 11.6, and the sphere lies
    // well within it, from 2.86 to 4.86.
    const float distance = radius / std::sin(glm::radians(FieldOfView * 0.5f));
    const glm::vec3 eye = center + glm::normalize(glm::vec3(0.55f, 0.45f, 1.0f)) * distance;
    const glm::mat4 view = glm::lookAtLH(eye, center, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(FieldOfView), 1.0f, distance * 0.1f, distance * 3.0f);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Depth is needed for this one drawing and is not sampled later, so it gets a renderbuffer
    // that is deleted at the end.
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, size, size);
        // Zero alpha leaves the ground around the object see-through, so the canvas or world
        // behind the portrait shows.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _meshes->Draw(parts, view, projection, _light);
        // Bound again in case the mesh pass bound another texture. The mipmaps are made from the
        // finished picture, so they follow the draw, and the minifying filter set next cannot
        // sample the texture without them.
        glBindTexture(GL_TEXTURE_2D, texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _textures->SetNamed(name, texture);
        // The side length is noted here because ReadPortrait needs it to size its buffer.
        _portraitSizes[name] = size;
    } else {
        Log::Warning("renderer: no off-screen target for the portrait " + name);
        glDeleteTextures(1, &texture);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Deleting the framebuffer leaves the texture that was attached to it intact.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
}

bool GlRenderer::HasPortrait(const std::string& name) const {
    // Before its GL half arrives the renderer has rendered nothing.
    return _textures != nullptr && _textures->Named(name) != 0;
}

void GlRenderer::AddPortraitRecipe(const std::string& name, PortraitRecipe recipe) {
    // An empty recipe, or one for a portrait that exists, is dropped. A second recipe for a name
    // still waiting replaces the first.
    if (recipe && !HasPortrait(name)) {
        _portraitRecipes[name] = std::move(recipe);
    }
}

bool GlRenderer::RenderWantedPortrait(const std::string& name) {
    auto found = _portraitRecipes.find(name);
    if (found == _portraitRecipes.end()) {
        return false;
    }
    // Taken out of the map before it runs, so a recipe gets a single turn even when it yields no
    // parts, and is not tried again frame after frame.
    const PortraitRecipe recipe = std::move(found->second);
    _portraitRecipes.erase(found);
    RenderPortrait(name, recipe());
    // True means that a recipe ran, not that a picture came of it; the callers use it to decide
    // whether to set the viewport back.
    return true;
}

std::optional<FrameImage> GlRenderer::ReadPortrait(const std::string& name) {
    Ready();
    // A recipe still waiting is run now, so a portrait can be read before a frame has shown it.
    RenderWantedPortrait(name);
    const GLuint texture = _textures->Named(name);
    if (texture == 0) {
        return std::nullopt;
    }
    const auto size = _portraitSizes.find(name);
    // The size comes from RenderPortrait's record, so a named texture without one is not read.
    if (size == _portraitSizes.end()) {
        return std::nullopt;
    }
    const int width = size->second;
    const int height = size->second;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // glReadPixels reads from a framebuffer, so the texture is attached to one for the length of
    // the read.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::optional<FrameImage> image;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
        // Rows are packed without padding, as the buffer holds exactly width * 4 bytes for each.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        image.emplace();
        image->width = width;
        image->height = height;
        image->rgba.resize(bottomUp.size());
        // GL delivers the bottom row first and the image wants the top one first: at height 3, row
        // 0 is copied from row 2.
        for (int y = 0; y < height; ++y) {
            std::memcpy(image->rgba.data() + static_cast<std::size_t>(y) * row,
                        bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return image;
}

std::optional<FrameImage> GlRenderer::TakeCapture() {
    std::optional<FrameImage> capture;
    // The swap leaves _capture empty, so a picture is handed out once and a second call gets
    // nothing until the next capture.
    capture.swap(_capture);
    return capture;
}

FrameImage GlRenderer::ReadBackBuffer(glm::ivec2 size) const {
    FrameImage image;
    image.width = size.x;
    image.height = size.y;
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL_BACK names a buffer of the window's framebuffer, which has to be bound here; an
    // off-screen framebuffer has no such buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    // The rows are turned over in the same way as in ReadPortrait, so both kinds of image start at
    // the top.
    for (int y = 0; y < size.y; ++y) {
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row);
    }
    // The window's alpha channel means nothing once on screen; a PNG shows it as holes.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

}  // namespace engine

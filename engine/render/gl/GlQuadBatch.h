#pragma once
// Collects textured, coloured triangles (sprites, billboards, trails, bars, UI, text) and draws them
// in as few calls as the texture and clip changes allow.

#include <epoxy/gl.h>

#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

struct GlVertex2 {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

class GlQuadBatch {
public:
    // The program comes from the cache's binary when it has one.
    explicit GlQuadBatch(GlProgramCache* programs = nullptr);
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    bool Ok() const { return _program.Ok(); }

    // Starts a run of drawing in that space: depth tested for world sprites, over everything for the
    // canvas; either way the depth buffer is left as it is.
    void Begin(const glm::mat4& viewProjection, bool depthTest);
    // Corners counter-clockwise from the bottom-left; uv (u0, v0, u1, v1) with v0 at the bottom.
    void Quad(GLuint texture, const glm::vec3 corners[4], glm::vec4 uv, glm::vec4 color);
    // A rectangle in the xy plane at depth z.
    void Rect(GLuint texture, glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color, float z = 0.0f);
    void Triangle(GLuint texture, const GlVertex2& a, const GlVertex2& b, const GlVertex2& c);
    // Pixels of the framebuffer; none draws everywhere. A change flushes what came before.
    void SetClip(std::optional<glm::ivec4> clip);
    // Draws what is pending; returns the draw calls made since Begin.
    int End();
    int DrawCalls() const { return _drawCalls; }
    int Triangles() const { return _triangles; }

private:
    void Flush();
    void Use(GLuint texture);

    GlProgram _program;
    GLuint _vao = 0;
    GLuint _buffer = 0;
    std::size_t _capacity = 0;
    std::vector<GlVertex2> _vertices;
    GLuint _texture = 0;
    std::optional<glm::ivec4> _clip;
    int _drawCalls = 0;
    int _triangles = 0;
};

}  // namespace engine

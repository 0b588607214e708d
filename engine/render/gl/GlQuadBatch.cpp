/*
 * Gathers triangles in a list on the CPU and sends them through one streaming vertex buffer. Begin
 * sets the GL state and the camera matrix, the shape methods append vertices, and End draws what
 * is left and puts back state that later passes rely on. Pending vertices share one texture and
 * one clip, so a change of either draws them first. Construction, destruction and drawing need a
 * current GL context, and shapes belong between Begin and End.
 */
#include "engine/render/gl/GlQuadBatch.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

// Maps depth to the range from 0 to `far`; the web's GL has just the float form of the call. With
// `far` at 0 a fragment lands at depth 0, which passes GL_LEQUAL whatever the buffer holds.
void DepthRange(float far) {
#if MF_WEB
    glDepthRangef(0.0f, far);
#else
    glDepthRange(0.0, far);
#endif
}

constexpr const char* Vertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Alpha below 0.004 is dropped, which takes in 1/255 (about 0.0039), so texels of no visible
// weight are not blended.
constexpr const char* Fragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    if (color.a < 0.004) discard;
    fragColor = color;
}
)";

}  // namespace

GlQuadBatch::GlQuadBatch(GlProgramCache* programs) : _program(Vertex, Fragment, programs) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex2),
                          reinterpret_cast<const void*>(offsetof(GlVertex2, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex2),
                          reinterpret_cast<const void*>(offsetof(GlVertex2, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GlVertex2),
                          reinterpret_cast<const void*>(offsetof(GlVertex2, color)));
    glBindVertexArray(0);
}

GlQuadBatch::~GlQuadBatch() {
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_vao);
}

void GlQuadBatch::Begin(const glm::mat4& viewProjection, bool depthTest) {
    _drawCalls = 0;
    _triangles = 0;
    _vertices.clear();
    _texture = 0;
    // The remembered clip and the scissor test are reset together, as SetClip makes no GL calls
    // when its clip equals the remembered one.
    _clip.reset();
    glDisable(GL_SCISSOR_TEST);
    _program.Use();
    glUniformMatrix4fv(_program.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(_program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up as coverage and is not multiplied by itself: half over half gives 0.5 + 0.5 *
    // 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // World and canvas quads share one state, as a driver that compiles a shader for every state it
    // meets (a software rasteriser does) pays tens of milliseconds for each new one: the depth test is
    // always on, and the canvas lies on the near plane, where it passes everywhere.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    DepthRange(depthTest ? 1.0f : 0.0f);
    // Pulled slightly toward the camera so cell sprites lying on the ground never flicker.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
}

void GlQuadBatch::Use(GLuint texture) {
    if (texture != _texture && !_vertices.empty()) {
        Flush();
    }
    _texture = texture;
}

void GlQuadBatch::Quad(GLuint texture, const glm::vec3 corners[4], glm::vec4 uv, glm::vec4 color) {
    Use(texture);
    const GlVertex2 a{corners[0], {uv.x, uv.y}, color};
    const GlVertex2 b{corners[1], {uv.z, uv.y}, color};
    const GlVertex2 c{corners[2], {uv.z, uv.w}, color};
    const GlVertex2 d{corners[3], {uv.x, uv.w}, color};
    // Two triangles sharing the diagonal a-c, written out as six vertices because Flush draws
    // without an index buffer.
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
}

void GlQuadBatch::Rect(GLuint texture, glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color, float z) {
    const glm::vec3 corners[4] = {{min.x, min.y, z}, {max.x, min.y, z}, {max.x, max.y, z}, {min.x, max.y, z}};
    Quad(texture, corners, uv, color);
}

void GlQuadBatch::Triangle(GLuint texture, const GlVertex2& a, const GlVertex2& b, const GlVertex2& c) {
    Use(texture);
    _vertices.insert(_vertices.end(), {a, b, c});
}

void GlQuadBatch::SetClip(std::optional<glm::ivec4> clip) {
    if (clip == _clip) {
        return;
    }
    Flush();
    _clip = clip;
    if (_clip.has_value()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(_clip->x, _clip->y, std::max(_clip->z, 0), std::max(_clip->w, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlQuadBatch::Flush() {
    if (_vertices.empty()) {
        return;
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    if (_vertices.size() > _capacity) {
        // The store at least doubles when it grows, so reallocation stays rare: with room for 600
        // vertices, 900 pending ask for 1200 and 2000 ask for 2000.
        _capacity = std::max(_vertices.size(), _capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * sizeof(GlVertex2)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(GlVertex2)),
                    _vertices.data());
    glBindTexture(GL_TEXTURE_2D, _texture);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    ++_drawCalls;
    _triangles += static_cast<int>(_vertices.size() / 3);
    _vertices.clear();
}

int GlQuadBatch::End() {
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    DepthRange(1.0f);
    // glClear obeys the depth mask too: left off, it would make a later clear keep the old depth.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return _drawCalls;
}

}  // namespace engine

/*
 * Builds a GL program in two stages: the constructor issues the compile and link, and Finish later
 * collects the result. A program loaded from the cache skips the second stage, since Load has
 * already checked its link status. `_pending` marks the time between the stages, in which the two
 * shader objects are still held. Moves hand over all of this state, so a program can change owner
 * before its result is known.
 */
#include "engine/render/gl/GlProgram.h"

#include <string>
#include <utility>

#include "engine/render/gl/GlProgramCache.h"

namespace engine {

namespace {

GLuint StartCompile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
#if MF_WEB
    // WebGL 2 compiles the same shaders in their ES 3.0 form: another first line, and the precision
    // ES asks for.
    std::string text = source;
    const std::string desktop = "#version 330 core\n";
    if (text.rfind(desktop, 0) == 0) {
        text.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;\n");
    }
    // `text` is declared at function scope because this pointer must stay valid until
    // glShaderSource has copied it.
    source = text.c_str();
#endif
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The compile's log when it failed, else empty.
std::string CompileError(GLuint shader, const char* what) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != 0) {
        return {};
    }
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    // The prefix keeps the result non-empty even when the driver gives no log, and Finish takes an
    // empty string to mean that this shader compiled.
    return std::string(what) + log;
}

}  // namespace

void GlProgram::AllowParallelCompiling() {
#if !MF_WEB
    // The entry point exists only with the extension, so the check comes first. The all-ones count
    // leaves the number of threads to the driver.
    if (epoxy_has_gl_extension("GL_KHR_parallel_shader_compile")) {
        glMaxShaderCompilerThreadsKHR(0xFFFFFFFFu);
    }
#endif
}

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, GlProgramCache* cache) {
    const std::uint64_t hash =
        cache != nullptr ? GlProgramCache::SourceHash(vertexSource, fragmentSource) : 0;
    _id = glCreateProgram();
    if (cache != nullptr && cache->Load(_id, hash)) {
        _fromCache = true;
        return;
    }
    if (cache != nullptr) {
        // A refused binary may have left the program in a state of its own: start from a fresh one.
        glDeleteProgram(_id);
        _id = glCreateProgram();
    }
    // Every step is only asked of the driver here; the statuses are read at the first use.
    _vertex = StartCompile(GL_VERTEX_SHADER, vertexSource);
    _fragment = StartCompile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(_id, _vertex);
    glAttachShader(_id, _fragment);
#if !MF_WEB
    // The hint takes effect at the next link, so it has to be set before glLinkProgram.
    if (cache != nullptr && cache->Active()) {
        glProgramParameteri(_id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
#endif
    glLinkProgram(_id);
    _pending = true;
    // The cache keeps just the id and fetches the binary in Save, so the program must still exist
    // by then.
    if (cache != nullptr) {
        cache->Remember(_id, hash);
    }
}

void GlProgram::Finish() const {
    if (!_pending) {
        return;
    }
    _pending = false;
    GLint linked = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &linked);
    // A shader that failed to compile also fails the link, so the shader logs are asked first and
    // the link log only when both compiled. The logs must be read before the shaders are deleted
    // below.
    if (linked == 0) {
        _error = CompileError(_vertex, "vertex shader: ");
        if (_error.empty()) {
            _error = CompileError(_fragment, "fragment shader: ");
        }
        if (_error.empty()) {
            char log[1024] = {};
            glGetProgramInfoLog(_id, sizeof(log), nullptr, log);
            _error = std::string("link: ") + log;
        }
        glDeleteProgram(_id);
        _id = 0;
    }
    // GL keeps a deleted shader alive while it is attached, so a linked program is unaffected.
    glDeleteShader(_vertex);
    glDeleteShader(_fragment);
    _vertex = 0;
    _fragment = 0;
}

void GlProgram::Release() {
    // A program that was never used still holds its shaders; finishing first frees them, at the
    // price of waiting for the driver.
    Finish();
    if (_id != 0) {
        glDeleteProgram(_id);
        _id = 0;
    }
}

GlProgram::~GlProgram() {
    Release();
}

// The source is left with id 0 and nothing pending, so its destructor makes no GL calls.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : _id(std::exchange(other._id, 0)),
      _vertex(std::exchange(other._vertex, 0)),
      _fragment(std::exchange(other._fragment, 0)),
      _pending(std::exchange(other._pending, false)),
      _error(std::move(other._error)),
      _fromCache(other._fromCache) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        Release();
        _id = std::exchange(other._id, 0);
        _vertex = std::exchange(other._vertex, 0);
        _fragment = std::exchange(other._fragment, 0);
        _pending = std::exchange(other._pending, false);
        _error = std::move(other._error);
        _fromCache = other._fromCache;
    }
    return *this;
}

}  // namespace engine

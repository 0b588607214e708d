#pragma once
// A linked GLSL 3.30 program; the sources are written for GL 3.3 core and read the same under GLES 3.

#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    // Compiles and links; on failure the program is empty and Error() says why.
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Ok() const { return _id != 0; }
    const std::string& Error() const { return _error; }
    GLuint Id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    void Use() const { glUseProgram(_id); }

private:
    GLuint _id = 0;
    std::string _error;
};

}  // namespace engine

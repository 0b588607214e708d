#pragma once
// A linked GLSL 3.30 program; the sources are written for GL 3.3 core and read the same under GLES 3.

#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgramCache;

class GlProgram {
public:
    GlProgram() = default;
    // Starts building the program: from the cache's binary of these sources when it holds one the driver
    // takes, else compiled and linked from them (and handed to the cache). Nothing waits for the driver
    // here, which may go on compiling in the background (GL_KHR_parallel_shader_compile); the first
    // question about the program does. On failure the program is empty and Error() says why.
    GlProgram(const char* vertexSource, const char* fragmentSource, GlProgramCache* cache = nullptr);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Lets the driver compile on threads of its own, where it can; once per context, before the
    // programs are made.
    static void AllowParallelCompiling();

    bool Ok() const { return Id() != 0; }
    const std::string& Error() const {
        Finish();
        return _error;
    }
    GLuint Id() const {
        Finish();
        return _id;
    }
    // Whether the program came from the cache's binary, not from its sources.
    bool FromCache() const { return _fromCache; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(Id(), name); }
    void Use() const { glUseProgram(Id()); }

private:
    // Waits for the compile and link begun at construction and keeps their verdict.
    void Finish() const;
    void Release();

    mutable GLuint _id = 0;
    mutable GLuint _vertex = 0;
    mutable GLuint _fragment = 0;
    mutable bool _pending = false;
    mutable std::string _error;
    bool _fromCache = false;
};

}  // namespace engine

/*
 * Checks that a shader program comes out right when built through a cache file of driver binaries,
 * whatever state that file is in. The fixture opens a hidden window for GL, makes a fresh folder
 * and names a cache file in it. The tests then act out application starts, each with a new cache
 * object on the same path. StartBuildsFromTheFile is one such start: build, draw, save, and tell
 * whether the binary came from the file. Starts pass state on through the file, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlProgramCache.h"
#include "tests/support/DesktopLeakSuppressions.h"

namespace {

// Needs no vertex buffer: ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole clip square.
constexpr const char* Vertex = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";
constexpr const char* Fragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

class GlProgramCacheTest : public testing::Test {
protected:
    void SetUp() override {
        engine::DesktopSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        std::string reason;
        platform = engine::DesktopPlatform::Open(settings, &reason);
        if (platform == nullptr) {
            GTEST_SKIP() << "no window: " << reason;
        }
        test_desktop::PinLoadedLibraries();
        char folder[] = "/tmp/mergefront-programs-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        file = std::filesystem::path(folder) / "programs.bin";
        // A short-lived probe, opened without the right to write: it tells if the driver offers
        // program binaries at all, without which no start could load one.
        if (!engine::GlProgramCache(file, false).Active()) {
            GTEST_SKIP() << "the driver hands out no program binaries";
        }
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when file may still be empty and there is no
        // folder to remove.
        if (!file.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(file.parent_path(), ignored);
        }
        platform.reset();
    }

    // The colour the program draws over a small target: what it was told to when it works.
    static glm::u8vec4 Draws(const engine::GlProgram& program) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        // A core profile context refuses to draw without a bound vertex array, even when the
        // shader reads no attributes.
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glViewport(0, 0, 4, 4);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        program.Use();
        // glUniform4f acts on the program in use, so Use comes first. The half green is expected
        // back as 128: 0.5 of 255 is 127.5, rounded up.
        glUniform4f(program.Uniform("uColor"), 1.0f, 0.5f, 0.0f, 1.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glm::u8vec4 pixel(0);
        // Read while the framebuffer is still bound; after the unbinding below the call would read
        // the window.
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel[0]);
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vao);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        return pixel;
    }

    // A start: the program built through a cache of the file, which is then saved.
    bool StartBuildsFromTheFile(const std::string& label) {
        engine::GlProgramCache cache(file, true);
        const engine::GlProgram program(Vertex, Fragment, &cache);
        EXPECT_TRUE(program.Ok()) << label << ": " << program.Error();
        EXPECT_EQ(Draws(program), glm::u8vec4(255, 128, 0, 255)) << label;
        // The result is not looked at here: a failed save shows as the next start not loading.
        cache.Save();
        return program.FromCache();
    }

    void Write(const std::vector<std::uint8_t>& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> Read() {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::unique_ptr<engine::DesktopPlatform> platform;
    std::filesystem::path file;
};

// Whatever the file holds, the program works; what the driver cannot take is built from the sources
// and the file is written anew, so the start after it loads the binary.
TEST_F(GlProgramCacheTest, EveryFileLeadsToAWorkingProgramAndAGoodFileAfterIt) {
    // prepare puts the file into the named state; loads tells whether the first start after that
    // takes its binary.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool loads;
    };
    // The order counts: each case is to end with a good file, which "valid" uses as it is and
    // "truncated" cuts in half.
    const std::vector<Case> cases = {
        {"none", [this] { std::filesystem::remove(file); }, false},
        {"valid", [] {}, true},
        {"other driver",
         [this] {
             // The third argument takes the place of this driver's own description, so the file is
             // well formed but belongs to another driver, and the next start must build.
             engine::GlProgramCache other(file, true, "another vendor\nanother renderer\n1.0\n");
             const engine::GlProgram program(Vertex, Fragment, &other);
             ASSERT_TRUE(program.Ok());
             ASSERT_TRUE(other.Save());
         },
         false},
        {"truncated",
         [this] {
             std::vector<std::uint8_t> bytes = Read();
             ASSERT_GT(bytes.size(), 16u);
             bytes.resize(bytes.size() / 2);
             Write(bytes);
         },
         false},
        {"garbage",
         [this] {
             std::vector<std::uint8_t> bytes(4096);
             for (std::size_t i = 0; i < bytes.size(); ++i) {
                 bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
             }
             Write(bytes);
         },
         false},
        {"refused by the driver",
         [this] {
             // A well-formed file for this driver whose binary the driver did not write.
             engine::GlProgramCache cache(file, true);
             GLint format = 0;
             glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, &format);
             // Filed under the hash of the very sources the next start uses, so that start finds
             // an entry and has to build after the driver turns it down.
             cache.Put(engine::GlProgramCache::SourceHash(Vertex, Fragment), static_cast<GLenum>(format),
                       std::vector<std::uint8_t>(512, 0x5a));
             ASSERT_TRUE(cache.Save());
         },
         false},
    };
    for (const Case& c : cases) {
        c.prepare();
        // For "truncated" this start builds (false) and saves, then the next one loads (true).
        EXPECT_EQ(StartBuildsFromTheFile(c.name), c.loads) << c.name;
        EXPECT_TRUE(StartBuildsFromTheFile(std::string(c.name) + ", the start after")) << c.name;
    }
}

TEST_F(GlProgramCacheTest, OnlyTheHolderOfTheSaveFolderWritesAndOnlyWhatItUsed) {
    {
        engine::GlProgramCache reader(file, false);
        const engine::GlProgram program(Vertex, Fragment, &reader);
        ASSERT_TRUE(program.Ok());
        EXPECT_FALSE(reader.Save());
    }
    // Looked at after the reader is destroyed, so a write from its destructor would show as well.
    EXPECT_FALSE(std::filesystem::exists(file));
    {
        engine::GlProgramCache cache(file, true);
        cache.Put(1234, 1, std::vector<std::uint8_t>(8, 1));  // a program of older sources
        ASSERT_TRUE(cache.Save());
    }
    {
        // Opens the file that holds key 1234, but uses the program of the two sources alone before
        // saving.
        engine::GlProgramCache cache(file, true);
        const engine::GlProgram program(Vertex, Fragment, &cache);
        ASSERT_TRUE(cache.Save());
    }
    engine::GlProgramCache cache(file, false);
    EXPECT_FALSE(cache.Load(glCreateProgram(), 1234));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

}  // namespace

#pragma once
// Small owners of GL objects for the backend (internal to render/gl).

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine::gl {

// A linked program and the locations of its uniforms, looked up once each.
class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // Compiles both stages with the #version line of the context and `defines` (lines of
    // "#define NAME VALUE") after it; false with the log.
    bool Build(const char* vertexSource, const char* fragmentSource, bool gles, std::string& error,
               const std::string& defines = "");
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);
    GLuint Id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

// The line that makes a source GLSL 3.30 core or GLSL ES 3.00.
const char* VersionHeader(bool gles);

// A 2D texture with its size.
struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    void Release();
};

// Uploads tightly packed pixels (format GL_RGBA or GL_RED) with linear filtering, optional
// mipmaps and repeat or clamped edges.
void UploadTexture(Texture& t, int width, int height, GLenum internalFormat, GLenum format, const void* pixels,
                   bool mipmaps, bool repeat);

}  // namespace engine::gl

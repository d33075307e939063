#pragma once
// Small owners of GL objects for the backend and the uniform setters its passes share
// (internal to render/gl).

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/render.h"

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

// A vertex array over one vertex buffer and one buffer of 32-bit indices, refilled each frame.
struct StreamBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Makes the three and leaves them bound, for the caller to describe its vertex layout.
    void Create();
    void Upload(const void* vertices, size_t vertexBytes, const std::vector<uint32_t>& indices) const;
    void Release();
};

// Draws `count` indices from `first` of the bound element buffer.
void DrawIndexed(uint32_t first, uint32_t count);
// One attribute of the bound vertex array: floats, or bytes read as 0..1.
void VertexAttribute(GLuint index, GLint components, GLenum type, GLsizei stride, size_t offset);
// Linear filtering and clamped edges for the bound texture, as render targets want them.
void FilterLinearClamped();

void SetMatrix(Program& p, const char* name, const Matrix4x4& m);
void SetVec3(Program& p, const char* name, Vector3 v);
void SetColor3(Program& p, const char* name, Color c, float k = 1);
void SetFog(Program& p, const EnvironmentDef& env);

// Logs only the first of the backend's faults: a broken driver would repeat it every frame.
class ErrorOnce {
public:
    void Report(const std::string& line);
    bool Reported() const { return reported_; }

private:
    bool reported_ = false;
};

// A rectangle of the frame in whole pixels from the bottom-left.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};

}  // namespace engine::gl

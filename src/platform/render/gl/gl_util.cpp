/*
 * Wraps the GL calls the render passes share: building programs, filling textures and streamed
 * buffers, and setting uniforms. A program is first looked up in the program cache and compiled
 * from source only when that fails, then stored for the next start. Uniform locations are looked
 * up by name once and remembered, and the matrix, vector, color and fog setters all go through
 * that lookup. These helpers work on GL's current state, so the setters need their program in use,
 * and the attribute and filter helpers need the right buffer or texture bound.
 */
#include "platform/render/gl/gl_util.h"

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl/program_cache.h"

namespace engine::gl {

namespace {
// Returns 0 with the driver's log in `error`, the failed shader already deleted. The three parts
// are joined in order, and the version header has to lead because GLSL allows nothing but comments
// and blanks before #version.
GLuint Compile(GLenum stage, const char* source, bool gles, const std::string& defines, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* parts[3] = {VersionHeader(gles), defines.c_str(), source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte is kept, so the log is a valid string even when the driver
        // reports a length of 0.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

const char* VersionHeader(bool gles) {
    // GLSL ES gives fragment shaders no default precision for floats or shadow samplers, so
    // without these lines the shared sources would not compile there.
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                  "precision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// On failure id_ is left at 0 and `error` says which stage broke. A cache hit skips compiling and
// linking altogether.
bool Program::Build(const char* vertexSource, const char* fragmentSource, bool gles, std::string& error,
                    const std::string& defines) {
    bool cached = ProgramCache::Enabled();
    uint64_t key = 0;
    if (cached) {
        // The key covers the header and defines as well as both sources, so the same source built
        // with other defines, or for ES, gets its own entry.
        std::string head = std::string(VersionHeader(gles)) + defines;
        key = ProgramCache::Key(head + vertexSource, head + fragmentSource);
        id_ = glCreateProgram();
        bool damaged = false;
        if (ProgramCache::Load(id_, key, damaged)) return true;
        if (damaged)
            Debug::Log("render: cached program " + ProgramCache::PathOf(key) + " is damaged or stale; rebuilt from source");
        // The program that failed to load is thrown away, and linking from source starts with a
        // fresh one.
        glDeleteProgram(id_);
        id_ = 0;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, gles, defines, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, gles, defines, error);
    if (!fs) {
        // No program owns the vertex shader yet, so it has to be deleted by hand.
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // The hint only takes effect at the next link, so it must come before glLinkProgram.
    if (cached) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(id_);
    // Deleting attached shaders only marks them; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    if (cached) ProgramCache::Store(id_, key);
    return true;
}

// A name the program lacks is remembered as -1 too, and glUniform calls ignore that location, so
// setting an unused uniform does nothing.
GLint Program::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

void Texture::Release() {
    if (id) glDeleteTextures(1, &id);
    id = 0;
    width = height = 0;
}

// Reuses the texture's id when it has one, so a repeated upload replaces the contents in place.
// The texture stays bound afterwards.
void UploadTexture(Texture& t, int width, int height, GLenum internalFormat, GLenum format, const void* pixels,
                   bool mipmaps, bool repeat) {
    if (!t.id) glGenTextures(1, &t.id);
    t.width = width;
    t.height = height;
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are tightly packed. With GL's default alignment of 4, a 5 pixel wide one-byte image
    // would be read as if each row took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // The mipmapped filter above needs the full chain, so it is rebuilt with each upload.
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

// Leaves the vertex array and both buffers bound, so the caller can describe its layout with
// VertexAttribute right away.
void StreamBuffers::Create() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

void StreamBuffers::Upload(const void* vertices, size_t vertexBytes, const std::vector<uint32_t>& indices) const {
    // The index buffer binding belongs to the bound vertex array, so this comes first; otherwise
    // the bind below would change another array's indices.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // glBufferData replaces the whole store, so earlier draws can finish with the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
}

void StreamBuffers::Release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
}

// GL wants a byte offset passed as a pointer: `first` 6 becomes 24. The indices must be 32-bit, as
// StreamBuffers uploads them.
void DrawIndexed(uint32_t first, uint32_t count) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
}

// Bytes are normalized, so 255 reaches the shader as 1.0; other types are converted to float
// unscaled. The pointer refers to the array buffer bound at the time of the call.
void VertexAttribute(GLuint index, GLint components, GLenum type, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
}

void FilterLinearClamped() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void SetMatrix(Program& p, const char* name, const Matrix4x4& m) { glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, m.m); }
void SetVec3(Program& p, const char* name, Vector3 v) { glUniform3f(p.Uniform(name), v.x, v.y, v.z); }
// `k` scales the three channels; alpha is not passed on.
void SetColor3(Program& p, const char* name, Color c, float k) { glUniform3f(p.Uniform(name), c.r * k, c.g * k, c.b * k); }

void SetFog(Program& p, const EnvironmentDef& env) {
    // 0 means no fog, so the modes move up by one: the enum's value 0 arrives as 1.
    glUniform1i(p.Uniform("uFogMode"), env.fog ? static_cast<int>(env.fogMode) + 1 : 0);
    SetColor3(p, "uFogColor", env.fogColor);
    glUniform3f(p.Uniform("uFogParams"), env.fogStartDistance, env.fogEndDistance, env.fogDensity);
}

// Only the first line is logged. Later ones are dropped even if they differ, so an error repeated
// in every frame cannot flood the log.
void ErrorOnce::Report(const std::string& line) {
    if (!reported_) Debug::LogError(line);
    reported_ = true;
}

}  // namespace engine::gl

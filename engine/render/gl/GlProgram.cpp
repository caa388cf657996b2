/*
 * Turns a vertex and a fragment source into a linked GL program and feeds its uniforms. Build
 * compiles both stages and links them, and keeps the result only if every step succeeds. The
 * setters look names up through a cache that belongs to the current program, and they write to
 * whichever program is bound, so Use must come before them.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/render/gl/GlApi.h"

#include "engine/core/Log.h"

namespace sh::gl {

namespace {

const char* Prefix(bool gles) {
    // GLSL wants #version ahead of everything else, so this is the first part of each source. ES
    // fragment shaders have no default float precision, hence the extra lines.
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Returns 0 on failure, after logging the driver's message and deleting the shader; the caller
// owns any other result.
GLuint Compile(const std::string& name, GLenum kind, const char* source, bool gles,
               const std::string& defines) {
    const GLuint shader = glCreateShader(kind);
    const char* parts[3] = {Prefix(gles), defines.c_str(), source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("render: shader ", name, (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
                   " does not compile: ", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& name, const char* vertex, const char* fragment, bool gles,
                      const std::string& defines) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex, gles, defines);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment, gles, defines);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("render: shader ", name, " does not link: ", log);
        glDeleteProgram(program);
        return false;
    }
    // Reached only after a good link, so a failed rebuild leaves the previous program usable.
    // Cached locations go with the old program, as the new one may number its uniforms
    // differently.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    locations_.clear();
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

int GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, uniform);
    // A missing uniform is cached too, as -1, which the glUniform calls silently ignore; shader
    // variants may therefore lack some names.
    locations_.emplace(uniform, loc);
    return loc;
}

void GlProgram::Set(const char* u, int v) {
    glUniform1i(Location(u), v);
}
void GlProgram::Set(const char* u, float v) {
    glUniform1f(Location(u), v);
}
void GlProgram::Set(const char* u, Vec2 v) {
    glUniform2f(Location(u), v.x, v.y);
}
void GlProgram::Set(const char* u, Vec3 v) {
    glUniform3f(Location(u), v.x, v.y, v.z);
}
void GlProgram::Set(const char* u, Vec4 v) {
    glUniform4f(Location(u), v.x, v.y, v.z, v.w);
}
void GlProgram::Set(const char* u, Color c) {
    glUniform4f(Location(u), c.r, c.g, c.b, c.a);
}
void GlProgram::SetRgb(const char* u, Color c) {
    glUniform3f(Location(u), c.r, c.g, c.b);
}
void GlProgram::Set(const char* u, const Mat4& m) {
    // GL_FALSE means no transpose: m.m is read as column-major.
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, m.m);
}

}  // namespace sh::gl

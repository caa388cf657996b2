#pragma once
// A linked GLSL program with a uniform-location cache. Needs a current GL context.

#include <string>
#include <unordered_map>

#include "engine/math/Math.h"

namespace sh::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // `gles` picks the version prefix; `defines` follow it in both stages. False (with a
    // logged error) on a compile or link error.
    bool Build(const std::string& name, const char* vertex, const char* fragment, bool gles,
               const std::string& defines = {});
    void Use() const;
    unsigned Id() const { return program_; }

    int Location(const char* uniform);
    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, Vec2 v);
    void Set(const char* uniform, Vec3 v);
    void Set(const char* uniform, Vec4 v);
    void Set(const char* uniform, Color c);  // rgba
    void SetRgb(const char* uniform, Color c);
    void Set(const char* uniform, const Mat4& m);

private:
    unsigned program_ = 0;
    std::unordered_map<const char*, int> locations_;  // keyed by the literal's address
};

}  // namespace sh::gl

#pragma once

#include "engine/render/gl/Gl.h"

#include <string>

namespace pa {

/// One linked GLSL ES 3.00 program; owns the GL object.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links the two stages; on failure returns false and fills `error` with the
    /// program's name and the compiler's log.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    /// Location of a uniform, -1 when the program has none of that name.
    GLint Uniform(const char* name) const;
    /// The GL program object (0 until built).
    GLuint id() const { return m_program; }

private:
    GLuint m_program = 0;
};

} // namespace pa

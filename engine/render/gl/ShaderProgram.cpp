/*
 * Turns a pair of GLSL sources into a linked program and reports the driver's log when a step
 * fails. Build compiles both stages through Compile, links them, and stores the result only on
 * success; each failing path deletes the GL objects made so far. Uniform locations belong to one
 * linked program, so they must be looked up again after each successful Build.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <vector>

namespace pa {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // Holds at least one zero byte, so an empty log still gives a terminated string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource,
                          const char* fragmentSource, std::string& error) {
    std::string log;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vertex) {
        error = "shader '" + name + "': vertex stage does not compile: " + log;
        return false;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fragment) {
        glDeleteShader(vertex);
        error = "shader '" + name + "': fragment stage does not compile: " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion, and goes away when the program
    // does. Deleting here therefore covers both the linked and the failed case.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        glDeleteProgram(program);
        error = "shader '" + name + "': does not link: " + text.data();
        return false;
    }
    // The former program is dropped only now, so a failed rebuild leaves it usable.
    if (m_program) glDeleteProgram(m_program);
    m_program = program;
    return true;
}

GLint ShaderProgram::Uniform(const char* name) const {
    return m_program ? glGetUniformLocation(m_program, name) : -1;
}

} // namespace pa

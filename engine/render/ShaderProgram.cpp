/*
 * Builds GLSL programs from a vertex and a fragment source and logs the driver's message when that
 * fails. Build compiles both stages through Compile, links them and wraps the result in a
 * ShaderProgram, which owns the GL program until its destruction. The failure paths delete the GL
 * objects made so far, so a null result leaves none behind. A GL context has to be current
 * throughout, for the destructor too.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// A phone build swaps this line for "#version 300 es"; the precision lines are legal in both.
constexpr std::string_view kHeader = "#version 330 core\nprecision highp float;\nprecision highp int;\n";

// The length GL reports includes the terminating null, so the buffer holds the whole message; a
// length of 0 gives an empty string.
std::string ShaderLog(GLuint aShader) {
    GLint length = 0;
    glGetShaderiv(aShader, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(aShader, length, nullptr, text.data());
    return text;
}

std::string ProgramLog(GLuint aProgram) {
    GLint length = 0;
    glGetProgramiv(aProgram, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(aProgram, length, nullptr, text.data());
    return text;
}

// Zero, with the compiler's log, on failure.
GLuint Compile(std::string_view aName, GLenum aStage, std::string_view aSource) {
    GLuint shader = glCreateShader(aStage);
    // GL joins the two strings. The header goes first because #version must precede everything
    // else in a shader, and the explicit lengths spare the sources a terminating null.
    const char* parts[] = {kHeader.data(), aSource.data()};
    const GLint lengths[] = {static_cast<GLint>(kHeader.size()), static_cast<GLint>(aSource.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log belongs to the shader object, so it is read before the deletion below.
        Log::Error(fmt::format("Shader '{}': the {} shader does not compile: {}", aName,
                               aStage == GL_VERTEX_SHADER ? "vertex" : "fragment", ShaderLog(shader)));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(std::string_view aName, std::string_view aVertexSource,
                                                    std::string_view aFragmentSource) {
    GLuint vertex = Compile(aName, GL_VERTEX_SHADER, aVertexSource);
    if (vertex == 0) return nullptr;
    GLuint fragment = Compile(aName, GL_FRAGMENT_SHADER, aFragmentSource);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps what it linked; the shader objects are no longer needed.
    glDeleteShader(vertex);
    // While attached, shaders are only marked for deletion; GL frees them once the program itself
    // is deleted.
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Log::Error(fmt::format("Shader '{}': the program does not link: {}", aName, ProgramLog(program)));
        glDeleteProgram(program);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(aName, program));
}

ShaderProgram::ShaderProgram(std::string_view aName, unsigned int aId) : _name(aName), _id(aId) {}

ShaderProgram::~ShaderProgram() { glDeleteProgram(_id); }

int ShaderProgram::UniformLocation(const char* aName) const {
    GLint location = glGetUniformLocation(_id, aName);
    // The linker may drop a uniform that is declared but has no effect on the output, and such a
    // uniform is reported here as well.
    if (location < 0) Log::Error(fmt::format("Shader '{}': no uniform '{}'", _name, aName));
    return location;
}

} // namespace Engine

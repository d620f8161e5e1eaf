#pragma once
// A linked GLSL program. Sources are written in the part of GLSL that 330 core and 300 es share;
// the version line is added here.
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class ShaderProgram {
public:
    // Null, with the compiler's or linker's log, when the sources do not build. aName is for messages.
    static std::unique_ptr<ShaderProgram> Build(std::string_view aName, std::string_view aVertexSource,
                                                std::string_view aFragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned int Id() const { return _id; }
    // Location of a uniform the program must have; a missing one is logged and reads -1, which GL ignores.
    int UniformLocation(const char* aName) const;

private:
    ShaderProgram(std::string_view aName, unsigned int aId);

    std::string _name;
    unsigned int _id;
};

} // namespace Engine

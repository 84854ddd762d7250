#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/render/GlApi.h"

namespace dig {

/// A linked vertex + fragment program. Sources are written in the common part of GLSL 3.30 and
/// GLSL ES 3.00; the version line is added here to suit the context.
class ShaderProgram {
public:
    ShaderProgram(const GlApi& gl, std::string_view name, std::string_view vertex, std::string_view fragment);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Empty when compiling and linking worked, else the driver's message.
    [[nodiscard]] const std::string& error() const { return error_; }
    /// True when the program can be used.
    [[nodiscard]] bool ok() const { return program_ != 0 && error_.empty(); }
    /// Makes it the current program.
    void use() const;

    /// Location of a uniform (cached); -1 when the program has none of that name.
    [[nodiscard]] GLint uniform(const char* name);
    /// Sets a uniform of the current program (ignored when the program has none of that name).
    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, glm::vec2 v);
    void set(const char* name, glm::vec3 v);
    void set(const char* name, glm::vec4 v);
    void set(const char* name, const glm::mat4& v);

private:
    GLuint compile(GLenum type, std::string_view source);

    const GlApi& gl_;
    std::string name_;
    GLuint program_ = 0;
    std::string error_;
    std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace dig

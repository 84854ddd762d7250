/*
 * Builds a GL program from two GLSL sources and sets its uniforms by name. The constructor
 * compiles both stages, links them and leaves a message in error_ if a step fails. The set()
 * overloads find their location through uniform(), which asks the driver once per name. They write
 * to whichever program is current, so use() has to come first.
 */
#include "platform/render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace dig {

namespace {
constexpr const char* desktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default precision for floats, nor any shader one for
// sampler2DShadow, so both are set here for the shared sources.
constexpr const char* esHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                 "precision highp sampler2DShadow;\n";
} // namespace

ShaderProgram::ShaderProgram(const GlApi& gl, std::string_view name, std::string_view vertex,
                             std::string_view fragment)
    : gl_(gl), name_(name) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment) : 0;
    if (!vs || !fs) {
        // compile() has already deleted a shader that failed, so only a good vertex shader is left
        // to free.
        if (vs) gl_.DeleteShader(vs);
        return;
    }
    program_ = gl_.CreateProgram();
    gl_.AttachShader(program_, vs);
    gl_.AttachShader(program_, fs);
    gl_.LinkProgram(program_);
    // An attached shader is only marked for deletion here and goes away with the program.
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    GLint linked = 0;
    gl_.GetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        gl_.GetProgramInfoLog(program_, sizeof log, nullptr, log);
        // The program keeps its id for the destructor, which is why ok() looks at error_ too.
        error_ = name_ + " shader does not link: " + log;
    }
}

ShaderProgram::~ShaderProgram() {
    if (program_) gl_.DeleteProgram(program_);
}

GLuint ShaderProgram::compile(GLenum type, std::string_view source) {
    const std::string text = std::string(gl_.es ? esHeader : desktopHeader) + std::string(source);
    const char* src = text.c_str();
    const GLuint s = gl_.CreateShader(type);
    gl_.ShaderSource(s, 1, &src, nullptr);
    gl_.CompileShader(s);
    GLint compiled = 0;
    gl_.GetShaderiv(s, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[2048] = {};
        gl_.GetShaderInfoLog(s, sizeof log, nullptr, log);
        error_ = name_ + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader does not compile: " + log;
        gl_.DeleteShader(s);
        return 0;
    }
    return s;
}

void ShaderProgram::use() const { gl_.UseProgram(program_); }

GLint ShaderProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint loc = program_ ? gl_.GetUniformLocation(program_, name) : -1;
    // A missing name is cached as -1 as well; GL ignores writes to that location.
    uniforms_.emplace(name, loc);
    return loc;
}

void ShaderProgram::set(const char* name, int v) { gl_.Uniform1i(uniform(name), v); }
void ShaderProgram::set(const char* name, float v) { gl_.Uniform1f(uniform(name), v); }
void ShaderProgram::set(const char* name, glm::vec2 v) { gl_.Uniform2f(uniform(name), v.x, v.y); }
void ShaderProgram::set(const char* name, glm::vec3 v) { gl_.Uniform3f(uniform(name), v.x, v.y, v.z); }
void ShaderProgram::set(const char* name, glm::vec4 v) { gl_.Uniform4f(uniform(name), v.x, v.y, v.z, v.w); }
void ShaderProgram::set(const char* name, const glm::mat4& v) {
    gl_.UniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(v));
}

} // namespace dig

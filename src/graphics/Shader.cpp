/*
 * Turns a GLSL source file into a GL shader object and gives that object up again. LoadFromFile
 * releases the previous object, reads the text and passes it to CompileShader. Neither returns a
 * result: failures go to the log, and callers can only look at the handle.
 */
#include "graphics/Shader.h"

#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "graphics/GL.h"
#include "graphics/GraphicsFiles.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Program.h"
#include "graphics/UseCount.h"

Shader::~Shader() {
    Free();
}

void Shader::Load(const Json::Value& record) {
    name = record["name"].asString();
    filename = record["filename"].asString();
    GraphicsSystem::LoadShader(*this, filename);
}

Json::Value Shader::Save() const {
    Json::Value record(Json::objectValue);
    record["name"] = name;
    record["filename"] = filename;
    return record;
}

void Shader::Reload() {
    // The shader loads first, so that the programs relink against the new code; names that find no
    // program are skipped.
    GraphicsSystem::LoadShader(*this, filename);
    for (const std::string& program : programs)
        if (std::shared_ptr<Program> found = GraphicsSystem::getProgram(program))
            found->Reload();
}

void Shader::Free() {
    if (!ReleaseLastUse(useCount))
        return;
    GetLogStream() << "Shader::Free: Freeing OGL Shader \"" << name << "\"" << std::endl;
    // The GL entry points are function pointers, and this one may be null; the handle is then just
    // cleared.
    if (gl.DeleteShader)
        gl.DeleteShader(glShader);
    glShader = 0;
}

void Shader::LoadFromFile(const std::string& file, unsigned stage) {
    // The handle is overwritten by a later compile, so the old object is given up first.
    Free();
    useCount = std::make_shared<unsigned>(1);
    filename = file;
    std::string source;
    if (!ReadWholeFile(filename, source)) {
        // The plain file wins: for "a.frag", "a.frag.ldata" is tried only when "a.frag" cannot be
        // read.
        if (!ReadWholeFile(filename + ".ldata", source)) {
            GetLogStream() << "ERROR: Shader file " << filename << " does not exist" << std::endl;
            return;
        }
        source = Parser::Unscramble(source);
    }
    CompileShader(source, stage);
}

void Shader::CompileShader(const std::string& source, unsigned stage) {
    const GLuint shader = gl.CreateShader(stage);
    if (shader == 0) {
        GetLogStream() << "ERROR Shader::CompileShader: could not create a shader file" << std::endl;
        return;
    }
    // Stored before compiling, so that Free can also delete a shader whose compilation failed.
    glShader = shader;
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return;
    std::ostream& log = GetLogStream();
    log << "ERROR Shader::CompileShader: could not compile the shader\"" << filename << "\"" << std::endl;
    char info[1024] = {};
    GLsizei length = 0;
    gl.GetShaderInfoLog(shader, sizeof(info), &length, info);
    if (length >= 2)
        log << info << std::endl;
}

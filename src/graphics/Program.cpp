/*
 * Links shaders into a GL program and keeps the uniform locations that belong to it. Load and
 * Reload both gather a shader list, pass it to CompileProgram and then look the uniforms up again,
 * since a new link may move them. CompileProgram first gives up the old program through Free,
 * which the destructor uses too. The shaders are held weakly, so the program does not keep them
 * alive.
 */
#include "graphics/Program.h"

#include "foundation/Log.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Shader.h"
#include "graphics/UseCount.h"

namespace {

void LogInfo(GLuint program) {
    char info[1024] = {};
    GLsizei length = 0;
    gl.GetProgramInfoLog(program, sizeof(info), &length, info);
    // Logs that are empty or hold a single character are skipped; longer ones are cut to fit the
    // buffer.
    if (length >= 2)
        GetLogStream() << info << std::endl;
}

} // namespace

Program::Program() {
    // GL ignores a uniform set at location -1, so that is the value until a lookup succeeds.
    rendererLocations.fill(-1);
}

Program::~Program() {
    Free();
}

void Program::Load(const Json::Value& record) {
    // The name has to be read first, because CompileProgram hands it to each shader.
    name = record["name"].asString();
    std::vector<std::shared_ptr<Shader>> list;
    for (const Json::Value& shader : record["shaders"])
        list.push_back(GraphicsSystem::getShader(shader.asString()));
    CompileProgram(list);
    for (const Json::Value& uniform : record["uniforms"]) {
        const std::string key = uniform.asString();
        // The key is stored even without a linked program, so that Reload can look it up later.
        uniforms[key] = glProgram ? gl.GetUniformLocation(glProgram, key.c_str()) : -1;
    }
    // This must follow the loop above, because it reads the map filled there.
    LookUpUniforms();
}

Json::Value Program::Save() const {
    Json::Value record(Json::objectValue);
    record["name"] = name;
    Json::Value& list = record["shaders"] = Json::Value(Json::arrayValue);
    for (const std::weak_ptr<Shader>& shader : shaders) {
        const std::shared_ptr<Shader> held = shader.lock();
        list.append(held ? held->GetName() : std::string());
    }
    return record;
}

void Program::Reload() {
    std::vector<std::shared_ptr<Shader>> list;
    // Taking strong pointers first matters: CompileProgram clears the member list. A shader that
    // has gone becomes null and stops the build.
    for (const std::weak_ptr<Shader>& shader : shaders)
        list.push_back(shader.lock());
    CompileProgram(list);
    for (auto& [key, location] : uniforms)
        location = glProgram ? gl.GetUniformLocation(glProgram, key.c_str()) : -1;
    LookUpUniforms();
}

void Program::Free() {
    if (!ReleaseLastUse(useCount))
        return;
    GetLogStream() << "Program::Free: Freeing OGL Program \"" << name << "\"" << std::endl;
    if (gl.DeleteProgram)
        gl.DeleteProgram(glProgram);
    glProgram = 0;
    shaders.clear();
}

void Program::CompileProgram(const std::vector<std::shared_ptr<Shader>>& list) {
    Free();
    useCount = std::make_shared<unsigned>(1);
    shaders.clear();
    for (const std::shared_ptr<Shader>& shader : list) {
        if (!shader) {
            GetLogStream() << "WARNING Program::LinkProgram: Trying to add a nullptr shader." << std::endl;
            return;
        }
        shaders.push_back(shader);
    }
    // Through the renderer, so that its record of the current program stays true.
    Renderer::setProgram(nullptr);
    const GLuint program = gl.CreateProgram();
    if (program == 0) {
        GetLogStream() << "ERROR Program::CompileProgram: OpenGL could not create a new program" << std::endl;
        return;
    }
    for (const std::shared_ptr<Shader>& shader : list) {
        gl.AttachShader(program, shader->getGLShader());
        shader->addProgram(name);
    }
    gl.LinkProgram(program);
    // A linked program no longer needs its shader objects, and detaching lets them be deleted
    // independently.
    for (const std::shared_ptr<Shader>& shader : list)
        gl.DetachShader(program, shader->getGLShader());
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) {
        // The member is set only after a successful link, so IsLoaded stays false after a failure.
        glProgram = program;
        return;
    }
    GetLogStream() << "ERROR Program::CompileProgram: Could not link the program" << std::endl;
    LogInfo(program);
    // Nothing holds the failed object: without this every failed link and reload would leak one.
    gl.DeleteProgram(program);
}

int Program::getUniformLocation(const std::string& uniform) const {
    const auto found = uniforms.find(uniform);
    return found == uniforms.end() ? -1 : found->second;
}

void Program::LookUpUniforms() {
    // A renderer uniform that the record does not list gets -1, even if the program uses it.
    for (int i = 0; i < Renderer::UniformCount; ++i)
        rendererLocations[i] = getUniformLocation(Renderer::kUniformNames[i]);
}

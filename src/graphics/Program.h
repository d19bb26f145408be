#pragma once
// A linked GL program made of shaders, with the locations of the uniforms its table record lists.
#include "foundation/Persistence.h"
#include "graphics/Renderer.h"
#include "objects/IResource.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Shader;

class Program : public IPersistable, public IResource {
public:
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() override;

    // {"name", "shaders": [names in attach order], "uniforms": [names]}.
    void Load(const Json::Value& record) override;
    // {"name", "shaders"}; a shader that no longer exists is written as "".
    Json::Value Save() const override;

    const std::string& GetName() const override { return name; }
    // Links the same shaders again and looks every listed uniform up anew.
    void Reload() override;
    void Free() override;
    bool IsLoaded() const override { return glProgram != 0; }

    // A missing shader or a failed link leaves the program unlinked.
    void CompileProgram(const std::vector<std::shared_ptr<Shader>>& list);

    unsigned getGLProgram() const { return glProgram; }
    // -1 for a name the record did not list or the linked program does not use.
    int getUniformLocation(const std::string& uniform) const;
    const std::unordered_map<std::string, int>& getUniforms() const { return uniforms; }
    // The renderer's uniforms, in its order.
    const Renderer::UniformLocations& getRendererLocations() const { return rendererLocations; }

private:
    void LookUpUniforms();

    std::string name;
    unsigned glProgram = 0;
    std::vector<std::weak_ptr<Shader>> shaders;
    std::unordered_map<std::string, int> uniforms;
    std::shared_ptr<unsigned> useCount;
    Renderer::UniformLocations rendererLocations;
};

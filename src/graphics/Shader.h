#pragma once
// One compiled GLSL stage read from a source file. It remembers the programs that link it, so that
// reloading it relinks them.
#include "foundation/Persistence.h"
#include "objects/IResource.h"

#include <memory>
#include <set>
#include <string>

class Shader : public IPersistable, public IResource {
public:
    Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader() override;

    // {"name", "filename"}: the stage comes from the file name.
    void Load(const Json::Value& record) override;
    Json::Value Save() const override;

    const std::string& GetName() const override { return name; }
    const std::string& GetPath() const override { return filename; }
    // Compiles the file again and relinks every program that uses the shader.
    void Reload() override;
    void Free() override;
    // A shader that failed to compile keeps its GL object and counts as loaded.
    bool IsLoaded() const override { return glShader != 0; }

    // Reads the file, or "<file>.ldata" through the parser's read-side transform, and compiles it.
    void LoadFromFile(const std::string& file, unsigned stage);
    void CompileShader(const std::string& source, unsigned stage);

    unsigned getGLShader() const { return glShader; }
    const std::set<std::string>& getPrograms() const { return programs; }
    void addProgram(const std::string& program) { programs.insert(program); }

private:
    unsigned glShader = 0;
    std::string name;
    std::string filename;
    std::set<std::string> programs;
    std::shared_ptr<unsigned> useCount;
};

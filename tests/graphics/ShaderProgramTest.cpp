/*
 * These tests drive shader and program loading through the graphics system's own entry point and
 * check the outcome in three places: the stored resources, the log and the GL objects. A test
 * writes shader sources into its folder, builds a JSON table that names them and hands it to Load,
 * then looks the results up in the ResourceManager by name. Source files must be written before
 * the table is loaded, and again before a reload, since the sources come from disk. The log
 * gathers across a test, so it is copied or cleared wherever a later check must not match an
 * earlier message.
 */
#include "GraphicsTestSupport.h"

#include "foundation/Parser.h"
#include "graphics/Program.h"
#include "graphics/Shader.h"
#include "objects/ResourceManager.h"

namespace {

// Both sources use their uniforms to compute an output. A linker may drop a uniform that affects
// nothing, and its location would then read -1.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
uniform mat3 obj_mtx;
void main() { gl_Position = vec4((obj_mtx * vec3(position, 1.0)).xy, 0.0, 1.0); }
)";
const char* const kFragment = R"(#version 330 core
uniform vec4 obj_color;
out vec4 frag_color;
void main() { frag_color = obj_color; }
)";
// Uses a second uniform, so a reload can move the locations.
const char* const kFragmentTwo = R"(#version 330 core
uniform vec4 tint;
uniform vec4 obj_color;
out vec4 frag_color;
void main() { frag_color = obj_color * tint; }
)";

// The helpers named Shader and Program hide the classes of the same names inside this fixture and
// its tests. That is why the classes are written as `class Shader` and `class Program` throughout.
class ShaderProgramTest : public GraphicsTest {
protected:
    // Makes one shader record as JSON text. The file name gets the test folder in front, while the
    // text is inserted without escaping, so names must hold no quotes or backslashes.
    std::string Shader(const std::string& name, const std::string& file) {
        return "{\"name\": \"" + name + "\", \"filename\": \"" + Folder() + file + "\"}";
    }
    // The lists are the inside of a JSON array with the quotes already in place, such as
    // "\"T_vert\", \"T_frag\"". An empty string gives an empty array.
    std::string Program(const std::string& name, const std::string& shaders, const std::string& uniforms) {
        return "{\"name\": \"" + name + "\", \"shaders\": [" + shaders + "], \"uniforms\": [" + uniforms +
               "]}";
    }
    // Joins the records into a single table and loads it in one call. Several records are passed
    // as one string with commas between them.
    int Load(const std::string& shaders, const std::string& programs) {
        const std::string path =
            WriteFile("table.json", "{\"Shaders\": {\"Shader\": [" + shaders +
                                        "]}, \"Programs\": {\"Program\": [" + programs + "]}}");
        return graphics->LoadAllPrograms(path);
    }
    static std::shared_ptr<class Shader> FindShader(const std::string& name) {
        return ResourceManager::getInstance().getResource<class Shader>(name);
    }
    static std::shared_ptr<class Program> FindProgram(const std::string& name) {
        return ResourceManager::getInstance().getResource<class Program>(name);
    }
    // Asks GL itself which stage the shader object was created for. The shader is dereferenced, so
    // it must have been found.
    static GLint Stage(const std::shared_ptr<class Shader>& shader) {
        GLint type = 0;
        gl.GetShaderiv(shader->getGLShader(), GL_SHADER_TYPE, &type);
        return type;
    }
};

// T_both has both extensions in its name, c.frag.vert, and must become a vertex shader. T_after
// follows the record that fails, which shows that loading goes on past it.
TEST_F(ShaderProgramTest, TheFileNameChoosesTheStageAndAnUnknownOneLosesOnlyItsRecord) {
    WriteFile("a.vert", kVertex);
    WriteFile("b.frag", kFragment);
    WriteFile("c.frag.vert", kVertex);
    WriteFile("d.glsl", kVertex);
    Load(Shader("T_vert", "a.vert") + "," + Shader("T_frag", "b.frag") + "," +
             Shader("T_both", "c.frag.vert") + "," + Shader("T_none", "d.glsl") + "," +
             Shader("T_after", "a.vert"),
         Program("T_prog", "\"T_vert\", \"T_frag\"", ""));
    const std::string log = LogText();
    EXPECT_NE(
        log.find("WARNING GraphicsSystem::LoadAllPrograms: WARNING GraphicsSystem::LoadShader:The shader \"" +
                 Folder() + "d.glsl\"has an unknown extension\n"),
        std::string::npos)
        << log;
    EXPECT_EQ(Stage(FindShader("T_vert")), GL_VERTEX_SHADER);
    EXPECT_EQ(Stage(FindShader("T_frag")), GL_FRAGMENT_SHADER);
    EXPECT_EQ(Stage(FindShader("T_both")), GL_VERTEX_SHADER);
    EXPECT_TRUE(FindShader("T_after"));
    // Cleared so that the message found below can only come from this lookup and not from the
    // load.
    ClearLog();
    EXPECT_FALSE(GraphicsSystem::getShader("T_none"));
    EXPECT_NE(LogText().find("Trying to get \"T_none\" and does not exist"), std::string::npos);
    ASSERT_TRUE(FindProgram("T_prog"));
    EXPECT_TRUE(FindProgram("T_prog")->IsLoaded());
    EXPECT_EQ(FindShader("T_vert")->getPrograms(), std::set<std::string>{"T_prog"});
}

TEST_F(ShaderProgramTest, ASourceShippedOnlyScrambledCompiles) {
    // Only hidden.vert.ldata exists on disk, while the table asks for hidden.vert. The load must
    // find the scrambled file by itself and unscramble it before compiling.
    WriteFile("hidden.vert.ldata", Parser::Scramble(kVertex));
    Load(Shader("T_hidden", "hidden.vert"), "");
    ASSERT_TRUE(FindShader("T_hidden"));
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(FindShader("T_hidden")->getGLShader(), GL_COMPILE_STATUS, &compiled);
    EXPECT_TRUE(compiled);
    EXPECT_EQ(LogText().find("ERROR"), std::string::npos) << LogText();
}

// A source that cannot be read leaves no resource behind, unlike one that fails to compile, which
// is stored all the same.
TEST_F(ShaderProgramTest, AMissingSourceIsLoggedAndNotStored) {
    Load(Shader("T_gone", "gone.vert"), "");
    EXPECT_NE(LogText().find("ERROR: Shader file " + Folder() + "gone.vert does not exist\n"),
              std::string::npos);
    ClearLog();
    EXPECT_FALSE(GraphicsSystem::getShader("T_gone"));
}

TEST_F(ShaderProgramTest, ACompileErrorIsStoredAndItsProgramFailsToLinkWithoutLeavingAProgramObject) {
    WriteFile("a.vert", kVertex);
    WriteFile("broken.frag", "#version 330 core\nvoid main() { this is not glsl }\n");
    // GL does not promise which name the next program gets, so the probe's name is only a starting
    // point. The loop at the end looks at eight names, from the probe's to seven above it.
    const GLuint before = [] {
        GLuint probe = gl.CreateProgram();
        gl.DeleteProgram(probe);
        return probe;
    }();
    Load(Shader("T_vert", "a.vert") + "," + Shader("T_broken", "broken.frag"),
         Program("T_prog", "\"T_vert\", \"T_broken\"", "\"obj_mtx\""));
    const std::string log = LogText();
    EXPECT_NE(log.find("ERROR Shader::CompileShader: could not compile the shader\"" + Folder() +
                       "broken.frag\"\n"),
              std::string::npos)
        << log;
    // The broken shader can still be looked up, so the failure first shows up for the program at
    // its link step.
    EXPECT_TRUE(FindShader("T_broken"));
    EXPECT_NE(log.find("ERROR Program::CompileProgram: Could not link the program\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("ResourceManager::Add<class Program>: Not correctly loaded \"T_prog\""),
              std::string::npos);
    ClearLog();
    EXPECT_FALSE(GraphicsSystem::getProgram("T_prog"));
    // The failed program object was deleted: no name from the probe on is a program any more.
    for (GLuint name = before; name < before + 8; ++name)
        EXPECT_FALSE(gl.IsProgram(name)) << name;
}

// The absent shader gives two warnings, one from the lookup by name and one from the link step
// that receives the null pointer. The program is then not stored.
TEST_F(ShaderProgramTest, AMissingShaderLeavesTheProgramUnlinked) {
    WriteFile("a.vert", kVertex);
    Load(Shader("T_vert", "a.vert"), Program("T_prog", "\"T_vert\", \"T_absent\"", ""));
    const std::string log = LogText();
    EXPECT_NE(log.find("WARNING ResourceManager::getResource<class Shader>: Trying to get \"T_absent\""),
              std::string::npos);
    EXPECT_NE(log.find("WARNING Program::LinkProgram: Trying to add a nullptr shader.\n"), std::string::npos);
    ClearLog();
    EXPECT_FALSE(GraphicsSystem::getProgram("T_prog"));
}

// Three cases lead to different results: listed and used gives a real location, listed but
// declared in no shader gives -1, and not listed gives -1 as well.
TEST_F(ShaderProgramTest, UnlistedAndUnusedUniformsReadMinusOne) {
    WriteFile("a.vert", kVertex);
    WriteFile("b.frag", kFragment);
    Load(Shader("T_vert", "a.vert") + "," + Shader("T_frag", "b.frag"),
         Program("T_prog", "\"T_vert\", \"T_frag\"", "\"obj_mtx\", \"obj_color\", \"anim_mtx\""));
    const std::shared_ptr<class Program> program = FindProgram("T_prog");
    ASSERT_TRUE(program);
    EXPECT_GE(program->getUniformLocation("obj_mtx"), 0);
    EXPECT_GE(program->getUniformLocation("obj_color"), 0);
    EXPECT_EQ(program->getUniformLocation("anim_mtx"), -1) << "listed but unused";
    EXPECT_EQ(program->getUniformLocation("proj_mtx"), -1) << "used nowhere and unlisted";
    // The same locations, indexed by the Renderer's enumerators in place of names. Both views must
    // agree, and entries for uniforms the program lacks hold -1.
    const Renderer::UniformLocations& locations = program->getRendererLocations();
    EXPECT_EQ(locations[Renderer::ObjMtx], program->getUniformLocation("obj_mtx"));
    EXPECT_EQ(locations[Renderer::ObjColor], program->getUniformLocation("obj_color"));
    EXPECT_EQ(locations[Renderer::ProjMtx], -1);
    EXPECT_EQ(locations[Renderer::Tex1], -1);
}

TEST_F(ShaderProgramTest, ReloadingAShaderRelinksItsProgramsAndRefreshesTheirLocations) {
    WriteFile("a.vert", kVertex);
    WriteFile("b.frag", kFragment);
    Load(Shader("T_vert", "a.vert") + "," + Shader("T_frag", "b.frag"),
         Program("T_prog", "\"T_vert\", \"T_frag\"", "\"obj_color\", \"tint\""));
    // This pointer is kept across the reload, so the checks after it prove that the existing
    // Program was relinked in place and not replaced by a new one.
    const std::shared_ptr<class Program> program = FindProgram("T_prog");
    ASSERT_TRUE(program);
    // The record lists tint from the start, but the first fragment source does not declare it, so
    // it has no location yet.
    EXPECT_EQ(program->getUniformLocation("tint"), -1);

    // The same file is overwritten and only the shader is told to reload. The program has to
    // follow without being touched by the test.
    WriteFile("b.frag", kFragmentTwo);
    FindShader("T_frag")->Reload();
    EXPECT_TRUE(program->IsLoaded());
    EXPECT_GE(program->getUniformLocation("tint"), 0);
    // Compares the remembered location with a fresh answer from GL. The second source adds a
    // uniform, so a location kept from the first link could now be wrong.
    EXPECT_EQ(program->getUniformLocation("obj_color"),
              gl.GetUniformLocation(program->getGLProgram(), "obj_color"));
    EXPECT_EQ(program->getRendererLocations()[Renderer::ObjColor], program->getUniformLocation("obj_color"));
}

// The shader names keep the order of the table, so index 1 is T_frag. The uniform list is not part
// of what is saved.
TEST_F(ShaderProgramTest, SaveWritesNamesAndFiles) {
    WriteFile("a.vert", kVertex);
    WriteFile("b.frag", kFragment);
    Load(Shader("T_vert", "a.vert") + "," + Shader("T_frag", "b.frag"),
         Program("T_prog", "\"T_vert\", \"T_frag\"", "\"obj_color\""));
    const Json::Value shader = FindShader("T_vert")->Save();
    EXPECT_EQ(shader["name"].asString(), "T_vert");
    EXPECT_EQ(shader["filename"].asString(), Folder() + "a.vert");
    const Json::Value program = FindProgram("T_prog")->Save();
    EXPECT_EQ(program["name"].asString(), "T_prog");
    ASSERT_EQ(program["shaders"].size(), 2u);
    EXPECT_EQ(program["shaders"][1].asString(), "T_frag");
    EXPECT_FALSE(program.isMember("uniforms"));
}

} // namespace

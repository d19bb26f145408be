/*
 * Runs the graphics start-up through the engine and judges it mainly by the log it leaves. Most
 * tests use the shipped shader and font tables, found by relative paths from the working
 * directory; one moves to a folder with a missing and a broken table. Fonts and programs are then
 * looked up, and shutdown is checked for its order. The working directory belongs to the whole
 * process, so a test that changes it must have it put back.
 */
#include "GraphicsTestSupport.h"

#include "graphics/Font.h"
#include "graphics/Program.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"

#include <unistd.h>

namespace {

// Start-up on the shipped data, from the repository root.
class GraphicsStartupTest : public GraphicsTest {
protected:
    // Does not call the base set-up, so each test registers and initialises the system itself,
    // starting from an empty log.
    void SetUp() override {
        ASSERT_TRUE(platform::InitVideo());
        ASSERT_TRUE(platform::CreateGameWindow("GraphicsStartupTest", 1280, 720));
        ClearLog();
    }
    void TearDown() override {
        // Only StartFrom fills "root". Going back matters for later tests, which would otherwise
        // look for the shipped data in the wrong folder.
        if (!root.empty()) {
            ASSERT_EQ(chdir(root.c_str()), 0);
        }
        GraphicsTest::TearDown();
    }
    // Runs the next start-up from a folder that holds only these files.
    void StartFrom(const std::string& folder) {
        // Has to be read before the directory changes, or the way back would be lost.
        root = std::filesystem::current_path().string();
        std::filesystem::create_directories(folder);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }

    std::string root;
};

TEST_F(GraphicsStartupTest, LoadsTheTablesInOrderAndRegistersItsCreators) {
    GraphicsSystem* system = Engine::RegisterSystem<GraphicsSystem>();
    ASSERT_TRUE(system->Init());
    const std::string log = LogText();
    const char* lines[] = {
        "GL Version: ",
        "GraphicsSystem: Loading Shaders and programs: \"data\\load\\shader_programs.json\"\n",
        "Shaders loaded: 10\n",
        "Programs loaded: 7\n",
        "Font::InitialiceFontLibrary: FreeTypeLibrary was correctly initialized.\n",
        "GraphicsSystem: Loading Fonts: \"data\\load\\fonts.json\"\n",
        "Fonts loaded: 2\n"};
    std::size_t at = 0;
    for (const char* line : lines) {
        // Each search starts where the last line was found, so a line that was logged too early
        // counts as missing.
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    for (const char* type : {"Font", "Program", "Shader"})
        EXPECT_TRUE(Factory::FindCreator(type)) << type;
}

// Linking alone is not enough: the matrices must also be active uniforms. GL returns -1 for a name
// that is absent or unused, while 0 is a valid location.
TEST_F(GraphicsStartupTest, EveryShippedProgramLinks) {
    ASSERT_TRUE(Engine::RegisterSystem<GraphicsSystem>()->Init());
    for (const char* name : {"Simple", "Screen", "MaskedTexture", "Particles", "Bar", "Text", "Tail"}) {
        const std::shared_ptr<Program> program = GraphicsSystem::getProgram(name);
        ASSERT_TRUE(program) << name;
        EXPECT_TRUE(program->IsLoaded()) << name;
        EXPECT_GE(program->getUniformLocation("obj_mtx"), 0) << name;
        EXPECT_GE(program->getUniformLocation("proj_mtx"), 0) << name;
    }
    // Every frame starts with "Simple".
    GLint current = 0;
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<unsigned>(current), GraphicsSystem::getProgram("Simple")->getGLProgram());
}

TEST_F(GraphicsStartupTest, MissingShaderTableAndBadFontTableAreLoggedAndStartUpGoesOn) {
    StartFrom(Folder() + "no-shaders");
    // The JSON breaks off after the key, so the file opens but cannot be parsed. The system asks
    // for it with backslashes although it is written with slashes; the parse message shows that it
    // was found all the same.
    WriteFile("no-shaders/data/load/fonts.json", "{ \"Fonts\": ");
    GraphicsSystem* system = Engine::RegisterSystem<GraphicsSystem>();
    ASSERT_TRUE(system->Init());
    const std::string log = LogText();
    EXPECT_NE(
        log.find("WARNING GraphicsSystem::LoadAllPrograms: ERROR Parser::ParseFile: Unable to open the file "
                 "\"data\\load\\shader_programs.json\"\n"),
        std::string::npos)
        << log;
    // A missing table still ends with counts of zero, while the broken font table logs no count
    // and makes LoadAllFonts return -1.
    EXPECT_NE(log.find("Shaders loaded: 0\nPrograms loaded: 0\n"), std::string::npos) << log;
    EXPECT_NE(
        log.find("WARNING GraphicsSystem::LoadAllFonts: ERROR Parser::ParseFile: Unable to parse the file"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("Fonts loaded: "), std::string::npos) << log;
    EXPECT_EQ(system->LoadAllFonts("data\\load\\fonts.json"), -1);
    // The FreeType library is set up even though no font could be loaded.
    EXPECT_TRUE(Font::isFontLibraryInitialised());
}

// A FreeType face belongs to its library and must not be freed after it, so each font's message
// has to come before the library's.
TEST_F(GraphicsStartupTest, FontsAreFreedBeforeFreeTypeShutsDown) {
    ASSERT_TRUE(Engine::RegisterSystem<GraphicsSystem>()->Init());
    ClearLog();
    // Clearing the engine must free the fonts and shut the library down without further calls.
    Engine::Clear();
    const std::string log = LogText();
    const std::size_t shutdown = log.find("Font::ShutdownFontLibrary: Freeing FreeTypeLibrary.\n");
    ASSERT_NE(shutdown, std::string::npos) << log;
    for (const char* font : {"Font::Free: Freeing FreeType font \"DejaVuSans\".\n",
                             "Font::Free: Freeing FreeType font \"DejaVuSansBold\".\n"}) {
        const std::size_t freed = log.find(font);
        ASSERT_NE(freed, std::string::npos) << font;
        EXPECT_LT(freed, shutdown);
    }
    EXPECT_FALSE(Font::isFontLibraryInitialised());
    // The manager must not hold on to fonts whose library is gone.
    EXPECT_EQ(ResourceManager::getInstance().getResourceCount<Font>(), 0u);
}

} // namespace

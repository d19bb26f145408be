// The table files of the graphics system: shaders and programs, fonts, textures, sprite layers.
#include "graphics/GraphicsSystem.h"

#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "graphics/Animation.h"
#include "graphics/Font.h"
#include "graphics/GraphicsFiles.h"
#include "graphics/Program.h"
#include "graphics/Shader.h"
#include "graphics/SpriteLayer.h"
#include "graphics/Texture.h"
#include "objects/ParseCollection.h"
#include "objects/ResourceManager.h"

#include <json/json.h>

#include <functional>

namespace {

constexpr const char* kProgramsWarning = "WARNING GraphicsSystem::LoadAllPrograms: ";

} // namespace

// Shaders load before programs. The result is the number of programs the manager holds afterwards,
// those from earlier calls included, and a failure still returns that count rather than -1.
int GraphicsSystem::LoadAllPrograms(const std::string& path) {
    ResourceManager& resources = ResourceManager::getInstance();
    GetLogStream() << "GraphicsSystem: Loading Shaders and programs: \"" << path << "\"" << std::endl;
    try {
        // The value is const, so reading a missing section gives null instead of inserting a
        // member.
        const Json::Value file = Parser::ParseFile(path);
        // A shader that throws (an unknown stage) loses only its own record: every later shader,
        // and every program, still loads.
        const Json::Value& shaders = file["Shaders"];
        if (shaders.isObject()) {
            for (const std::string& type : shaders.getMemberNames()) {
                const Json::Value& member = shaders[type];
                // Wraps one record in an object of its own so that ParseCollection sees a complete
                // table: {"Shader": [a, b]} becomes two calls, {"Shader": a} and {"Shader": b},
                // each with its own catch.
                const auto loadOne = [&](const Json::Value& record) {
                    Json::Value single(Json::objectValue);
                    single[type] = record;
                    try {
                        ParseCollection<Shader>(single, this, &GraphicsSystem::AddShader);
                    } catch (const std::exception& error) {
                        LogTableFailure(kProgramsWarning, error);
                    }
                };
                if (member.isArray()) {
                    for (const Json::Value& record : member)
                        loadOne(record);
                } else {
                    // A member that is not an array counts as a single record.
                    loadOne(member);
                }
            }
        }
        // An exception from here reaches the outer catch, after which the totals below are still
        // logged and returned.
        ParseCollection<Program>(file["Programs"], this, &GraphicsSystem::AddProgram);
    } catch (const std::exception& error) {
        LogTableFailure(kProgramsWarning, error);
    }
    const int programs = static_cast<int>(resources.getResourceCount<Program>());
    GetLogStream() << "Shaders loaded: " << resources.getResourceCount<Shader>() << std::endl;
    GetLogStream() << "Programs loaded: " << programs << std::endl;
    return programs;
}

// Returns the manager's total of fonts, not just those from this file, or -1 when loading throws.
int GraphicsSystem::LoadAllFonts(const std::string& path) {
    GetLogStream() << "GraphicsSystem: Loading Fonts: \"" << path << "\"" << std::endl;
    try {
        const Json::Value file = Parser::ParseFile(path);
        ParseCollection<Font>(file["Fonts"], this, &GraphicsSystem::AddFont);
    } catch (const std::exception& error) {
        LogTableFailure("WARNING GraphicsSystem::LoadAllFonts: ", error);
        return -1;
    }
    const int fonts = static_cast<int>(ResourceManager::getInstance().getResourceCount<Font>());
    GetLogStream() << "Fonts loaded: " << fonts << std::endl;
    return fonts;
}

void GraphicsSystem::LoadCamerasAndSpriteLayers(const std::string& path) {
    // The layers of the first state stay for the whole run.
    if (!spriteLayers.empty())
        return;
    try {
        const Json::Value file = Parser::ParseFile(path);
        // Each record passes through RegisterSpriteLayer, which fills spriteLayers; from then on
        // the check above turns later calls away. A load that registered no layer can be tried
        // again.
        ParseCollection<SpriteLayer>(file["SpriteLayers"], this, &GraphicsSystem::RegisterSpriteLayer);
    } catch (const std::exception& error) {
        LogTableFailure("WARNING GraphicsSystem::LoadCamerasAndSpriteLayers: ", error);
    }
}

// Returns how many textures this call created, 0 for a repeat of the main table, or -1 on an
// exception. Animations are loaded too but counted only in the log.
int GraphicsSystem::LoadAllTextues(const std::string& path, bool loadingFrames) {
    // The path is compared as text, so the backslashes matter: "data/load/textures.json" would
    // load on every call.
    if (path == "data\\load\\textures.json") {
        if (mainTextureTableLoaded)
            return 0;
        // Set before parsing, so a failed first load is not retried.
        mainTextureTableLoaded = true;
    }
    try {
        std::ostream& log = GetLogStream();
        log << "GraphicsSystem: Loading Textures: \"" << path << "\"" << std::endl;
        const Json::Value file = Parser::ParseFile(path);
        const Json::Value& textures = file["Textures"];
        // Marked before anything loads, so a failure half-way still unloads what came in.
        if (file.get("UnloadAll", false).asBool()) {
            // The name is an entry's first element: ["hero", ...] puts "hero" in unloadSet.
            // Entries of other shapes are skipped.
            for (const Json::Value& entry : textures["Texture"])
                if (entry.isArray() && !entry.empty())
                    unloadSet.insert(entry[0].asString());
        } else if (file.isMember("UnloadTextures")) {
            // Read only when UnloadAll is off. The names listed here need not belong to this
            // file's own textures.
            for (const Json::Value& name : file["UnloadTextures"])
                unloadSet.insert(name.asString());
        }
        const std::function<void()> noFrame;
        // Both parses below get the same callback: loadingFrame when frames are wanted, otherwise
        // an empty function.
        const std::function<void()>& perRecord = loadingFrames ? loadingFrame : noFrame;
        // The size of the returned collection counts this call's textures, whereas
        // getResourceCount gives the total in memory.
        const int texturesCreated = static_cast<int>(
            ParseCollection<Texture>(textures, this, &GraphicsSystem::AddTexture, perRecord).size());
        const int animationsCreated = static_cast<int>(
            ParseCollection<Animation>(file["Animations"], this, &GraphicsSystem::AddAnimation, perRecord)
                .size());
        ResourceManager& resources = ResourceManager::getInstance();
        log << "Textures loaded: " << texturesCreated << std::endl;
        log << "Total Textures in memory: " << resources.getResourceCount<Texture>() << std::endl;
        log << "Animations loaded: " << animationsCreated << std::endl;
        log << "Total Animations in memory: " << resources.getResourceCount<Animation>() << std::endl;
        return texturesCreated;
    } catch (const std::exception& error) {
        LogTableFailure("WARNING GraphicsSystem::LoadAllTextues: ", error);
        return -1;
    }
}

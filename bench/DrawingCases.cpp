#include "Cases.h"
#include "EngineDrawing.h"
#include "Interleave.h"
#include "ReferenceDrawing.h"

#include "app/Application.h"
#include "engine/Engine.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include <stdexcept>
#include <string>

namespace bench {

namespace {

constexpr const char* kTexturePath = "data\\bench\\quad.png";
constexpr const char* kTextureTable = "data\\bench\\textures_bench.json";

// The current state's "Load" section through the engine's own loaders, as the state loop runs it,
// and `scene` for its "Init" section, so the frames that follow draw a loaded state.
void EnterCurrentState(Application& application, const std::string& scene) {
    const auto found = application.getStates().find(application.getCurrentStateId());
    if (found == application.getStates().end())
        return;
    const Json::Value& configuration = found->second.configuration;
    const std::string& data = application.getDataFolder();
    GraphicsSystem* graphics = Engine::get<GraphicsSystem>();
    graphics->LoadCamerasAndSpriteLayers(data + configuration["Load"]["Layers_Cameras_file"].asString());
    const Json::Value& textures = configuration["Load"]["Textures_file"];
    if (textures.isArray()) {
        for (const Json::Value& file : textures)
            graphics->LoadAllTextues(data + file.asString(), false);
    } else {
        graphics->LoadAllTextues(data + textures.asString(), false);
    }
    Factory::LoadScene(data + scene);
}

// Every object made after `lastId` is destroyed and released: what a case's set-up added.
void DestroyObjectsAfter(std::int32_t lastId) {
    for (const auto& [id, entity] : Factory::getObjects())
        if (id > lastId)
            entity->Destroy();
    Factory::ReleaseDestroyed();
}

std::int32_t LastObjectId() {
    const Factory::ObjectMap& objects = Factory::getObjects();
    return objects.empty() ? -1 : objects.rbegin()->first;
}

std::string FpsText(double fps) {
    return Fixed(fps, 1) + " fps";
}

Row ComparisonRow(const std::string& group, const std::string& name, const Comparison& result) {
    return Row{group,
               name,
               FpsText(result.EngineFps()) + " (" + Fixed(result.engineSeconds * 1000.0, 2) + " ms)",
               FpsText(result.ReferenceFps()) + " (" + Fixed(result.referenceSeconds * 1000.0, 2) + " ms)",
               Fixed(result.Ratio(), 2),
               StealText(result.stealPercent)};
}

Row PendingRow(const std::string& group, const std::string& name, const Comparison& reference) {
    return Row{group,
               name,
               "pending: not drawn by the engine yet",
               FpsText(reference.ReferenceFps()) + " (" + Fixed(reference.referenceSeconds * 1000.0, 2) +
                   " ms)",
               "-",
               StealText(reference.stealPercent)};
}

// One drawing case: the engine side from `setUp`, the reference built on the same field.
template <class Reference>
void RunQuadCase(Application& application, const std::string& group, int count,
                 bool (*setUp)(const QuadField&), const Options& options, Table& table) {
    const QuadField field = MakeQuadField(count, kTexturePath, kTextureTable);
    if (!WriteQuadTexture(field))
        throw std::runtime_error("cannot write the texture of the drawing cases");
    Reference reference(field);
    const std::string name = "N = " + Count(count);
    const std::int32_t lastId = LastObjectId();
    if (setUp(field)) {
        const Side engine{[&application] { application.Update(); }, nullptr, nullptr};
        table.Add(ComparisonRow(group, name, CompareInterleaved(engine, reference.AsSide(), options.frames)));
    } else {
        table.Add(PendingRow(group, name, MeasureReferenceOnly(reference.AsSide(), options.frames)));
    }
    DestroyObjectsAfter(lastId);
}

const char* GLText(GLenum name) {
    const GLubyte* text = gl.GetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

std::string RunDrawingCases(const RunFolder& folder, const Options& options, Table& table) {
    Application application(WriteBenchSettings(folder, folder.sandboxState));
    // The sandbox's layers, textures and cameras, without its showcase and bodies: what the cases
    // draw is theirs alone.
    EnterCurrentState(application, folder.camerasScene);
    // A few frames first, so the engine has set its viewport and the references copy it.
    for (int frame = 0; frame < 3; ++frame)
        application.Update();
    const std::string renderer = std::string(GLText(GL_RENDERER)) + ", OpenGL " + GLText(GL_VERSION);

    RawClearFrame clear;
    const Side engine{[&application] { application.Update(); }, nullptr, nullptr};
    const Side raw{[&clear] { clear.Frame(); }, nullptr, nullptr};
    table.Add(ComparisonRow("Frame", "sandbox cameras, every layer",
                            CompareInterleaved(engine, raw, options.frames)));

    for (const int count : options.spriteCounts)
        RunQuadCase<RawQuadsFrame>(application, "Sprites", count, &SetUpEngineSprites, options, table);
    for (const int count : options.particleCounts)
        RunQuadCase<RawInstancedFrame>(application, "Particles", count, &SetUpEngineParticles, options,
                                       table);
    return renderer;
}

} // namespace bench

// The graphics resources: the built-in meshes, the add steps and the getters by name.
#include "graphics/GraphicsSystem.h"

#include "graphics/Animation.h"
#include "graphics/Circle.h"
#include "graphics/Font.h"
#include "graphics/GL.h"
#include "graphics/IntancedRenderMesh.h"
#include "graphics/Program.h"
#include "graphics/Quad.h"
#include "graphics/RenderTexture.h"
#include "graphics/Shader.h"
#include "graphics/TailMesh.h"
#include "graphics/TextMesh.h"
#include "objects/ResourceManager.h"

#include <stdexcept>

// Registers the built-in meshes under the names getMesh looks up. Mesh building uploads vertex
// data at once, so an OpenGL context must be current before this runs.
void GraphicsSystem::LoadDefaultMeshes() {
    AddMesh("Text", std::make_shared<TextMesh>());
    AddMesh("TailNormal", std::make_shared<TailMesh>(50, 8));
    AddMesh("Circular_Light", std::make_shared<Circle>(1.0f, kOpaqueWhite, kTransparentBlack, 0.0f));
    AddMesh("InstanceRender", std::make_shared<IntancedRenderMesh>());
    MakeQuad("Quad", 0.5f);

    const std::uint32_t w = kOpaqueWhite;
    // AddTriangle is static and fills one buffer shared by all meshes, so flipped is not named on
    // those lines. Upload must run before the next StartBuildingMesh, which would otherwise throw
    // these triangles away.
    auto flipped = std::make_shared<Quad>();
    flipped->StartBuildingMesh();
    // The top edge (y 0.5) takes v 1 and the bottom edge v 0, the reverse of the background mesh
    // below. The two triangles repeat the corners of the diagonal, which makes six vertices.
    Mesh::AddTriangle({-0.5f, 0.5f, w, 0, 1}, {-0.5f, -0.5f, w, 0, 0}, {0.5f, -0.5f, w, 1, 0});
    Mesh::AddTriangle({0.5f, -0.5f, w, 1, 0}, {0.5f, 0.5f, w, 1, 1}, {-0.5f, 0.5f, w, 0, 1});
    flipped->Upload();
    AddMesh("Quad_flip_Y", flipped);

    auto background = std::make_shared<Mesh>(GL_TRIANGLES);
    background->StartBuildingMesh();
    // u runs from 0 to 4, so a texture with repeat wrapping shows four times across the one-unit
    // width.
    Mesh::AddTriangle({-0.5f, 0.5f, w, 0, 0}, {-0.5f, -0.5f, w, 0, 1}, {0.5f, -0.5f, w, 4, 1});
    Mesh::AddTriangle({0.5f, -0.5f, w, 4, 1}, {0.5f, 0.5f, w, 4, 0}, {-0.5f, 0.5f, w, 0, 0});
    background->Upload();
    AddMesh("BGMesh", background);
}

// The stage comes from the file name, matched anywhere in it: "blur.vert.glsl" is a vertex shader,
// and ".vert" wins if both appear. A name with neither throws before LoadFromFile runs.
void GraphicsSystem::LoadShader(Shader& shader, const std::string& filename) {
    unsigned stage = 0;
    if (filename.find(".vert") != std::string::npos)
        stage = GL_VERTEX_SHADER;
    else if (filename.find(".frag") != std::string::npos)
        stage = GL_FRAGMENT_SHADER;
    else
        throw std::runtime_error("WARNING GraphicsSystem::LoadShader:The shader \"" + filename +
                                 "\"has an unknown extension\n");
    shader.LoadFromFile(filename, stage);
}

// ParseCollection receives this and the other table add steps as member pointers, so their shape,
// one shared pointer in and the same one out, must stay alike.
std::shared_ptr<Shader> GraphicsSystem::AddShader(std::shared_ptr<Shader> shader) {
    ResourceManager::getInstance().Add<Shader>(shader);
    return shader;
}

std::shared_ptr<Program> GraphicsSystem::AddProgram(std::shared_ptr<Program> program) {
    ResourceManager::getInstance().Add<Program>(program);
    return program;
}

std::shared_ptr<Font> GraphicsSystem::AddFont(std::shared_ptr<Font> font) {
    ResourceManager::getInstance().Add<Font>(font);
    return font;
}

std::shared_ptr<Texture> GraphicsSystem::AddTexture(std::shared_ptr<Texture> texture) {
    ResourceManager::getInstance().Add<Texture>(texture);
    return texture;
}

std::shared_ptr<Animation> GraphicsSystem::AddAnimation(std::shared_ptr<Animation> animation) {
    ResourceManager::getInstance().Add<Animation>(animation);
    return animation;
}

std::shared_ptr<Mesh> GraphicsSystem::AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh) {
    // Add takes no name argument, so the mesh has to carry its name before it is handed over.
    if (mesh)
        mesh->setName(name);
    ResourceManager::getInstance().Add<Mesh>(mesh);
    return mesh;
}

// halfSize is the distance from centre to edge: 0.5 gives a quad one unit wide.
std::shared_ptr<Quad> GraphicsSystem::MakeQuad(const std::string& name, float halfSize) {
    auto quad = std::make_shared<Quad>(halfSize, kOpaqueWhite);
    AddMesh(name, quad);
    return quad;
}

// An empty name means no mesh and skips the manager, as in getProgram and getTexture; the
// remaining getters pass it on.
std::shared_ptr<Mesh> GraphicsSystem::getMesh(const std::string& name) {
    return name.empty() ? nullptr : ResourceManager::getInstance().getResource<Mesh>(name);
}

std::shared_ptr<Program> GraphicsSystem::getProgram(const std::string& name) {
    return name.empty() ? nullptr : ResourceManager::getInstance().getResource<Program>(name);
}

std::shared_ptr<Texture> GraphicsSystem::getTexture(const std::string& name) {
    return name.empty() ? nullptr : ResourceManager::getInstance().getResource<Texture>(name);
}

std::shared_ptr<RenderTexture> GraphicsSystem::getRenderTexture(const std::string& name) {
    return ResourceManager::getInstance().getResource<RenderTexture>(name);
}

// width and height count only when the texture is made: one already held under this name comes
// back at its own size.
std::shared_ptr<RenderTexture> GraphicsSystem::getOrMakeRenderTexture(const std::string& name, int width,
                                                                      int height) {
    ResourceManager& resources = ResourceManager::getInstance();
    // The storage is asked for only once at least one render texture exists.
    if (resources.getResourceCount<RenderTexture>() > 0)
        if (auto held = std::dynamic_pointer_cast<RenderTexture>(
                resources.getResourceStorage<RenderTexture>()->Get(name)))
            return held;
    return MakeRenderTexture(name, width, height);
}

// A target that failed to load is not registered, so a later getOrMakeRenderTexture call with that
// name tries again.
std::shared_ptr<RenderTexture> GraphicsSystem::MakeRenderTexture(const std::string& name, int width,
                                                                 int height) {
    auto target = std::make_shared<RenderTexture>(name, width, height);
    if (!target->IsLoaded())
        return nullptr;
    ResourceManager::getInstance().Add<RenderTexture>(target);
    return target;
}

std::shared_ptr<Shader> GraphicsSystem::getShader(const std::string& name) {
    return ResourceManager::getInstance().getResource<Shader>(name);
}

std::shared_ptr<Font> GraphicsSystem::getFont(const std::string& name) {
    return ResourceManager::getInstance().getResource<Font>(name);
}

std::shared_ptr<Animation> GraphicsSystem::getAnimation(const std::string& name) {
    return ResourceManager::getInstance().getResource<Animation>(name);
}

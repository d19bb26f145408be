// The graphics system's sprite layers and camera table.
#include "graphics/GraphicsSystem.h"

#include "foundation/Log.h"
#include "graphics/Camera.h"
#include "graphics/SpriteLayer.h"

// Only null is refused. The two checks below just warn, so a layer with a taken name is still
// added, and getSpriteLayer then returns whichever comes first in the list.
std::shared_ptr<SpriteLayer> GraphicsSystem::RegisterSpriteLayer(std::shared_ptr<SpriteLayer> layer) {
    std::ostream& log = GetLogStream();
    if (!layer) {
        log << "WARNING GraphicsSystem::RegisterSpriteLayer: adding a nullptr layer" << std::endl;
        return nullptr;
    }
    for (const std::shared_ptr<SpriteLayer>& held : spriteLayers) {
        if (held == layer) {
            log << "WARNING GraphicsSystem::RegisterSpriteLayer: adding a duplicate of an SpriteLayer \""
                << layer->getName() << "\"" << std::endl;
            break;
        }
    }
    for (const std::shared_ptr<SpriteLayer>& held : spriteLayers) {
        if (held->getName() == layer->getName()) {
            log << "WARNING GraphicsSystem::RegisterSpriteLayer: registering a sprite layer with a "
                   "duplicated name \""
                << layer->getName() << "\"" << std::endl;
            break;
        }
    }
    layer->setSelf(layer);
    // The layer goes to the end of the list whatever its place, so the order is marked as stale.
    layerOrderDirty = true;
    spriteLayers.push_back(layer);
    return layer;
}

std::shared_ptr<SpriteLayer> GraphicsSystem::getSpriteLayer(const std::string& name) const {
    for (const std::shared_ptr<SpriteLayer>& layer : spriteLayers)
        if (layer->getName() == name)
            return layer;
    return nullptr;
}

// A camera already in the table comes back unchanged, while a different one with a taken name
// replaces the older entry.
std::shared_ptr<Camera> GraphicsSystem::RegisterCamera(std::shared_ptr<Camera> camera) {
    std::ostream& log = GetLogStream();
    if (!camera) {
        log << "WARNING GraphicsSystem::RegisterCamera: trying to add a nullptr camera" << std::endl;
        return nullptr;
    }
    for (const auto& [name, held] : cameras) {
        if (held == camera) {
            log << "WARNING GraphicsSystem::RegisterCamera: trying to add a duplicated camera" << std::endl;
            return camera;
        }
        if (name == camera->getName()) {
            log << "WARNING GraphicsSystem::RegisterCamera: registering a camera with a duplicated name \""
                << camera->getName() << "\"" << std::endl;
            break;
        }
    }
    // Assignment drops the table's hold on a camera that had this name.
    cameras[camera->getName()] = camera;
    return camera;
}

void GraphicsSystem::UnregisterCamera(Camera* camera) {
    if (!camera)
        return;
    const auto found = cameras.find(camera->getName());
    // The pointer check protects a successor: if B replaced A under "Main", unregistering A leaves
    // B in place. Erasing destroys the camera when the table held the last reference.
    if (found != cameras.end() && found->second.get() == camera)
        cameras.erase(found);
}

std::shared_ptr<Camera> GraphicsSystem::getCamera(const std::string& name) const {
    // find adds no entry for an unknown name, which operator[] would.
    const auto found = cameras.find(name);
    return found == cameras.end() ? nullptr : found->second;
}

#pragma once
// Tests inside the running game (the player driver): the frame read back as a player sees it,
// plain colours told apart, a pause made as the pause menu makes it.
#include "engine/Engine.h"
#include "foundation/events/EventDispatcher.h"
#include "game/player/PlayerDriver.h"
#include "game/ui/PauseEvents.h"
#include "graphics/Camera.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Letterbox.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/StateMachineSystem.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ingame {

// The ambient fixture: the shipped archetypes (but the loading screen, whose fade would wait for
// a clock that moves only with the game's frames) and tables, a flat level with props and a
// menu-like screen with the ships.
inline constexpr const char* kAmbientSettings = "tests\\game\\fixtures\\ambient\\Application.json";

using Rgba = std::array<unsigned char, 4>;

inline bool IsMagenta(const Rgba& pixel) {
    return pixel[0] > 2 * pixel[1] + 30 && pixel[2] > 2 * pixel[1] + 30;
}

inline bool IsGreen(const Rgba& pixel) {
    return pixel[1] > 2 * pixel[0] + 30 && pixel[1] > 2 * pixel[2] + 30;
}

inline bool IsBlue(const Rgba& pixel) {
    return pixel[2] > 2 * pixel[0] + 30 && pixel[2] > 2 * pixel[1] + 30;
}

inline std::string Rgb(const Rgba& pixel) {
    return std::to_string(pixel[0]) + " " + std::to_string(pixel[1]) + " " + std::to_string(pixel[2]);
}

// The whole drawn frame, taken once (a read per pixel would be slow), addressed in view units.
class Picture {
public:
    static Picture Grab() {
        Picture picture;
        const platform::WindowSize client = platform::GetClientSize();
        picture.width = client.width;
        picture.height = client.height;
        picture.box = ComputeLetterbox(client.width, client.height);
        picture.rgba.resize(static_cast<std::size_t>(client.width) * client.height * 4);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, client.width, client.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
        return picture;
    }

    // The pixel at a point of the 1280 x 720 view, origin at the centre; black outside the window.
    Rgba At(const Vector2& view) const {
        const float perUnit = box.width / static_cast<float>(kVirtualWidth);
        const int x = static_cast<int>(box.offsetX + (view.x + 640.0f) * perUnit);
        const int y = static_cast<int>(box.offsetY + (view.y + 360.0f) * perUnit);
        if (x < 0 || y < 0 || x >= width || y >= height)
            return Rgba{};
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
        return Rgba{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }

private:
    int width = 0;
    int height = 0;
    Letterbox box;
    std::vector<unsigned char> rgba;
};

inline Vector2 WorldOf(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<TransformComponent>()->getWorldTransform().translation;
}

inline std::shared_ptr<Camera> LayerCamera(const char* layer) {
    return Engine::find<GraphicsSystem>()->getSpriteLayer(layer)->getCamera();
}

// A pause as the pause menu makes one: the three systems off and the event, then the reverse.
inline void SetPaused(bool paused) {
    Engine::find<StateMachineSystem>()->setActive(!paused);
    Engine::find<PhysicsSystem>()->setActive(!paused);
    Engine::find<CollisionSystem>()->setActive(!paused);
    if (paused) {
        PauseStartedEvent event;
        kesh::EventDispatcher::getInstance().SendEvent(event);
    } else {
        PauseEndedEvent event;
        kesh::EventDispatcher::getInstance().SendEvent(event);
    }
}

// The log's lines holding `part`, but for those naming one of `known`: the pause menu the shipped
// data does not have yet, the loading screen the ambient fixture leaves out.
inline std::string LinesWith(const std::string& log, const std::string& part,
                             const std::vector<std::string>& known = {"\"Menu_pause\"",
                                                                      "\"LoadingScreen\""}) {
    std::string found;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        bool excused = false;
        for (const std::string& name : known)
            excused = excused || line.find(name) != std::string::npos;
        if (!excused && line.find(part) != std::string::npos)
            found += line + "\n";
        start = end + 1;
    }
    return found;
}

} // namespace ingame

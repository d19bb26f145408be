#pragma once
// Runs the real game from its main menu (the shipped menu data, windowed, on a clock that moves
// exactly 1/60 s a frame, a save folder of the test's own) and hands every frame to a script
// that pushes keys, mouse and pad; records each frame's state and collects the log.
#include "foundation/Vector2.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppStateChangeEvent;
class ButtonComponent;
class Entity;
class MenuComponent;
class PostRenderEvent;

class MenuDriver : public kesh::ListenerHandler {
public:
    MenuDriver();
    ~MenuDriver() override;

    // Runs "Level16" until it asks to quit or for another state; the exit code the game would
    // give: 0 for a quit.
    int Run();

    // At the start of every frame, after input was polled, with the frame's number in the run
    // and the state's name.
    std::function<void(int frame, const std::string& state)> script;
    // When the frame is drawn, before the buffers swap.
    std::function<void(int frame)> drawn;

    static void Press(std::uint64_t key);
    static void Release(std::uint64_t key);
    static void MouseButton(bool down);
    static void PointAt(const Vector2& view);
    static std::array<unsigned char, 4> PixelAt(const Vector2& view);
    static void Quit();

    static std::shared_ptr<Entity> Object(const std::string& name);
    static std::shared_ptr<MenuComponent> Menu();
    // The descendant of a live object.
    static std::shared_ptr<Entity> Child(const std::string& parent, const std::string& name);
    // The name of the highlighted button; empty when none.
    static std::string Highlighted();

    std::vector<std::string> states;
    // The states asked for, with the frame of the request; the run ends at the first one (the
    // next state is not loaded).
    std::vector<std::pair<std::string, int>> requested;
    std::string log;

private:
    void OnFrame(const LogicUpdateEvent& event);
    void OnRendered(const PostRenderEvent& event);
    void OnChange(AppStateChangeEvent& event);
    int frame = -1;
};

// One picture of the game: runs the real application headless on a copy of data/ whose
// "initial_state" is the state asked for, and writes the back buffer of a fixed frame as a PNG.
// Nothing is added to the game: this drives it the way the end-to-end tests do, its random
// source seeded alike on every run.
//
//     screenshot <state> <output.png> [frames] [input...]      (from the repository root)
//
// Inputs, by frame of the state:
//   aim@N[:X,Y]   draws the bow as a player would: from frame N the pointer rests at X,Y pixels
//                 from the view's centre (y down; up and right of it by default) and the right
//                 button is held;
//   walk@N:M      holds the right-walk key from frame N to frame M;
//   place@N:X,Y   puts the hero at the world point at frame N, at rest and in control, as a
//                 debug aid would: a level's later places are shot without playing up to them.
#include "app/Application.h"
#include "app/Input.h"
#include "app/WindowManager.h"
#include "foundation/Log.h"
#include "foundation/Parser.h"
#include "foundation/Vector2.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/GL.h"
#include "graphics/RenderEvents.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"
#include "support/FakeClock.h"
#include "support/headless/Headless.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The window the game makes has a 1280 x 720 surface; the shot is the whole virtual screen.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr std::uint32_t kSeed = 1;

// What the player does, by frame of the state; -1 marks an input not asked for.
struct Inputs {
    int aimFrame = -1;
    // The pointer while aiming, from the view's centre, y down.
    int aimX = 260;
    int aimY = -160;
    int walkFrom = -1;
    int walkTo = -1;
    int placeFrame = -1;
    Vector2 place;
};

// The hero at the point, at rest and in control, whatever he was doing.
void PlaceHero(const Vector2& point) {
    const std::shared_ptr<Entity> hero = Factory::FindObject("red_davide");
    const auto control = hero ? hero->GetComponent<PlayerControlComponent>() : nullptr;
    if (!control) {
        std::cerr << "screenshot: no hero to place\n";
        return;
    }
    hero->GetComponent<TransformComponent>()->transform.get().translation = point;
    if (const auto body = hero->GetComponent<PhysicsComponent>())
        body->velocity = Vector2();
    control->hasControl = true;
    control->ChangeState("Idle");
}

class FrameGrabber : public kesh::ListenerHandler {
public:
    FrameGrabber(int frame, const Inputs& inputs) : frame(frame), inputs(inputs) {
        name = "ScreenshotCamera";
        Subscribe<FrameGrabber, const LogicUpdateEvent>(this, &FrameGrabber::OnFrame);
        Subscribe<FrameGrabber, PostRenderEvent>(this, &FrameGrabber::OnPostRender);
    }

    std::vector<unsigned char> pixels;

private:
    void OnFrame(const LogicUpdateEvent& event) {
        if (event.frame == 0) {
            // As a player would: a windowed game, sized to the virtual screen, so nothing is
            // letterboxed.
            platform::PlaceWindow(0, 0, kWidth, kHeight);
        }
        if (event.frame == inputs.placeFrame)
            PlaceHero(inputs.place);
        if (event.frame == inputs.walkFrom)
            HandleInputMessage(platform::MessageKind::KeyDown, kWalkKey);
        if (event.frame == inputs.walkTo)
            HandleInputMessage(platform::MessageKind::KeyUp, kWalkKey);
        if (event.frame == inputs.aimFrame) {
            SDL_WarpMouseInWindow(WindowManager::GetHandle(), kWidth / 2 + inputs.aimX,
                                  kHeight / 2 + inputs.aimY);
            HandleInputMessage(platform::MessageKind::RightButtonDown, 0);
        }
        shootThisFrame = event.frame == frame;
        if (event.frame > frame)
            Application::getInstance().quit();
    }

    // Everything is drawn and the buffers are not swapped yet.
    void OnPostRender(PostRenderEvent&) {
        if (!shootThisFrame || !pixels.empty())
            return;
        std::vector<unsigned char> rows(static_cast<std::size_t>(kWidth) * kHeight * 4);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // GL's rows run bottom-up; the frame is opaque whatever the buffer's alpha says.
        pixels.resize(rows.size());
        const std::size_t stride = static_cast<std::size_t>(kWidth) * 4;
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * stride), stride,
                        pixels.begin() + static_cast<std::ptrdiff_t>(y * stride));
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
        Application::getInstance().quit();
    }

    static constexpr std::uint64_t kWalkKey = 'D';
    int frame;
    Inputs inputs;
    bool shootThisFrame = false;
};

// A developer's copy of the settings: windowed, starting in the state asked for.
void StartIn(const std::string& state) {
    const std::string path = "data/load/Application.json";
    Json::Value settings = Parser::ParseFile(path);
    settings["initial_state"] = state;
    settings["full_screen"] = false;
    std::ofstream(path) << Json::StyledWriter().write(settings);
}

// One "aim@N[:X,Y]", "walk@N:M" or "place@N:X,Y"; false for anything else.
bool ReadInput(const std::string& text, Inputs& inputs) {
    std::istringstream in(text);
    std::string kind;
    char separator = 0;
    if (!std::getline(in, kind, '@'))
        return false;
    if (kind == "aim") {
        in >> inputs.aimFrame;
        if (!in.eof() && in.peek() == ':')
            in >> separator >> inputs.aimX >> separator >> inputs.aimY;
    } else if (kind == "walk")
        in >> inputs.walkFrom >> separator >> inputs.walkTo;
    else if (kind == "place")
        in >> inputs.placeFrame >> separator >> inputs.place.x >> separator >> inputs.place.y;
    else
        return false;
    return !in.fail() && (in.eof() || in.peek() == std::char_traits<char>::eof());
}

// The game as its entry point runs it, but for the random source: seeded alike on every run
// rather than from the clock, so the level's life (ships, dust, clouds) is the same in each shot.
void RunSeeded(const std::string& settings) {
    OpenLog();
    try {
        Application application(settings);
        platform::SeedRandom(kSeed);
        while (application.getNextStateId() != Application::kQuit)
            application.RunState();
    } catch (const std::exception& error) {
        GetLogStream() << error.what() << std::endl;
    }
    CloseLog();
}

void PrintProblems(const fs::path& log) {
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);)
        if (line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos)
            std::cerr << "  " << line << "\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: screenshot <state> <output.png> [frames] [input...]\n";
        return 2;
    }
    const std::string state = argv[1];
    const fs::path output = fs::absolute(argv[2]);
    const int frames = argc > 3 ? std::atoi(argv[3]) : 60;
    Inputs inputs;
    for (int i = 4; i < argc; ++i)
        if (!ReadInput(argv[i], inputs)) {
            std::cerr << "screenshot: unknown input " << argv[i] << "\n";
            return 2;
        }

    UseHeadlessDrivers(true);
    const std::string folder = MakeTemporaryFolder("quellon-screenshot-");
    if (folder.empty()) {
        std::cerr << "screenshot: no temporary folder\n";
        return 1;
    }
    // The copy's log and save files stay in the temporary folder too.
    setenv("XDG_DATA_HOME", (folder + "/home").c_str(), 1);
    fs::copy("data", fs::path(folder) / "data", fs::copy_options::recursive);
    const fs::path repository = fs::current_path();
    fs::current_path(folder);

    int result = 1;
    try {
        StartIn(state);
        // Steady frames of about 1/60 s, so a shot shows the same moment on every run.
        FakeClock clock;
        clock.AdvanceOnEveryReading(4000);
        FrameGrabber grabber(frames, inputs);
        RunSeeded("data\\load\\Application.json");
        if (grabber.pixels.empty()) {
            std::cerr << "screenshot: " << state << " never drew frame " << frames << "; its log says:\n";
            PrintProblems(fs::path(folder) / "home/Quellon/Engine.log");
        } else {
            fs::create_directories(output.parent_path());
            if (stbi_write_png(output.string().c_str(), kWidth, kHeight, 4, grabber.pixels.data(),
                               kWidth * 4))
                result = 0;
            else
                std::cerr << "screenshot: cannot write " << output << "\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "screenshot: " << error.what() << "\n";
    }
    fs::current_path(repository);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (result == 0)
        std::cout << output.string() << "\n";
    return result;
}

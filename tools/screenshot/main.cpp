// One picture of the game: runs the real application headless on a copy of data/ whose
// "initial_state" is the state asked for, and writes the back buffer of a fixed frame as a PNG.
// Nothing is added to the game: this drives it the way the end-to-end tests do.
//
//     screenshot <state> <output.png> [frames] [aim@<frame>]      (from the repository root)
//
// "aim@N" draws the bow as a player would: from frame N the pointer rests up and right of the
// view's centre and the right button is held.
#include "app/Application.h"
#include "app/EntryPoint.h"
#include "app/Input.h"
#include "app/WindowManager.h"
#include "foundation/Parser.h"
#include "foundation/events/ListenerHandler.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/GL.h"
#include "graphics/RenderEvents.h"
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

class FrameGrabber : public kesh::ListenerHandler {
public:
    FrameGrabber(int frame, int aimFrame) : frame(frame), aimFrame(aimFrame) {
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
        if (aimFrame >= 0 && event.frame == aimFrame) {
            SDL_WarpMouseInWindow(WindowManager::GetHandle(), kWidth / 2 + 260, kHeight / 2 - 160);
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

    int frame;
    int aimFrame;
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

void PrintProblems(const fs::path& log) {
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);)
        if (line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos)
            std::cerr << "  " << line << "\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: screenshot <state> <output.png> [frames] [aim@<frame>]\n";
        return 2;
    }
    const std::string state = argv[1];
    const fs::path output = fs::absolute(argv[2]);
    const int frames = argc > 3 ? std::atoi(argv[3]) : 60;
    int aimFrame = -1;
    if (argc > 4) {
        const std::string input = argv[4];
        if (input.rfind("aim@", 0) != 0) {
            std::cerr << "screenshot: unknown input " << input << "\n";
            return 2;
        }
        aimFrame = std::atoi(input.c_str() + 4);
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
        FrameGrabber grabber(frames, aimFrame);
        RunGame("data\\load\\Application.json");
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

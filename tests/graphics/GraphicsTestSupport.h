#pragma once
// A game window with the graphics system registered and started on the shipped data, as the
// application does, and a throw-away folder for fixture files.
#include "engine/Engine.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "platform/Window.h"
#include "support/LogCapture.h"

#include "PngFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class GraphicsTest : public testing::Test {
protected:
    // Read-back windows are made at their final size: the offscreen surface keeps its first size.
    void StartGraphics(int width = 1280, int height = 720) {
        ASSERT_TRUE(platform::InitVideo());
        ASSERT_TRUE(platform::CreateGameWindow("GraphicsTest", width, height));
        platform::PlaceWindow(0, 0, width, height);
        graphics = Engine::RegisterSystem<GraphicsSystem>();
        ASSERT_TRUE(graphics->Init());
        ClearLog();
    }
    void SetUp() override { StartGraphics(1280, WindowHeight()); }
    // A taller window shows letterbox bars above and below the virtual screen.
    virtual int WindowHeight() const { return 720; }
    void TearDown() override {
        Engine::Clear();
        graphics = nullptr;
        platform::DestroyGameWindow();
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }

    // A fresh folder per test, under the throw-away home folder of the test run.
    static std::string Folder() {
        const char* home = std::getenv("HOME");
        return std::string(home ? home : "/tmp") + "/graphics-fixtures/";
    }
    // Writes the file (making its folders) and returns its path.
    static std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = Folder() + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // One pixel of the back buffer, bottom-left origin.
    static std::array<unsigned char, 4> Pixel(int x, int y) {
        std::array<unsigned char, 4> pixel{};
        gl.ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    GraphicsSystem* graphics = nullptr;
};

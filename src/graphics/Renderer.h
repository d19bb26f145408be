#pragma once

// The one renderer state, through which drawing code sets the GL viewport without redundant calls.
namespace Renderer {

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 1280;
    int height = 720;
    int unused = 0;
};

// Unless forced, nothing happens when width and height equal the last ones. Otherwise they are
// kept (with x and y, which never move the GL viewport) and the GL viewport becomes
// (0, 0, width, height), or with letterbox the fitted part of the window's client area:
// (left bar, top bar, width x fitted width / 1280, height x fitted height / 720).
void setViewport(int x, int y, int width, int height, int unused, bool letterbox, bool force);
void setViewport(int x, int y, int width, int height, bool letterbox, bool force);

const Viewport& getViewport();

// The GL viewport of a width x height part of the virtual screen, letterboxed into a client area.
void GetLetterboxedViewport(int width, int height, int clientWidth, int clientHeight, int out[4]);

} // namespace Renderer

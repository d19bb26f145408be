/*
 * Checks the mapping from an SDL key, given as its position and its layout meaning, to a Windows
 * virtual key code, using one table of cases.
 */
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    // 0 stands for a key without a code.
    int expected;
};

TEST(VirtualKeysTest, MapsKeysToWindowsCodes) {
    // Where position and meaning disagree, a Latin letter wins: position Q with keycode a gives
    // 65, not 81. A keycode that is no Latin letter falls back on the position, so S gives 83.
    // Left and right Shift or Control share one code, as do both Enter keys.
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 65},
        {SDL_SCANCODE_W, SDLK_w, 87},
        {SDL_SCANCODE_Z, SDLK_z, 90},
        // Letters follow the layout: the key in the place of Q types an A on some keyboards.
        {SDL_SCANCODE_Q, SDLK_a, 65},
        // A layout without Latin letters keeps the position.
        {SDL_SCANCODE_S, 0x0441, 83},
        {SDL_SCANCODE_0, SDLK_0, 48},
        {SDL_SCANCODE_1, SDLK_1, 49},
        {SDL_SCANCODE_9, SDLK_9, 57},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
        {SDL_SCANCODE_TAB, SDLK_TAB, 9},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
        {SDL_SCANCODE_UP, SDLK_UP, 38},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 40},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 16},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 17},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 17},
        {SDL_SCANCODE_LALT, SDLK_LALT, 18},
        {SDL_SCANCODE_F1, SDLK_F1, 112},
        {SDL_SCANCODE_F10, SDLK_F10, 121},
        {SDL_SCANCODE_F12, SDLK_F12, 123},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 46},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 96},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, 188},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},
    };
    // Each scancode occurs once in the table, so printing it is enough to find the failing row.
    for (const KeyCase& c : cases)
        EXPECT_EQ(platform::VirtualKeyFor(c.scancode, c.keycode), c.expected) << "scancode " << c.scancode;
}

} // namespace

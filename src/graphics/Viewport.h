#pragma once
// The size of the GL viewport a sprite layer sets when it draws through a camera.
#include "foundation/Persistence.h"

class Viewport : public IPersistable {
public:
    // A copy of the renderer's current viewport.
    Viewport();
    Viewport(int x, int y, int width, int height, bool positionCentered);

    // "x", "y", "width", "height" (0 when missing) and "position_centered"; a centred viewport
    // stores its lower-left corner.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // Nothing when the size is the renderer's current one; otherwise the renderer's viewport
    // becomes this one, letterboxed (the origin never moves the GL viewport).
    void Apply() const;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool position_centered = false;
};

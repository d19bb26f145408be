#pragma once
// Where a pass drew into its render texture, as pixel boxes. While nobody else binds the texture,
// it holds its clear colour everywhere else, so the pass's next clear can be limited to the boxes:
// a texture several times the screen's size then costs a few small clears a frame, not a full pass.
#include "foundation/Matrix3.h"

#include <memory>
#include <vector>

class RenderTexture;

class DrawnArea {
public:
    // Binds the target and clears it to the current clear colour: only the boxes recorded last
    // time when nothing else can have drawn into it since, the whole of it otherwise.
    void BindAndClear(const std::shared_ptr<RenderTexture>& target);
    // A quad of the unit mesh placed by the matrix, in the virtual screen's units, drawn into the
    // target bound by BindAndClear.
    void AddQuad(const Matrix3& placement);

private:
    struct Box {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
    };

    std::vector<Box> boxes;
    std::weak_ptr<RenderTexture> target;
    // The target's bind count right after this pass bound it.
    unsigned binds = 0;
};

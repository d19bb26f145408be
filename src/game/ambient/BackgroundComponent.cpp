#include "game/ambient/BackgroundComponent.h"

#include "foundation/Matrix3.h"
#include "graphics/GL.h"
#include "graphics/Mesh.h"
#include "graphics/Renderer.h"

void BackgroundComponent::SetTextureTransform() {
    const std::shared_ptr<Mesh> drawn = getMesh();
    if (drawn && drawn->GetName() != "Quad")
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    // Whatever matrix the program held last (an animation cell) would crop the picture.
    Renderer::setUniform(Renderer::AnimMtx, Matrix3());
}

void BackgroundComponent::PostDraw() {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
}

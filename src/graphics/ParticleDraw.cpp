// Drawing an emitter: its live particles age a step and go to the "InstanceRender" mesh's three
// instance buffers, one instanced call per batch of 400.
#include "foundation/MathUtils.h"
#include "graphics/GL.h"
#include "graphics/IntancedRenderMesh.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Program.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"

#include <array>
#include <cstring>

namespace {

constexpr float kPi = 3.1415927f;
constexpr unsigned kBatch = ParticleEmitter::kBatchSize;

// One set of instance arrays for every emitter: drawing happens on the main thread only, and
// nothing is allocated per frame.
struct InstanceArrays {
    // x, y, scale x, scale y.
    std::array<float, kBatch * 4> placement;
    // Degrees.
    std::array<float, kBatch> rotation;
    // r, g, b, a over 255.
    std::array<float, kBatch * 4> color;
};

InstanceArrays& instances() {
    static InstanceArrays arrays;
    return arrays;
}

void Upload(unsigned buffer, GLuint location, GLint floats, const float* data) {
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kBatch * floats * sizeof(float)), data,
                  GL_DYNAMIC_DRAW);
    gl.EnableVertexAttribArray(location);
    gl.VertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, floats * static_cast<GLsizei>(sizeof(float)),
                           nullptr);
    gl.VertexAttribDivisor(location, 1);
}

void DrawBatch(const IntancedRenderMesh& mesh, unsigned count) {
    InstanceArrays& arrays = instances();
    Upload(mesh.getInstanceBufferA(), 3, 4, arrays.placement.data());
    Upload(mesh.getInstanceBufferB(), 4, 1, arrays.rotation.data());
    Upload(mesh.getInstanceBufferC(), 5, 4, arrays.color.data());
    gl.BindVertexArray(mesh.getVertexArray());
    gl.BindBuffer(GL_ARRAY_BUFFER, mesh.getVertexBuffer());
    gl.DrawArraysInstanced(GL_TRIANGLES, 0, mesh.getVertexCount(), static_cast<GLsizei>(count));
}

} // namespace

void ParticleEmitter::Draw(const Matrix3& view, const Transform& parent) {
    if (pool.getLiveCount() > 0) {
        const std::uint8_t previousBlendMode = Renderer::getCurrentBlendMode();
        Mesh* const previousMesh = Renderer::getCurrentMesh();
        Renderer::setProgram(program.lock());
        Renderer::setBlendMode(blendMode);
        Renderer::setTexture(texture.lock());

        const std::shared_ptr<Mesh> heldMesh = mesh.lock();
        const auto* instanced = dynamic_cast<const IntancedRenderMesh*>(heldMesh.get());
        if (!instanced)
            return;

        InstanceArrays& arrays = instances();
        std::memset(&arrays, 0, sizeof arrays);
        gl.BindVertexArray(instanced->getVertexArray());
        Renderer::setUniform(Renderer::ObjMtx, view);

        // base * particle, as Transform composes them, with the base's rotation worked out once.
        Transform base = parent * transform;
        base.translation = emit_in_world ? Vector2() : position;
        const float angle = base.orientation * kPi / 180.0f;
        const float c = math::Cos(angle);
        const float s = math::Sin(angle);
        const Vector2 baseScale = base.scale;

        unsigned pending = 0;
        for (std::size_t i = 0; i < pool.getLiveCount();) {
            Particle& particle = pool[i];
            if (!(particle.lifetime > particle.age)) {
                // The last live particle moves into this slot and is taken next.
                pool.Release(i);
                continue;
            }
            particle.Update(dt);
            const Transform& own = particle.transform;
            const float px = own.translation.x;
            const float py = own.translation.y;
            float* placement = &arrays.placement[pending * 4];
            placement[0] = c * baseScale.x * px + base.translation.x - baseScale.y * s * py;
            placement[1] = s * baseScale.x * px + base.translation.y + baseScale.y * c * py;
            placement[2] = baseScale.x * own.scale.x;
            placement[3] = baseScale.y * own.scale.y;
            arrays.rotation[pending] = base.orientation + own.orientation;
            float* color = &arrays.color[pending * 4];
            color[0] = particle.color.r / 255.0f;
            color[1] = particle.color.g / 255.0f;
            color[2] = particle.color.b / 255.0f;
            color[3] = particle.color.a / 255.0f;
            ++i;
            if (++pending == kBatch) {
                DrawBatch(*instanced, pending);
                pending = 0;
            }
        }
        if (pending > 0)
            DrawBatch(*instanced, pending);

        if (previousMesh) {
            gl.BindVertexArray(previousMesh->getVertexArray());
            gl.BindBuffer(GL_ARRAY_BUFFER, previousMesh->getVertexBuffer());
        }
        gl.DisableVertexAttribArray(3);
        // Before the renderer's first frame there is no mode to go back to.
        if (previousBlendMode <= 2)
            Renderer::setBlendMode(previousBlendMode);
        // The renderer keeps no current colour: the default one, opaque white.
        Renderer::setUniform(Renderer::ObjColor, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (remaining == 0 && !persistent && pool.getLiveCount() == 0)
        finished = true;
}

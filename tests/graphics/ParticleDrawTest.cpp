/*
 * Checks the GL calls an emitter makes when it draws its particles as instances of one quad. A
 * recorder replaces entries of the GL function table with wrappers that note the call and pass it
 * on, so the drawing still happens. The tests arrange their state first, create the recorder,
 * draw, and then read the notes by call name.
 */
#include "GLRecorder.h"
#include "ParticleTestSupport.h"
#include "graphics/Mesh.h"
#include "graphics/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The instanced calls on top of what GLRecorder notes.
class InstancedRecorder : public GLRecorder {
public:
    // The lambdas capture nothing, so they can be stored as plain function pointers; what they use
    // must then be static. Forwarding to the real function keeps the GL state true for later calls
    // in the same draw.
    InstancedRecorder() {
        gl.BufferData = [](GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
            calls.push_back("BufferData " + std::to_string(size));
            real.BufferData(target, size, data, usage);
        };
        gl.VertexAttribDivisor = [](GLuint location, GLuint divisor) {
            calls.push_back("VertexAttribDivisor " + std::to_string(location) + " " +
                            std::to_string(divisor));
            real.VertexAttribDivisor(location, divisor);
        };
        gl.DisableVertexAttribArray = [](GLuint location) {
            calls.push_back("DisableVertexAttribArray " + std::to_string(location));
            real.DisableVertexAttribArray(location);
        };
        gl.DrawArraysInstanced = [](GLenum mode, GLint first, GLsizei count, GLsizei instances) {
            calls.push_back("DrawArraysInstanced " + std::to_string(mode) + " " + std::to_string(first) +
                            " " + std::to_string(count) + " " + std::to_string(instances));
            real.DrawArraysInstanced(mode, first, count, instances);
        };
    }
};

class ParticleDrawTest : public SpriteTest {};

TEST_F(ParticleDrawTest, FourHundredAndFiftyParticlesDrawInTwoInstancedCallsAndTheStateIsRestored) {
    // A lifetime of 10 s against a step of 0.01 s means no particle dies during the draw, so the
    // live count can be checked at the end.
    auto emitter = LoadEmitter(", \"blend_mode\": 1, \"persistent\": true" + Range("lifetime", 10, 10) +
                               Range("emit_rate_per_second", 1000, 1000));
    emitter->Initialize();
    // A pool starts with 100 slots and a full one returns null, so it has to grow before 450
    // particles can be emitted.
    emitter->getPool().Resize(450);
    for (int i = 0; i < 450; ++i)
        ASSERT_NE(emitter->EmitParticle(), nullptr);
    emitter->setDt(0.01f);

    // A sprite's quad is bound, with alpha blending.
    const std::shared_ptr<Mesh> quad = GraphicsSystem::getMesh("Quad");
    quad->Bind();
    Renderer::setBlendMode(0);
    // Created after the quad is bound and the blend mode set, so those two calls are not among the
    // notes.
    InstancedRecorder recorder;
    emitter->Draw(Matrix3{}, Transform{});

    // The numbers are mode, first vertex, vertices per instance and instances. Mode 4 is
    // GL_TRIANGLES, and 450 particles split into a full batch of 400 and a rest of 50.
    EXPECT_EQ(GLRecorder::Calls("DrawArraysInstanced"),
              (std::vector<std::string>{"DrawArraysInstanced 4 0 6 400", "DrawArraysInstanced 4 0 6 50"}));
    // 400 instances need 400 * 16 = 6400 bytes for a four-float attribute and 400 * 4 = 1600 for a
    // single float. The batch of 50 refills the same sizes, not 800 and 200.
    EXPECT_EQ(GLRecorder::Calls("BufferData"),
              (std::vector<std::string>{"BufferData 6400", "BufferData 1600", "BufferData 6400",
                                        "BufferData 6400", "BufferData 1600", "BufferData 6400"}))
        << "each buffer refilled whole for every batch";
    const std::vector<std::string> divisors = GLRecorder::Calls("VertexAttribDivisor");
    ASSERT_EQ(divisors.size(), 6u);
    EXPECT_EQ(divisors[0], "VertexAttribDivisor 3 1");
    EXPECT_EQ(divisors[1], "VertexAttribDivisor 4 1");
    EXPECT_EQ(divisors[2], "VertexAttribDivisor 5 1");

    const std::string additive = "BlendFunc " + std::to_string(GL_SRC_ALPHA) + " " + std::to_string(GL_ONE);
    const std::string alpha =
        "BlendFunc " + std::to_string(GL_SRC_ALPHA) + " " + std::to_string(GL_ONE_MINUS_SRC_ALPHA);
    // Two changes in all: additive is set once for both batches, and alpha comes back at the end.
    EXPECT_EQ(GLRecorder::Calls("BlendFunc"), (std::vector<std::string>{additive, alpha}));
    EXPECT_EQ(Renderer::getCurrentBlendMode(), 0);
    EXPECT_EQ(GLRecorder::Calls("BindVertexArray").back(),
              "BindVertexArray " + std::to_string(quad->getVertexArray()))
        << "the sprite's quad is bound again";
    // The renderer's own record of the bound mesh must match GL's, or a later bind could be judged
    // by stale state.
    EXPECT_EQ(Renderer::getCurrentMesh(), quad.get());
    EXPECT_EQ(GLRecorder::Calls("DisableVertexAttribArray"),
              (std::vector<std::string>{"DisableVertexAttribArray 3"}));
    EXPECT_EQ(emitter->getPool().getLiveCount(), 450u);
}

TEST_F(ParticleDrawTest, WithoutTheInstancingMeshNothingIsDrawnAndTheEmitterNeverFinishes) {
    auto emitter = LoadEmitter(Range("lifetime", 0.5, 0.5));
    emitter->EmitParticle();
    // The emitter was first loaded while the mesh still existed, so it is loaded again after the
    // mesh has been erased.
    ResourceManager::getInstance().FindStorage<Mesh>(false)->resources.erase("InstanceRender");
    emitter->Load(ParseJsonText(EmitterJson(Range("lifetime", 0.5, 0.5))));
    // One step is twice the 0.5 s lifetime, so a lack of elapsed time cannot be why the emitter
    // stays unfinished over three frames.
    emitter->setDt(1.0f);
    InstancedRecorder recorder;
    for (int frame = 0; frame < 3; ++frame)
        emitter->Draw(Matrix3{}, Transform{});
    EXPECT_TRUE(GLRecorder::Calls("DrawArraysInstanced").empty());
    EXPECT_FALSE(emitter->isFinished());
}

} // namespace

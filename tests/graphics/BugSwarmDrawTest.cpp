// The bug swarm's draw on the real renderer, the GL table recorded: one program, texture and
// colour set-up for the swarm, one draw per bug, nothing while the swarm is off screen.
#include "EffectTestSupport.h"

#include "GLRecorder.h"

#include "game/ambient/BugSystemComponent.h"
#include "graphics/Renderer.h"

#include <algorithm>

namespace {

class BugSwarmDrawTest : public EffectTest {
protected:
    // The entity is stored in kept, so the returned component's owner stays alive while the test
    // draws.
    std::shared_ptr<BugSystemComponent> MakeSwarm(const Vector2& at) {
        AddTexture("T_bug", {20, 20, 30, 255});
        kept.push_back(
            MakeEntity("swarm", "{\"TransformComponent\": " + TransformJson(at, {1, 1}) +
                                    ", \"BugSystemComponent\": {\"RenderableComponent\": {\"mesh\": "
                                    "\"Quad\", \"program\": \"Screen\", \"sprite_layer\": \"T_Layer\", "
                                    "\"texture\": \"T_bug\"}, \"bug_scale\": [6, 6], "
                                    "\"circle_max_radius\": 20, \"bug_number\": 7, "
                                    "\"distance_to_change\": 5}}"));
        return kept.back()->GetComponent<BugSystemComponent>();
    }
    static std::size_t Count(const std::string& prefix) {
        // Calls hands back a copy of the recorded lines, and the const reference keeps that copy
        // alive for the count. rfind with position 0 can match only at the start, which makes this
        // a prefix test.
        const auto& calls = GLRecorder::Calls();
        return static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::shared_ptr<Entity>> kept;
};

TEST_F(BugSwarmDrawTest, OneSetUpAndOneDrawPerBugNoneWhenCulled) {
    const struct {
        Vector2 at;
        std::size_t draws;
    } cases[] = {{{0.0f, 0.0f}, 7u}, {{100000.0f, 0.0f}, 0u}};
    for (const auto& c : cases) {
        const auto swarm = MakeSwarm(c.at);
        Renderer::BeginFrame();
        // Started after the swarm is built, so texture and entity set-up are not counted. It ends
        // with each pass, which gives the next MakeSwarm the real table again.
        GLRecorder recorder;
        swarm->Draw(Matrix3{});
        EXPECT_EQ(Count("DrawArrays"), c.draws) << c.at.x;
        // An upper bound fits both cases: seven bugs share one program, and the culled swarm may
        // bind none at all.
        EXPECT_LE(Count("UseProgram"), 1u);
        EXPECT_LE(Count("BindTexture"), 1u);
        EXPECT_LE(Count("BindVertexArray"), 1u);
        kept.clear();
    }
}

} // namespace

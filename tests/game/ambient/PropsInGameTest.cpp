// The props inside the running game on the ambient fixture: grass that puffs as the hero walks by,
// the one prop system through state changes, restarts and quitting, and the swarm and the capsules
// as they are drawn.
#include "app/Application.h"
#include "game/ambient/BugSystemComponent.h"
#include "game/ambient/EnergyCapsulesComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/ObjectHierarchyComponent.h"

#include "game/InGameSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace ingame;

constexpr std::uint64_t kKeyD = 'D';

std::size_t Count(const char* name) {
    return Factory::FindObjects(name).size();
}

// Every object of the name seen so far, each once.
struct Seen {
    void Look(const char* name) {
        for (const std::shared_ptr<Entity>& entity : Factory::FindObjects(name)) {
            bool known = false;
            // Neither pointer ordering before the other means that both share one owner. This
            // still works once the old entity has died, whereas a comparison of addresses could
            // take a new entity in reused memory for an old one.
            for (const std::weak_ptr<Entity>& old : objects)
                known = known || (!old.owner_before(entity) && !entity.owner_before(old));
            if (!known)
                objects.push_back(entity);
        }
    }
    std::vector<std::weak_ptr<Entity>> objects;
};

// The hero is set down left of the tufts at frame 2 and walks right with the key held until frame
// 80. The twenty frames from there to the quit still count puffs and systems, so a late second
// puff or a second system would show up in the totals.
TEST(PropsInGameTest, EachTuftPuffsOnceAsTheHeroWalksByAndOneSystemStepsThemAll) {
    PlayerDriver driver;
    driver.settings = kAmbientSettings;
    Seen puffs;
    // Starts above the expected count so that the first look replaces it. If the script never got
    // past frame 2, the 99 would stay and fail the check.
    std::size_t fewestSystems = 99;
    std::size_t mostSystems = 0;
    float lastX = 0;
    driver.script = [&](int frame) {
        if (frame == 2) {
            PlayerDriver::Place({-250, PlayerDriver::kFloorY});
            PlayerDriver::Press(kKeyD);
        }
        if (frame > 2) {
            // Looked up in every frame because a puff may be gone by the end of the run; Seen
            // remembers it without keeping it alive.
            puffs.Look("mini_prop_reaction_particles");
            fewestSystems = std::min(fewestSystems, Count("PropReactionSystem"));
            mostSystems = std::max(mostSystems, Count("PropReactionSystem"));
            lastX = WorldOf(PlayerDriver::Player()).x;
        }
        if (frame == 80)
            PlayerDriver::Release(kKeyD);
        if (frame == 100)
            PlayerDriver::Quit();
    };
    driver.Run();
    EXPECT_GT(lastX, 120.0f) << "the hero walked past both tufts";
    // Two tufts and one puff each make two. A tuft that puffed again while the hero was still near
    // would add a third object.
    EXPECT_EQ(puffs.objects.size(), 2u);
    EXPECT_EQ(fewestSystems, 1u);
    EXPECT_EQ(mostSystems, 1u);
}

TEST(PropsInGameTest, LeavingTheLevelMakesNoPropSystemAndLeavesNone) {
    // One way out of the level and what is expected after it. An empty nextState means that no
    // state follows, and then only the counts and the log are checked.
    struct Case {
        const char* how;
        std::function<void()> leave;
        const char* nextState;
        std::size_t systemsThere; // in the next state's first frames
    };
    const Case cases[] = {
        {"a state change", [] { Application::getInstance().setState("Level16"); }, "Level16", 0},
        {"a restart", [] { Application::getInstance().restart(); }, "Level1", 1},
        {"a quit", [] { PlayerDriver::Quit(); }, "", 0},
    };
    for (const Case& c : cases) {
        PlayerDriver driver;
        driver.settings = kAmbientSettings;
        bool left = false;
        int framesThere = 0;
        std::size_t systemsThere = 0;
        driver.script = [&](int frame) {
            // The flag lets the level be left once only, even if a following state reaches its own
            // frame 20. The count of one just before leaving shows that there was a system to
            // clean up.
            if (!left && frame == 20) {
                EXPECT_EQ(Count("PropReactionSystem"), 1u) << c.how;
                left = true;
                c.leave();
                return;
            }
            // Frame numbers start again in the next state, and its frames 0 and 1 are passed over.
            // Frames 2 to 11 are the ten that count, and the tenth asks for the quit.
            if (left && frame >= 2) {
                // The highest count is kept, so a system that turned up for a single frame would
                // be noticed even if it was gone again by the tenth.
                systemsThere = std::max(systemsThere, Count("PropReactionSystem"));
                if (++framesThere == 10)
                    PlayerDriver::Quit();
            }
        };
        driver.Run();
        if (*c.nextState) {
            EXPECT_EQ(driver.frames.back().gameState, c.nextState) << c.how;
            EXPECT_EQ(framesThere, 10) << c.how;
        }
        EXPECT_EQ(systemsThere, c.systemsThere) << c.how;
        EXPECT_EQ(Count("PropReactionSystem"), 0u) << c.how << ": none after the quit";
        EXPECT_EQ(LinesWith(driver.log, "ERROR"), "") << c.how;
        EXPECT_EQ(LinesWith(driver.log, "Unable to create the archetype"), "") << c.how;
        EXPECT_EQ(LinesWith(driver.log, "WARNING PropReaction"), "") << c.how;
    }
}

// Plain colours instead of the art, so what is in front shows.
void Paint(const std::shared_ptr<RenderableComponent>& look, unsigned char r, unsigned char g,
           unsigned char b) {
    look->SetTexture(std::shared_ptr<Texture>());
    look->color.value = Color(r, g, b, 255);
}

// Compares what is drawn with where the objects say they are. Frame 90 is read with the rail in
// place and frame 91 with it hidden, and the flat colours tell which object is in front at a
// point. The swarm is checked in both directions: each bug in view has its colour, and each pixel
// of that colour has a bug.
TEST(PropsInGameTest, TheSwarmFliesRoundItsCentreAndCapsulesRunBehindTheirRail) {
    PlayerDriver driver;
    driver.settings = kAmbientSettings;
    std::shared_ptr<BugSystemComponent> swarm;
    std::shared_ptr<Entity> rail;
    int bugsSeen = 0;
    int bugsInView = 0;
    int strayPixels = 0;
    float farthest = 0;
    int swarmPixels = 0;
    int capsulesBehind = 0;
    int capsulesShown = 0;
    int capsulesLooked = 0;
    driver.script = [&](int frame) {
        if (frame == 2) {
            swarm = Factory::FindObject("bug_swarm")->GetComponent<BugSystemComponent>();
            Paint(swarm, 255, 0, 255);
            rail = Factory::FindObject("energy_capsules");
            Paint(rail->GetComponent<RenderableComponent>(), 0, 0, 255);
        }
        // Repeated in every frame, so that a capsule which appears after frame 2 is green too.
        for (const std::shared_ptr<Entity>& capsule : Factory::FindObjects("EnergyCapsule"))
            Paint(capsule->GetComponent<ObjectHierarchyComponent>()->GetChildComponent<RenderableComponent>(
                      "capsule"),
                  0, 255, 0);
        // The rail hides for a frame: what was behind it shows.
        if (frame == 91 || frame == 92)
            rail->GetComponent<RenderableComponent>()->visible.value = frame == 92;
        if (frame == 95)
            PlayerDriver::Quit();
    };
    // Runs once the frame has been drawn, so the grabbed picture and the positions read below
    // belong to the same frame.
    driver.drawn = [&](int frame) {
        if (frame != 90 && frame != 91)
            return;
        const Picture picture = Picture::Grab();
        const std::shared_ptr<Camera> camera = swarm->getCamera();
        for (const std::shared_ptr<Entity>& capsule : Factory::FindObjects("EnergyCapsule")) {
            const auto part =
                capsule->GetComponent<ObjectHierarchyComponent>()->GetChildComponent<TransformComponent>(
                    "capsule");
            // The child's world position is used because the child carries the painted look; the
            // position of the capsule entity itself need not be the same.
            const Vector2 view = camera->WorldToView(part->getWorldTransform().translation);
            if (std::abs(view.x) > 600 || std::abs(view.y) > 330)
                continue;
            // Counted in both frames. With three capsules in view each time this reaches 6, made
            // of 3 blue looks at frame 90 and 3 green ones at frame 91. Each look adds at most one
            // to either sum, so the sums match the count only if every look found its colour.
            ++capsulesLooked;
            if (frame == 90)
                capsulesBehind += IsBlue(picture.At(view)) ? 1 : 0;
            else
                capsulesShown += IsGreen(picture.At(view)) ? 1 : 0;
        }
        // The swarm is judged on frame 90 alone; frame 91 serves only the capsules.
        if (frame != 90)
            return;
        // Bugs flying past the view's edge are left out: where they fly is random.
        for (const BugSystemComponent::Bug& bug : swarm->bugs) {
            const Vector2 view = camera->WorldToView(bug.transform.translation);
            if (std::abs(view.x) > 630 || std::abs(view.y) > 350)
                continue;
            ++bugsInView;
            bugsSeen += IsMagenta(picture.At(view)) ? 1 : 0;
        }
        // Every bug pixel round the centre belongs to a bug: the swarm draws where its bugs are.
        const Vector2 centre = camera->WorldToView(swarm->center);
        // Samples every second unit of a square reaching 420 each way, 421 by 421 points. The
        // colour is tested first, so the search through the bugs runs only for points that have
        // the swarm's colour. Such a point counts as stray unless a bug's position lies less than
        // 6 units away.
        for (float x = -420; x <= 420; x += 2)
            for (float y = -420; y <= 420; y += 2) {
                const Vector2 point = centre + Vector2(x, y);
                if (!IsMagenta(picture.At(point)))
                    continue;
                bool onABug = false;
                for (const BugSystemComponent::Bug& bug : swarm->bugs)
                    onABug =
                        onABug || (camera->WorldToView(bug.transform.translation) - point).Length() < 6.0f;
                (onABug ? swarmPixels : strayPixels)++;
            }
        // Measured in world units and over all bugs, including those left out above for being near
        // or past the view's edge.
        for (const BugSystemComponent::Bug& bug : swarm->bugs)
            farthest = std::max(farthest, (bug.transform.translation - swarm->center).Length());
    };
    driver.Run();
    // Stays null if the run ended before frame 2, and then none of the counts below would mean
    // anything.
    ASSERT_TRUE(swarm);
    // Without a bug in view the next check would pass as 0 equal to 0.
    EXPECT_GT(bugsInView, 0);
    EXPECT_EQ(bugsSeen, bugsInView);
    EXPECT_GT(swarmPixels, 0);
    EXPECT_EQ(strayPixels, 0);
    EXPECT_LT(farthest, 400.0f);
    EXPECT_GT(capsulesLooked, 2);
    EXPECT_EQ(capsulesBehind + capsulesShown, capsulesLooked) << "covered by the rail, then seen alone";
    EXPECT_GT(capsulesShown, 0);
}

} // namespace

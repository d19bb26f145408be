// The drawn bow on the fixture level: the pose folded for aims behind the hero, the left
// trigger's force, and a draw short of mana.
#include "app/Input.h"
#include "game/player/AimOrientationSteps.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "platform/Gamepad.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"
#include "support/VirtualPad.h"

#include "PlayerDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The test tables are written in degrees, while ApplyAimOrientation takes radians.
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;

// Holds the keyboard focus for the length of a scope. The destructor puts the value back to -1
// even when a failed ASSERT leaves the test early, so the setting does not leak into the next
// test.
class Focused {
public:
    Focused() { platform::SetKeyboardFocusForTesting(1); }
    ~Focused() { platform::SetKeyboardFocusForTesting(-1); }
};

// Looks the part up again on each call, so nothing is kept between frames. The player and its
// hierarchy must already exist, which is why the tests call this from inside the driver's script.
std::shared_ptr<Entity> Child(const char* name) {
    return PlayerDriver::Player()->GetComponent<ObjectHierarchyComponent>()->FindChild(name);
}

// Bit 0 alone decides: values 1 and 3 count as flipped, 0 and 2 do not.
bool Flipped(const std::shared_ptr<Entity>& entity) {
    return (entity->GetComponent<RenderableComponent>()->flip_axis.get() & 1) != 0;
}

// The mana sits on the level's "ManaBar" object, not on the hero, so a test that wants a short
// draw has to change it there.
std::shared_ptr<ManaComponent> Mana() {
    return Factory::FindObject("ManaBar")->GetComponent<ManaComponent>();
}

// A copy of what one aim did to the hero. It holds plain values rather than references, because
// the next aim overwrites the same components before the checks run.
struct Pose {
    bool flipped = false, facingRight = false, arrowFlipped = false;
    int topFrame = 0;
    float topTurn = 0.0f;
    Vector2 arrowAt;
    float arrowTurn = 0.0f;
};

Pose PoseNow() {
    Pose pose;
    const auto top = Child("top_part");
    const auto arrow = Child("player_arrow");
    // Both halves and the whole sprite must be mirrored together; if one of them stays unflipped
    // behind the hero, this is false and the case fails.
    pose.flipped = Flipped(top) && Flipped(Child("bot_part")) && Flipped(PlayerDriver::Player());
    pose.facingRight = PlayerDriver::Control()->facingRight;
    pose.arrowFlipped = Flipped(arrow);
    pose.topFrame = top->GetComponent<AnimationComponent>()->getCurrFrame();
    pose.topTurn = top->GetComponent<TransformComponent>()->transform.get().orientation;
    pose.arrowAt = arrow->GetComponent<TransformComponent>()->transform.get().translation;
    pose.arrowTurn = arrow->GetComponent<TransformComponent>()->transform.get().orientation;
    return pose;
}

// The aims are applied straight to the control component, without mouse or pad, and the poses are
// gathered during the run but compared after it.
TEST(PlayerAimTest, AnAimBehindTheHeroFoldsIntoTheStepsAndMirrorsThePose) {
    struct Case {
        const char* what;
        float degrees;
        bool behind;
    };
    // Fixture steps: (30, 61) rotates the top from -15 to 16, frame 5, arrow at (0.265, 0.233)
    // turned 45; (-60, -29) from -15 to 16, frame 1, arrow at (0.265, -0.033) turned -45.
    const std::vector<Case> cases = {
        {"ahead and up", 60.0f, false},
        {"behind and up", 120.0f, true},
        {"behind and down", -135.0f, true},
    };
    std::vector<Pose> poses;
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        // Frame 5 does the work, after the placement of frame 1 has had time to settle. The quit
        // has to sit inside this branch, since every other frame returns here.
        if (frame != 5) {
            if (frame == 7)
                PlayerDriver::Quit();
            return;
        }
        const auto control = PlayerDriver::Control();
        // All three aims run in the same frame, so each pose must be complete as soon as the call
        // returns. The last two both lie behind the hero: the third starts from a pose that is
        // already mirrored, and a flip that merely toggled would turn it back.
        for (const Case& c : cases) {
            control->ApplyAimOrientation(c.degrees * kRadiansPerDegree);
            poses.push_back(PoseNow());
        }
    };
    driver.Run();
    // Stops here if frame 5 was not reached, since the loop below indexes poses by case.
    ASSERT_EQ(poses.size(), cases.size());
    // The share of the way through the step (30, 61): (60 - 30) / 31. The top turns over 31
    // degrees in that step, so it stands at -15 + 30 = 15. The aim of 120 folds to 60 and gets the
    // same value before mirroring.
    const float k = 30.0f / 31.0f;
    const float topAt60 = -15.0f * (1.0f - k) + 16.0f * k;
    // -135 folds to -45, halfway through (-60, -29).
    const float k45 = 15.0f / 31.0f;
    // 15 of the 31 degrees from -15 comes to 0, so the top is level at this aim.
    const float topAtMinus45 = -15.0f * (1.0f - k45) + 16.0f * k45;
    // In the same order as cases. Behind the hero the top's turn, the arrow's x and the arrow's
    // turn change sign, while the frame and the arrow's y stay: the step's arrow turn of 45
    // becomes -45 at 120 degrees, and -45 becomes 45 at -135.
    const struct {
        int frame;
        float top;
        Vector2 arrow;
        float arrowTurn;
    } expected[] = {
        {5, topAt60, {0.265f, 0.233f}, 45.0f},
        {5, -topAt60, {-0.265f, 0.233f}, -45.0f},
        {1, -topAtMinus45, {-0.265f, -0.033f}, 45.0f},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Pose& p = poses[i];
        EXPECT_EQ(p.flipped, cases[i].behind);
        EXPECT_EQ(p.facingRight, !cases[i].behind);
        EXPECT_EQ(p.arrowFlipped, cases[i].behind);
        EXPECT_EQ(p.topFrame, expected[i].frame);
        EXPECT_NEAR(p.topTurn, expected[i].top, 1e-3f);
        EXPECT_NEAR(p.arrowAt.x, expected[i].arrow.x, 1e-4f);
        EXPECT_NEAR(p.arrowAt.y, expected[i].arrow.y, 1e-4f);
        EXPECT_NEAR(p.arrowTurn, expected[i].arrowTurn, 1e-3f);
    }
}

// The script changes the trigger every four frames and reads the force just before the next
// change, so each reading belongs to the setting made four frames earlier.
TEST(PlayerAimTest, OnceTheLeftTriggerCountsTheForceFollowsIt) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    Focused focus;
    PlayerDriver driver;
    float untouched = 0.0f, light = 0.0f, deep = 0.0f, released = 0.0f;
    float minimum = 0.0f, maximum = 0.0f;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1) {
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
            // Taken from the component rather than written as numbers, so the expectations below
            // follow the level's data.
            minimum = control->shootForce.min;
            maximum = control->shootForce.max;
        }
        // Centred first, so the stick may aim.
        if (frame == 5) {
            // Right and slightly up: SDL's stick y grows downwards, so -6000 points up, about 11
            // degrees above level.
            pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);
            pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -6000);
        }
        // Below the press threshold the trigger does not count yet.
        if (frame == 20)
            pad.SetTriggerReading(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767 * 60 / 255);
        // The trigger has stood at 60 of 255 for four frames, yet the force should still be the
        // top one. The same reading is used again at frame 28, where it does count.
        if (frame == 24) {
            untouched = control->currentShootForce;
            pad.SetTriggerReading(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767 * 204 / 255);
        }
        if (frame == 28) {
            deep = control->currentShootForce;
            pad.SetTriggerReading(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767 * 60 / 255);
        }
        // Latched: a light trigger now gives a light shot.
        if (frame == 32) {
            light = control->currentShootForce;
            pad.SetTriggerReading(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        }
        if (frame == 36) {
            released = control->currentShootForce;
            PlayerDriver::Quit();
        }
    };
    driver.Run();
    pad.Unplug();
    platform::CloseGamepad();
    // The force readings mean something only if the stick really brought the hero into the aim by
    // then.
    EXPECT_EQ(driver.At(23).state, "Aim");
    EXPECT_FLOAT_EQ(untouched, maximum);
    // 204 of 255 is 0.8 of the top force. The pad value is cut to a whole number, hence a
    // tolerance of one 255th.
    EXPECT_NEAR(deep, maximum * 204.0f / 255.0f, maximum / 255.0f);
    // 60 of 255 is about 0.235 of the top force; where the level's minimum is higher than that,
    // the minimum applies.
    EXPECT_NEAR(light, std::max(minimum, maximum * 60.0f / 255.0f), maximum / 255.0f);
    EXPECT_FLOAT_EQ(released, minimum) << "no trigger: force 0, clamped up";
}

// Draws the bow with the right button from frame 5 on, with this much mana for a cost of 5.
struct ShortAim {
    PlayerDriver driver;
    // Less than the cost of 5 set in Run, so the draw cannot be paid for unless a test raises it.
    int mana = 2;
    bool faceLeft = false;
    // Optional extra work for each frame. It runs after the setup and the button press of that
    // frame, so it sees their direct effects.
    std::function<void(int)> then;
    void Run() {
        driver.script = [this](int frame) {
            const auto control = PlayerDriver::Control();
            if (frame == 1) {
                PlayerDriver::Place({-100, PlayerDriver::kFloorY});
                // Cost, mana and target are set at frame 1, well before the press at frame 5, so
                // that the draw finds them in place.
                control->arrowTable["arrow"].manaCost = 5;
                Mana()->mana = mana;
                PlayerDriver::PointAt(Vector2(faceLeft ? -300.0f : 300.0f, 0.0f));
            }
            if (frame == 5)
                HandleInputMessage(platform::MessageKind::RightButtonDown, 0);
            if (then)
                then(frame);
        };
        driver.Run();
    }
};

TEST(PlayerAimTest, ADrawShortOfManaShowsItsMotesAheadOfTheHeroAndReturnsToIdle) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        Focused focus;
        ShortAim aim;
        aim.faceLeft = left;
        Vector2 hero, motes, up, down, upArchetype, downArchetype;
        float upTurn = 0.0f, upArchetypeTurn = 0.0f;
        float width = 0.0f;
        // The first motes found are measured once; later frames leave the values alone, so they
        // describe the moment of appearance and not a later drift.
        bool made = false, previewShown = false;
        aim.then = [&](int frame) {
            // The sample is made a frame before the bow is drawn, far up at y 2000, and its values
            // are copied out before it is destroyed.
            if (frame == 4) {
                // The archetype's own pose, for the mirror.
                const auto sample = Factory::CreateArchetypeAt("not_enough_mana_particles", Vector2(0, 2000));
                const auto hierarchy = sample->GetComponent<ObjectHierarchyComponent>();
                const auto& u =
                    hierarchy->FindChild("particles_up")->GetComponent<TransformComponent>()->transform.get();
                upArchetype = u.translation;
                upArchetypeTurn = u.orientation;
                downArchetype = hierarchy->FindChild("particles_down")
                                    ->GetComponent<TransformComponent>()
                                    ->transform.get()
                                    .translation;
                sample->Destroy();
            }
            if (!made) {
                for (const auto& e : Factory::FindObjects("not_enough_mana_particles")) {
                    const auto& placed = e->GetComponent<TransformComponent>()->transform.get();
                    // The sample may still be listed in the frame that destroyed it; its height of
                    // 2000 keeps it from being taken for the hero's motes.
                    if (placed.translation.y > 1000.0f)
                        continue;
                    made = true;
                    motes = placed.translation;
                    const auto hierarchy = e->GetComponent<ObjectHierarchyComponent>();
                    const auto& u = hierarchy->FindChild("particles_up")
                                        ->GetComponent<TransformComponent>()
                                        ->transform.get();
                    up = u.translation;
                    upTurn = u.orientation;
                    down = hierarchy->FindChild("particles_down")
                               ->GetComponent<TransformComponent>()
                               ->transform.get()
                               .translation;
                    const auto& h =
                        PlayerDriver::Player()->GetComponent<TransformComponent>()->transform.get();
                    hero = h.translation;
                    width = h.scale.x;
                }
            }
            // Latched over the whole run, so a preview that shows for a single frame is enough to
            // fail the test.
            if (PlayerDriver::Control()->aimFeedback.visible)
                previewShown = true;
            if (frame == 90) {
                HandleInputMessage(platform::MessageKind::RightButtonUp, 0);
                PlayerDriver::Quit();
            }
        };
        aim.Run();
        ASSERT_TRUE(made);
        // The motes stand 20 beyond the hero's edge: a hero 60 wide would have them 50 from the
        // centre, to the left or the right as the hero faces.
        const float ahead = 0.5f * width + 20.0f;
        EXPECT_NEAR(motes.x, hero.x + (left ? -ahead : ahead), 0.01f);
        EXPECT_NEAR(motes.y, hero.y, 0.01f);
        // Facing left negates the x offsets and the turn of the parts but keeps their heights.
        const float mirror = left ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(up.x, mirror * upArchetype.x);
        EXPECT_FLOAT_EQ(up.y, upArchetype.y);
        EXPECT_FLOAT_EQ(upTurn, mirror * upArchetypeTurn);
        EXPECT_FLOAT_EQ(down.x, mirror * downArchetype.x);
        EXPECT_FALSE(previewShown);
        // The search for "Idle" starts from the aim, because the hero also idles before the press.
        // The button is held up to frame 90, where the script quits too.
        const int aimFrame = aim.driver.FirstFrameIn("Aim", 5);
        ASSERT_GT(aimFrame, 0);
        EXPECT_GT(aim.driver.FirstFrameIn("Idle", aimFrame), aimFrame)
            << "back to \"Idle\" at the draw's end";
    }
}

} // namespace

// The dash end to end: a click without aiming sends the hidden hero 300 units towards the cursor
// in 0.2 s on its dash arrow; walls and solid bodies stop it; afterwards the hero is free again.
#include "app/Input.h"
#include "foundation/events/ListenerHandler.h"
#include "game/level/MovingPlatformComponent.h"
#include "game/player/DashArrowComponent.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PlayerDiesEvent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "physics/TileMapComponent.h"
#include "platform/Gamepad.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"
#include "support/VirtualPad.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Dashes are played in the running game by feeding it mouse messages, keys or a virtual pad from a
// script called with the frame number, and judged afterwards from the script's notes and the
// driver's log. The plain mouse dashes share one helper, which scripts the click and returns a
// record; the later tests write their own scripts. The tests that click or use the pad hold a
// guard that overrides the keyboard focus, declared before the driver so that it outlasts the run.
// One test skips the input and hands contacts to a dash arrow directly. Frames are taken as 1/60
// s, so a full dash of 0.2 s is 12 of them.
class Focused {
public:
    Focused() { platform::SetKeyboardFocusForTesting(1); }
    ~Focused() { platform::SetKeyboardFocusForTesting(-1); }
};

// Entry i of the arrow's path belongs to frame kClick + 1 + i, so entry 0 is frame 11. An
// arrowGone of -1 means that the arrow was never seen to vanish.
struct DashRecord {
    std::vector<Vector2> arrow; // by frame, from the click on; (nan) once gone
    float orientation = 0.0f;
    bool hiddenWhileDashing = false;
    bool visibleAfter = false;
    bool endParticles = false;
    std::string selectedAfter;
    int arrowGone = -1;
    bool arrowMade = false;
};

// Leaves room before the click for placing the hero at frame 1 and pointing the cursor at frame 7.
constexpr int kClick = 10;

// Places the hero, points the cursor `towards` it (world units from its centre) and clicks.
DashRecord Dash(PlayerDriver& driver, const Vector2& start, const Vector2& towards, int mana = 100) {
    DashRecord record;
    std::weak_ptr<Entity> shot;
    // The script refers to this function's locals and arguments, so the run has to happen in here;
    // the driver must not be run again with this script once the function has returned.
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1) {
            PlayerDriver::Place(start);
            control->lockedItems["dash_arrow"] = false;
            Factory::FindObject("ManaBar")->GetComponent<ManaComponent>()->mana = mana;
        }
        if (frame == kClick - 3) {
            const auto camera = PlayerDriver::Player()->GetComponent<RenderableComponent>()->getCamera();
            // Measured from where the hero is now and not from `start`, as it may have settled a
            // little since it was placed.
            const Vector2 at =
                PlayerDriver::Player()->GetComponent<TransformComponent>()->transform.get().translation;
            PlayerDriver::PointAt(camera->WorldToView(at + towards));
        }
        if (frame == kClick)
            HandleInputMessage(platform::MessageKind::LeftButtonDown, 0);
        // Released one frame after the press, so the button is never held long enough to count as
        // aiming.
        if (frame == kClick + 1)
            HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
        // By now a paid shot has made its arrow. Without enough mana the pointer is empty and
        // arrowMade stays false.
        if (frame == kClick + 2) {
            shot = control->dashShotArrow;
            if (const auto arrow = shot.lock()) {
                record.arrowMade = true;
                record.orientation = arrow->GetComponent<TransformComponent>()->transform.get().orientation;
            }
        }
        // One entry is added in each frame, with or without an arrow, to keep index and frame in
        // step. The arrow is first looked up at frame 12, so the entry for frame 11 is a NaN one.
        if (frame > kClick) {
            const auto arrow = shot.lock();
            record.arrow.push_back(
                arrow ? arrow->GetComponent<TransformComponent>()->transform.get().translation
                      : Vector2(NAN, NAN));
            // Needs arrowMade, or the frames before the lookup would count as the arrow's end;
            // only the first frame without it is kept.
            if (!arrow && record.arrowMade && record.arrowGone < 0)
                record.arrowGone = frame;
            // The particles may be short-lived, so seeing them in one frame is enough.
            if (Factory::FindObject("dash_end_particles"))
                record.endParticles = true;
            if (control->IsCurrentState("Dash") &&
                !PlayerDriver::Player()->GetComponent<RenderableComponent>()->visible.get())
                record.hiddenWhileDashing = true;
        }
        // A second after the click the dash is long over, so this shows what the hero is left
        // with.
        if (frame == kClick + 60) {
            record.visibleAfter = PlayerDriver::Player()->GetComponent<RenderableComponent>()->visible.get();
            record.selectedAfter = control->selectedArrow;
        }
        // Runs on for another second so that the fading arrow can be seen to go.
        if (frame == kClick + 120)
            PlayerDriver::Quit();
    };
    driver.Run();
    return record;
}

TEST(PlayerDashTest, AClickWithoutAimingDashesAtTheCursorAndTheHeroIsFreeAfter) {
    Focused focus;
    PlayerDriver driver;
    const DashRecord dash = Dash(driver, {100.0f, PlayerDriver::kFloorY}, {0.0f, 200.0f});
    ASSERT_TRUE(dash.arrowMade);
    EXPECT_NEAR(dash.orientation, 90.0f, 0.5f) << "straight up, to the cursor's pixel";
    const int first = driver.FirstFrameIn("Dash", kClick);
    ASSERT_GT(first, 0);
    // Ends on the first frame that is no longer "Dash", so last - first is the number of frames
    // spent dashing.
    int last = first;
    while (driver.At(last).state == "Dash")
        ++last;
    ASSERT_GT(last, first);
    EXPECT_EQ(driver.At(last + 1).state, "Fall") << "the dash ends in the air";
    EXPECT_TRUE(dash.hiddenWhileDashing);
    // The arrow runs 300 units in 0.2 s; the hero rides one step behind.
    float startY = 1e9f;
    // Both seeds lie far outside the level, so the first real position replaces them. NaN entries
    // are skipped; the lowest and highest y left are the two ends of the upward flight.
    float top = -1e9f;
    for (const Vector2& p : dash.arrow)
        if (!std::isnan(p.y)) {
            startY = std::min(startY, p.y);
            top = std::max(top, p.y);
        }
    EXPECT_NEAR(top - startY, 300.0f, 0.5f);
    // 0.2 s at 60 frames a second is 12 frames; up to two more are allowed for entering and
    // leaving the state.
    EXPECT_LE(last - first, 14);
    EXPECT_GE(last - first, 12);
    const int mid = first + 5;
    // The path's entry for frame f is f - 11: a dash first seen at frame 12 has its middle at 17
    // and reads entry 6. A step is about 25 units, so half a unit of tolerance would show an index
    // that is one off.
    EXPECT_NEAR(driver.At(mid).position.y, dash.arrow[static_cast<std::size_t>(mid - kClick - 1)].y, 0.5f);
    EXPECT_NEAR(driver.At(mid).position.x, 100.0f, 1.0f);
    EXPECT_TRUE(dash.visibleAfter);
    EXPECT_TRUE(dash.endParticles);
    // The dash did not need its arrow to be chosen, and it leaves the choice as it was.
    EXPECT_EQ(dash.selectedAfter, "arrow");
    EXPECT_GT(dash.arrowGone, last) << "the arrow goes once its tails have faded";
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

// The wall's right side is at -700 + 32 = -668, which is 250 units from the start. A full dash of
// 300 would end at -718, inside the wall, so it has to be cut short.
TEST(PlayerDashTest, ASolidBodyOnTheWayEndsTheDashBeforeIt) {
    Focused focus;
    PlayerDriver driver;
    // The fixture's wall stands at x -700, 64 wide; the hero starts 250 units to its right.
    const DashRecord dash = Dash(driver, {-418.0f, PlayerDriver::kFloorY}, {-200.0f, 0.0f});
    ASSERT_TRUE(dash.arrowMade);
    const int first = driver.FirstFrameIn("Dash", kClick);
    ASSERT_GT(first, 0);
    // The hero dashes along the floor, so it comes out standing and not in "Fall" as after the
    // upward dash.
    const int end = driver.FirstFrameIn("Idle", first);
    ASSERT_GT(end, first);
    EXPECT_GT(driver.At(end).position.x, -700.0f + 32.0f) << "stopped short of the wall";
    // Together with the check above, the end must lie between -668 and -518, so a dash that
    // stopped at once fails too.
    EXPECT_LT(driver.At(end).position.x, -418.0f - 100.0f) << "after a good part of the way";
    EXPECT_TRUE(dash.visibleAfter);
}

// Ten mana does not pay for a dash: no arrow may appear, and the hero must stay on the floor for
// the 60 frames from the click on.
TEST(PlayerDashTest, ADashShotWithoutManaLeavesTheHeroWhereItIs) {
    Focused focus;
    PlayerDriver driver;
    const DashRecord dash = Dash(driver, {100.0f, PlayerDriver::kFloorY}, {0.0f, 200.0f}, 10);
    EXPECT_FALSE(dash.arrowMade);
    for (int f = kClick; f < kClick + 60; ++f)
        EXPECT_NEAR(driver.At(f).position.y, PlayerDriver::kFloorY, 1.0f) << f;
    EXPECT_TRUE(dash.visibleAfter);
    EXPECT_EQ(dash.selectedAfter, "arrow");
}

} // namespace

namespace {

// Counts deaths for as long as it lives. A test that tries several cases in one run sets the count
// back to 0 before each.
struct DeathCount : kesh::ListenerHandler {
    DeathCount() { Subscribe<DeathCount, const PlayerDiesEvent>(this, &DeathCount::OnDies); }
    void OnDies(const PlayerDiesEvent&) { ++deaths; }
    int deaths = 0;
};

// The cases share one frame of one run. Each gets a new arrow, set up by hand as if the hero were
// riding it, and a single contact; what the arrow and the hero still hold afterwards shows whether
// the dash ended.
TEST(PlayerDashTest, WhatADashArrowTouchesDecidesWhetherTheDashEnds) {
    struct Case {
        // `other` is the name given to the body touched, `kind` the contact's kind, and the last
        // two fields are the expected outcome.
        const char* what;
        const char* other; // nullptr: the tile map
        bool ghost;
        bool hacky;
        int kind;
        bool ends;
        bool kills;
    };
    const std::vector<Case> cases = {
        {"a wall cell", nullptr, false, false, 1, true, false},
        {"a deadly cell", nullptr, false, false, 2, true, true},
        {"a solid body", "crate", false, false, 1, true, false},
        {"a plain moving platform", "moving_platform", false, false, 1, true, false},
        {"a dummy enemy", "enemy_dummy", false, false, 1, false, false},
        {"a hacky platform", "moving_platform", false, true, 1, false, false},
        {"a ghost", "mist", true, false, 1, false, false},
        {"the hero", "red_davide", false, false, 1, false, false},
    };
    PlayerDriver driver;
    DeathCount deaths;
    driver.script = [&](int frame) {
        // The work is done at frame 5, once the level is up; the other frames only wait for the
        // end.
        if (frame != 5) {
            if (frame == 8)
                PlayerDriver::Quit();
            return;
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            deaths.deaths = 0;
            // The deadly cell kills the hero, and the cases after it need a living one to be able
            // to count a death of their own.
            PlayerDriver::Control()->alive = true;
            const auto arrow = Factory::CreateArchetypeAt("dash_arrow", Vector2(300.0f, 0.0f));
            const auto dash = arrow->GetComponent<DashArrowComponent>();
            // The arrow must know its rider and the control its arrow before the dash is
            // activated, since letting go of these two links is what is checked below.
            dash->shooter = PlayerDriver::Player();
            PlayerDriver::Control()->travelArrow = arrow;
            dash->Activate();
            // The hero case uses the real player. `other` stays null for it, so the clean-up below
            // does not destroy the player.
            const bool hero = c.other && std::string(c.other) == "red_davide";
            std::shared_ptr<Entity> other;
            if (c.other && !hero) {
                other =
                    Factory::CreateArchetypeAt(c.hacky ? "hacky_platform" : "Wall", Vector2(0.0f, 2000.0f));
                // The name decides here: "crate" and "enemy_dummy" come from the same archetype
                // and differ in nothing else, yet only the crate ends the dash.
                other->setName(c.other);
                if (const auto collider = other->GetComponent<CollisionComponent>())
                    collider->ghost.value = c.ghost;
                // A body made from the plain archetype may have no platform component, so the flag
                // is set only where there is one.
                if (const auto platform = other->GetComponent<MovingPlatformComponent>())
                    platform->hackyPlatform.value = c.hacky;
            }
            CollisionStartedEvent contact;
            // For the two cell cases this is null, which marks a contact with the tile map; the
            // kind then tells a wall from a deadly cell.
            contact.other = hero ? PlayerDriver::Player() : other;
            contact.contactKind = c.kind;
            // The handler answers false whether or not the dash ends.
            EXPECT_FALSE(dash->OnCollisionStarted(contact));
            EXPECT_EQ(dash->stuck, c.ends);
            // A stuck arrow stops colliding, while one that passes through has to go on meeting
            // what lies behind.
            EXPECT_EQ(arrow->GetComponent<CollisionComponent>()->isActive(), !c.ends);
            // A body ends the dash at once; a cell leaves the placing to the next update.
            const bool letGo = c.ends && c.other != nullptr;
            EXPECT_EQ(dash->shooter.expired(), letGo);
            EXPECT_EQ(PlayerDriver::Control()->travelArrow.expired(), letGo);
            EXPECT_EQ(deaths.deaths, c.kills ? 1 : 0);
            // Removed so that no body or arrow is left over for the next case.
            arrow->Destroy();
            if (other)
                other->Destroy();
        }
    };
    driver.Run();
}

} // namespace

namespace {

// The bar is used without a check, so the level must be loaded before this is called.
std::shared_ptr<ManaComponent> Mana() {
    return Factory::FindObject("ManaBar")->GetComponent<ManaComponent>();
}

Vector2 PlaceOf(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<TransformComponent>()->transform.get().translation;
}

bool Visible(const std::shared_ptr<Entity>& entity) {
    return entity->GetComponent<RenderableComponent>()->visible.get();
}

// Turns a world position into the view coordinates that the cursor is placed in, through the
// camera the hero is drawn with.
Vector2 ViewOfWorld(const Vector2& world) {
    return PlayerDriver::Player()->GetComponent<RenderableComponent>()->getCamera()->WorldToView(world);
}

// Presses only. A matching release has to follow in a later frame, and the tests choose how long
// the button stays down.
void Click() {
    HandleInputMessage(platform::MessageKind::LeftButtonDown, 0);
}

void Unclick() {
    HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
}

// SDL's y grows downwards, so a reading of (-20000, -20000) is left and up, which is 135 degrees
// in the world. The dead-zone case is deflected on both axes and must still count as a stick at
// rest.
TEST(PlayerDashTest, LBDashesAlongTheRawLeftStickOnlyWhileTheStickIsPushed) {
    struct Case {
        const char* what;
        Sint16 x, y; // SDL's reading, y downwards
        bool dashes;
        float degrees;
    };
    const std::vector<Case> cases = {
        {"stick at rest", 0, 0, false, 0.0f},
        {"stick inside the dead zone", 9000, -9000, false, 0.0f},
        {"stick up and left", -20000, -20000, true, 135.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pad, focus and driver are made anew for each case, so no stick position or open pad
        // carries over.
        VirtualPad pad;
        ASSERT_TRUE(pad.Plug()) << SDL_GetError();
        Focused focus;
        PlayerDriver driver;
        bool dashArrow = false, hidden = false;
        float orientation = 0.0f;
        Vector2 start, after;
        driver.script = [&](int frame) {
            const auto control = PlayerDriver::Control();
            if (frame == 1) {
                PlayerDriver::Place({0.0f, PlayerDriver::kFloorY});
                control->lockedItems["dash_arrow"] = false;
            }
            // The stick is pushed three frames before the shoulder button, so its position is
            // known when the button is read.
            if (frame == 5) {
                pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
                pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
            }
            if (frame == 8) {
                start = PlaceOf(PlayerDriver::Player());
                pad.SetButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
            }
            // The arrow is looked up two frames after the press, once the shot has been made. The
            // stick is let go here, and the dash must go on without it.
            if (frame == 10) {
                pad.SetButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
                pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
                pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
                if (const auto arrow = control->dashShotArrow.lock()) {
                    dashArrow = true;
                    orientation = arrow->GetComponent<TransformComponent>()->transform.get().orientation;
                }
            }
            if (frame > 8 && frame < 20 && control->IsCurrentState("Dash") &&
                !Visible(PlayerDriver::Player()))
                hidden = true;
            // Twelve frames after the press, about the length of a full dash.
            if (frame == 20) {
                after = PlaceOf(PlayerDriver::Player());
                PlayerDriver::Quit();
            }
        };
        driver.Run();
        pad.Unplug();
        // Closed after the pad is unplugged, so the next case opens its own pad.
        platform::CloseGamepad();
        EXPECT_EQ(dashArrow, c.dashes);
        EXPECT_EQ(hidden, c.dashes);
        if (c.dashes) {
            EXPECT_NEAR(orientation, c.degrees, 0.5f);
            // A full dash at 135 degrees moves the hero about 300 * 0.707 = 212 units left and as
            // many up; 100 each way is enough to prove the direction.
            EXPECT_LT(after.x, start.x - 100.0f);
            EXPECT_GT(after.y, start.y + 100.0f);
        } else {
            EXPECT_NEAR(after.x, start.x, 1.0f) << "no dash: the hero keeps its place";
        }
        EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
    }
}

// The hero first travels to a sticky arrow in the wall and hangs there, then shoots the dash arrow
// from it. The ridden arrow must go, the dash must start from the hanging place, and "dash_arrow"
// must stay chosen because it was chosen before the shot.
TEST(PlayerDashTest, AShotWhileRidingAnArrowWithTheDashArrowChosenDashesOutAndTheChoiceStays) {
    Focused focus;
    PlayerDriver driver;
    std::weak_ptr<Entity> ridden;
    // Both stay -1 until the travel has begun, and the later steps are timed from the frame in
    // which that happened.
    int travelFrame = -1, clickFrame = -1;
    bool riddenGone = false, dashArrow = false, visibleAfter = false;
    std::string selectedAfter;
    Vector2 atTravel, top;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1) {
            PlayerDriver::Place({0.0f, PlayerDriver::kFloorY});
            control->lockedItems["sticky_arrow"] = false;
            control->lockedItems["dash_arrow"] = false;
            Mana()->mana = 100;
        }
        if (frame == 3) {
            // Stuck in the fixture's wall block within reach.
            const std::shared_ptr<Entity> arrow = Factory::CreateArchetype("sticky_arrow", true);
            arrow->GetComponent<TransformComponent>()->transform.get().translation = {150, -150};
            // At 900 units a second the 106 units from x 150 to the wall at 256 take about 7
            // frames, so the arrow is stuck well before E is pressed at frame 30.
            arrow->GetComponent<PhysicsComponent>()->velocity = {900, 0};
            // The arrow was not shot by the hero, so it is entered in the list of shot arrows by
            // hand for the travel to find it.
            control->shotArrows.push_back(arrow);
            ridden = arrow;
        }
        if (frame == 30)
            PlayerDriver::Press('E');
        if (frame == 32)
            PlayerDriver::Release('E');
        // Only the first frame in "Travel" is taken. The click comes ten frames later, when the
        // hero should have reached the arrow.
        if (travelFrame < 0 && control->IsCurrentState("Travel")) {
            travelFrame = frame;
            clickFrame = frame + 10;
        }
        if (frame == clickFrame) {
            atTravel = PlaceOf(PlayerDriver::Player());
            control->SetSelectedArrow("dash_arrow");
            // Straight up, out of the wall's corner.
            control->aimAngle = 1.5707964f;
            Click();
        }
        // Held over the next frame's update, where the travel reads it.
        if (clickFrame > 0 && frame == clickFrame + 2)
            Unclick();
        // Checked two frames after the click, so that it is the shot that removes the ridden arrow
        // and not something later in the run.
        if (clickFrame > 0 && frame == clickFrame + 2)
            riddenGone = ridden.expired();
        if (clickFrame > 0 && frame > clickFrame && control->IsCurrentState("Dash")) {
            // Overwritten in each frame of the dash, so it ends up as the hero's last place in the
            // "Dash" state.
            top = PlaceOf(PlayerDriver::Player());
            dashArrow = dashArrow || !control->dashShotArrow.expired();
        }
        if (clickFrame > 0 && frame == clickFrame + 60) {
            visibleAfter = Visible(PlayerDriver::Player());
            selectedAfter = control->selectedArrow;
            PlayerDriver::Quit();
        }
        // Ends the run if the travel never starts; the check on travelFrame then fails.
        if (frame > 400)
            PlayerDriver::Quit();
    };
    driver.Run();
    ASSERT_GT(travelFrame, 0);
    EXPECT_TRUE(riddenGone);
    EXPECT_TRUE(dashArrow);
    EXPECT_GT(driver.FirstFrameIn("Dash", clickFrame), clickFrame);
    // A full dash is 300 units; 200 leaves room for the frames at its start and end.
    EXPECT_GT(top.y, atTravel.y + 200.0f) << "carried up from where it hung";
    EXPECT_NEAR(top.x, atTravel.x, 1.0f);
    EXPECT_TRUE(visibleAfter);
    EXPECT_EQ(selectedAfter, "dash_arrow");
    EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
}

// An unpaid dash must not make the hero ride an arrow that is still around from before. It is
// tried with a sticky arrow in the wall and with the fading arrow of an earlier dash.
TEST(PlayerDashTest, ADashWithoutManaLeavesOlderArrowsAndTheHeroAlone) {
    enum class Older { StuckSticky, FadingDash };
    for (const Older older : {Older::StuckSticky, Older::FadingDash}) {
        SCOPED_TRACE(older == Older::StuckSticky ? "a stuck sticky arrow" : "a fading dash arrow");
        Focused focus;
        PlayerDriver driver;
        std::weak_ptr<Entity> previous;
        Vector2 previousAt;
        // The sticky arrow has had time to stick by frame 40. For the fading one the frame is
        // found during the run, as it depends on when the first dash ends.
        int clickFrame = older == Older::StuckSticky ? 40 : -1;
        bool previousKept = false, previousMoved = false, visible = false, everHidden = false;
        int manaAfter = -1;
        std::vector<Vector2> path;
        driver.script = [&](int frame) {
            const auto control = PlayerDriver::Control();
            if (frame == 1) {
                PlayerDriver::Place({100.0f, PlayerDriver::kFloorY});
                control->lockedItems["sticky_arrow"] = false;
                control->lockedItems["dash_arrow"] = false;
                // A dash takes 15: from 25 the first one leaves 10, which is too little for the
                // second. The sticky case starts at those 10, so both must end with 10.
                Mana()->mana = older == Older::StuckSticky ? 10 : 25;
            }
            if (older == Older::StuckSticky && frame == 3) {
                const std::shared_ptr<Entity> arrow = Factory::CreateArchetype("sticky_arrow", true);
                arrow->GetComponent<TransformComponent>()->transform.get().translation = {150, -150};
                arrow->GetComponent<PhysicsComponent>()->velocity = {900, 0};
                control->shotArrows.push_back(arrow);
                // Marked as the last arrow shot, so that a dash which wrongly reached for an older
                // arrow would find this one.
                control->lastShotArrow = arrow;
                previous = arrow;
            }
            if (frame == 5) {
                const auto camera = PlayerDriver::Player()->GetComponent<RenderableComponent>()->getCamera();
                PlayerDriver::PointAt(camera->WorldToView(PlaceOf(PlayerDriver::Player()) + Vector2(0, 200)));
            }
            // The first dash, paid; the second is clicked while its arrow's tails still fade.
            if (older == Older::FadingDash) {
                if (frame == 10)
                    Click();
                if (frame == 11)
                    Unclick();
                if (frame == 12)
                    previous = control->dashShotArrow;
                // Takes the first frame in which the dash is over but its arrow still exists. If
                // there is none, clickFrame stays -1 and the check after the run reports it.
                if (clickFrame < 0 && frame > 12 && !control->IsCurrentState("Dash") && !previous.expired())
                    clickFrame = frame;
            }
            // Comes after the search above, so a frame found there is clicked in the same call,
            // while the older arrow is sure to be there.
            if (frame == clickFrame) {
                previousAt = PlaceOf(previous.lock());
                Click();
            }
            if (clickFrame > 0 && frame == clickFrame + 1)
                Unclick();
            // Thirty positions are kept, one for each frame after the click, so that a jump shows
            // as a large step between neighbours. A hero hidden in even one of them counts.
            if (clickFrame > 0 && frame > clickFrame && frame <= clickFrame + 30) {
                path.push_back(PlaceOf(PlayerDriver::Player()));
                if (!Visible(PlayerDriver::Player()))
                    everHidden = true;
            }
            // The 0.01 leaves room for rounding only; a stuck arrow may not move at all.
            if (clickFrame > 0 && frame > clickFrame && !previous.expired() &&
                (PlaceOf(previous.lock()) - previousAt).Length() > 0.01f)
                previousMoved = true;
            if (clickFrame > 0 && frame == clickFrame + 30) {
                previousKept = !previous.expired();
                visible = Visible(PlayerDriver::Player());
                manaAfter = Mana()->mana;
                PlayerDriver::Quit();
            }
            if (frame > 300)
                PlayerDriver::Quit();
        };
        driver.Run();
        ASSERT_GT(clickFrame, 0) << "the first dash's arrow went with the dash";
        EXPECT_EQ(manaAfter, 10) << "nothing paid";
        EXPECT_TRUE(visible);
        EXPECT_FALSE(everHidden);
        // No jump to the older arrow: the hero only falls or stands, a frame's fall at most.
        for (std::size_t i = 1; i < path.size(); ++i)
            EXPECT_LT((path[i] - path[i - 1]).Length(), 25.0f) << i;
        // Only the sticky arrow must last. The dash arrow is fading already and may go by itself
        // within the 30 frames.
        if (older == Older::StuckSticky) {
            EXPECT_TRUE(previousKept) << "the stuck arrow is untouched";
            EXPECT_FALSE(previousMoved);
        }
        EXPECT_EQ(driver.log.find("ERROR"), std::string::npos) << driver.log;
    }
}

// The hero dashes right along the floor into a column of cells. Both kinds must stop it early and
// put it back outside; the deadly ones must also kill it, once.
TEST(PlayerDashTest, ADashIntoWallCellsStopsBeforeThemAndIntoDeadlyCellsKills) {
    struct Case {
        const char* what;
        bool deadly;
    };
    for (const Case& c : {Case{"wall cells", false}, Case{"deadly cells", true}}) {
        SCOPED_TRACE(c.what);
        Focused focus;
        DeathCount deaths;
        PlayerDriver driver;
        const Vector2 start(100.0f, PlayerDriver::kFloorY);
        // The fixture's wall block starts at x 256; the deadly column is laid just before it.
        const float wallLeft = c.deadly ? 192.0f : 256.0f;
        Vector2 end;
        bool visibleAfter = false;
        int dashFrame = -1, endFrame = -1;
        driver.script = [&](int frame) {
            const auto control = PlayerDriver::Control();
            if (frame == 1) {
                PlayerDriver::Place(start);
                control->lockedItems["dash_arrow"] = false;
                Mana()->mana = 100;
                if (c.deadly) {
                    const auto tiles = Factory::FindObject("TileMap")->GetComponent<TileMapComponent>();
                    int row = -1, column = -1;
                    // Only the column is used, because the whole height is filled below.
                    tiles->getCellIndices(Vector2(220.0f, start.y), row, column);
                    // Only empty cells are turned deadly, so the floor and the walls keep their
                    // kind.
                    for (auto& cells : tiles->collisionTiles)
                        if (cells[static_cast<std::size_t>(column)] == TileMapComponent::kEmpty)
                            cells[static_cast<std::size_t>(column)] = TileMapComponent::kDeadly;
                }
            }
            if (frame == 5)
                PlayerDriver::PointAt(ViewOfWorld(start + Vector2(200.0f, 0.0f)));
            if (frame == 10)
                Click();
            if (frame == 11)
                Unclick();
            if (dashFrame < 0 && control->IsCurrentState("Dash"))
                dashFrame = frame;
            // Notes the first frame after the dash and the hero's place in it, before a fall or
            // the death can move the hero further.
            if (dashFrame > 0 && endFrame < 0 && !control->IsCurrentState("Dash")) {
                endFrame = frame;
                end = PlaceOf(PlayerDriver::Player());
            }
            // Twenty frames later the hero must be visible again; this is checked only where it
            // survives.
            if (endFrame > 0 && frame == endFrame + 20) {
                visibleAfter = Visible(PlayerDriver::Player());
                PlayerDriver::Quit();
            }
            // The death's fade may restart the level within those frames: that ends the run.
            if (frame > 200 || driver.restarts > 0)
                PlayerDriver::Quit();
        };
        driver.Run();
        ASSERT_GT(dashFrame, 0);
        ASSERT_GT(endFrame, dashFrame);
        // From x 100 the wall is 156 units off and the deadly column 92. At about 25 units a frame
        // that is some 6 and 4 frames, against 12 for a full dash.
        EXPECT_LT(endFrame - dashFrame, 12) << "short of the full 0.2 s";
        // The hero must have moved some way, so a dash that ended where it began does not pass.
        EXPECT_GT(end.x, start.x + 20.0f);
        EXPECT_LT(end.x, wallLeft) << "placed back out of the cells";
        EXPECT_EQ(deaths.deaths, c.deadly ? 1 : 0);
        if (c.deadly) {
            // The search starts at the dash, so the "Die" state found belongs to this hit.
            EXPECT_GE(driver.FirstFrameIn("Die", dashFrame), dashFrame);
        } else {
            EXPECT_TRUE(visibleAfter);
            EXPECT_NE(driver.At(endFrame).state, "Die");
        }
    }
}

} // namespace

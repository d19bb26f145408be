// The bow end to end on the fixture level: the aim from the mouse and from the pad, the shot,
// the arrow's flight into the wall and its end; and the dead zones of the aim.
#include "app/Input.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Gamepad.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"
#include "support/LogCapture.h"
#include "support/VirtualPad.h"

#include "PlayerDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <json/json.h>

#include <cmath>

namespace {

// Entity orientation is in degrees and aimAngle in radians, so comparing them needs this factor.
constexpr float kDegreesPerRadian = 180.0f / 3.1415927f;

// Key events go out only to a focused window.
class Focused {
public:
    Focused() { platform::SetKeyboardFocusForTesting(1); }
    ~Focused() { platform::SetKeyboardFocusForTesting(-1); }
};

// A null entity counts as not visible, so a part that is gone passes a check for being hidden.
bool Visible(const std::shared_ptr<Entity>& entity) {
    return entity && entity->GetComponent<RenderableComponent>()->visible.get();
}

std::shared_ptr<Entity> Child(const char* name) {
    return PlayerDriver::Player()->GetComponent<ObjectHierarchyComponent>()->FindChild(name);
}

// One run covers the whole sequence: press at 5, one wheel notch at 40, click at 50, release at
// 90. Each value is read a few frames after the input that should change it, and the checks follow
// after the run.
TEST(PlayerBowTest, TheMouseDrawsTheBowAndALeftClickShootsFromIt) {
    Focused focus;
    PlayerDriver driver;
    float forceAtAim = 0.0f;
    float forceAfterNotch = 0.0f;
    bool partsShown = false;
    bool previewShown = false;
    Vector2 launch;
    float angle = 0.0f;
    float orientation = 0.0f;
    std::size_t arrowsShot = 0;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        if (frame == 5)
            HandleInputMessage(platform::MessageKind::RightButtonDown, 0);
        if (frame == 7)
            forceAtAim = control->currentShootForce;
        if (frame == 40) {
            partsShown = Visible(Child("top_part")) && Visible(Child("bot_part"));
            previewShown = control->aimFeedback.visible;
            // One notch towards the user.
            HandleInputMessage(platform::MessageKind::MouseWheel, static_cast<std::uint32_t>(-120));
        }
        if (frame == 42)
            forceAfterNotch = control->currentShootForce;
        if (frame == 50)
            HandleInputMessage(platform::MessageKind::LeftButtonDown, 0);
        if (frame == 52) {
            HandleInputMessage(platform::MessageKind::LeftButtonUp, 0);
            arrowsShot = control->GetShotArrows().size();
            // The control holds the arrow weakly. If nothing was shot, launch keeps its initial
            // value and the speed checks below fail instead of the script crashing.
            const auto arrow = control->lastShotArrow.lock();
            if (arrow) {
                launch = arrow->GetComponent<PhysicsComponent>()->velocity;
                orientation = arrow->GetComponent<TransformComponent>()->transform.get().orientation;
            }
            // Read in the same frame as the velocity, so the two can be compared.
            angle = control->aimAngle;
        }
        if (frame == 90)
            HandleInputMessage(platform::MessageKind::RightButtonUp, 0);
        if (frame == 95)
            PlayerDriver::Quit();
    };
    driver.Run("Level1");
    const int aim = driver.FirstFrameIn("Aim", 5);
    EXPECT_EQ(aim, 6) << "the button is read at the next poll";
    EXPECT_FLOAT_EQ(driver.At(aim).velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(forceAtAim, 1200.0f) << "the press starts at the top force";
    EXPECT_TRUE(partsShown) << "the split body shows once the draw has ended";
    EXPECT_TRUE(previewShown);
    EXPECT_FLOAT_EQ(forceAfterNotch, 1100.0f);
    const int shoot = driver.FirstFrameIn("Shoot", 50);
    ASSERT_GT(shoot, 50);
    EXPECT_TRUE(driver.At(shoot).Started("ShootArrow"));
    EXPECT_EQ(arrowsShot, 1u);
    // Gravity has had one step at most since the launch.
    EXPECT_NEAR(launch.x, std::cos(angle) * 1100.0f, 0.01f);
    // The upward speed may differ by about 36.7, which leaves room for gravity; the sideways speed
    // above is not touched by gravity and is held to 0.01.
    EXPECT_NEAR(launch.y, std::sin(angle) * 1100.0f, 1100.0f / 60.0f * 2.0f + 0.01f);
    // The path's angle is compared in radians; 0.05 is just under 3 degrees.
    EXPECT_NEAR(std::atan2(launch.y, launch.x), orientation / kDegreesPerRadian, 0.05f)
        << "the arrow points along its path";
    // 18 frames are 0.3 s at 60 frames a second.
    EXPECT_EQ(driver.FirstFrameIn("Aim", shoot), shoot + 18) << "\"Aim\" again after the release time";
    // The last frame before the quit, four after the button was let go.
    EXPECT_EQ(driver.At(94).state, "Idle") << "releasing the button ends the aim";
}

TEST(PlayerBowTest, AnArrowShotByPadStopsSilentlyInASolidObjectAndEndsWithItsTrail) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    Focused focus;
    PlayerDriver driver;
    // Held weakly on purpose: a shared pointer here would keep the arrow alive, and its removal
    // could not be seen.
    std::weak_ptr<Entity> shot;
    bool stopped = false;
    bool hidden = false;
    bool dust = false;
    unsigned endedBefore = 0;
    int gone = -1;
    // Starts at 1 so that the expected 0 has to come from a real reading.
    std::size_t listed = 1;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        // Left and a little up, at the wall to the left.
        if (frame == 5) {
            // SDL's y grows downwards, so this points left and about 11 degrees up.
            pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, -30000);
            pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -6000);
        }
        if (frame == 40)
            pad.SetTriggerReading(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        if (frame == 42) {
            pad.SetTriggerReading(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
            shot = control->lastShotArrow;
            endedBefore = control->endedArrowsCount;
        }
        // Until frame 42 the pointer is empty and this is skipped. The lock lasts for this block
        // alone, so it does not hold the arrow past the frame.
        if (const auto arrow = shot.lock(); arrow && !stopped) {
            const auto collider = arrow->GetComponent<CollisionComponent>();
            if (!collider->isActive()) {
                // If the collider is off while the body still moves, stopped stays false and the
                // next frame looks again, replacing hidden and dust as well.
                stopped = !arrow->GetComponent<PhysicsComponent>()->isActive();
                hidden = !Visible(arrow);
                dust = Factory::FindObject("arrow_collision_particles") != nullptr;
            }
        }
        // A weak pointer that was never set also counts as expired, so the frame must be past 42,
        // where it is filled. The test on gone keeps the first such frame.
        if (frame > 42 && gone < 0 && shot.expired()) {
            gone = frame;
            listed = control->GetShotArrows().size();
            EXPECT_EQ(control->endedArrowsCount, 0u) << "the purge took the ended arrow off";
            // With the count at 0 this holds if endedBefore was 0 or 1.
            EXPECT_GE(control->endedArrowsCount + 1, endedBefore);
        }
        if (frame == 150)
            PlayerDriver::Quit();
    };
    driver.Run();
    pad.Unplug();
    platform::CloseGamepad();
    EXPECT_GT(driver.FirstFrameIn("Shoot", 40), 40);
    EXPECT_TRUE(stopped) << "collider and body off at the wall";
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(dust) << "a solid object that is no platform stops the arrow silently";
    EXPECT_GT(gone, 42) << "the faded trail removes the arrow";
    EXPECT_EQ(listed, 0u);
}

// Both passes share one pad but have their own driver and level run. The movement is measured from
// frame 42 to frame 46.
TEST(PlayerBowTest, TheSteepestShotsLeaveTheHeroAndTheArrowUntouched) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    Focused focus;
    // Up and a hair right (75 degrees after the top dead zone), and down and a hair left (-125).
    for (const Sint16 y : {Sint16(-30000), Sint16(30000)}) {
        PlayerDriver driver;
        std::weak_ptr<Entity> shot;
        Vector2 heroAtShot;
        Vector2 arrowAtShot;
        bool flying = false;
        // Starts far too large, so a run that does not reach frame 46 fails instead of looking
        // like a hero who stood still.
        float heroMoved = 1.0e9f;
        float arrowRose = 0.0f;
        driver.script = [&](int frame) {
            const auto control = PlayerDriver::Control();
            const auto hero = PlayerDriver::Player()->GetComponent<TransformComponent>();
            if (frame == 1)
                PlayerDriver::Place({-100, PlayerDriver::kFloorY});
            if (frame == 5) {
                // The small sideways push picks the side of the vertical: right for the shot up,
                // left for the shot down. The raw stick angles are about 84 and -96 degrees.
                pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, y < 0 ? 3000 : -3000);
                pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, y);
            }
            if (frame == 40)
                pad.SetTriggerReading(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
            if (frame == 42) {
                pad.SetTriggerReading(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
                shot = control->lastShotArrow;
                heroAtShot = hero->transform.get().translation;
                if (const auto arrow = shot.lock())
                    arrowAtShot = arrow->GetComponent<TransformComponent>()->transform.get().translation;
            }
            if (frame == 46) {
                heroMoved = std::fabs(hero->transform.get().translation.x - heroAtShot.x);
                if (const auto arrow = shot.lock()) {
                    flying = arrow->GetComponent<CollisionComponent>()->isActive();
                    arrowRose = arrow->GetComponent<TransformComponent>()->transform.get().translation.y -
                                arrowAtShot.y;
                }
                // The pad outlives this pass, so the stick is centred again before the next driver
                // starts.
                pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
                pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
                PlayerDriver::Quit();
            }
        };
        driver.Run();
        EXPECT_LT(heroMoved, 0.5f) << y;
        // The flight is checked for the upward shot alone; the shot down has only to leave the
        // hero where he stands.
        if (y < 0) {
            EXPECT_TRUE(flying) << "the arrow leaves the bow";
            EXPECT_GT(arrowRose, 50.0f);
        }
    }
    pad.Unplug();
    platform::CloseGamepad();
}

TEST(PlayerBowTest, DeadZonesPushTheAimOutAndAStepLessAngleKeepsThePose) {
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame != 3)
            return;
        auto& control = *PlayerDriver::Control();
        struct Case {
            float degrees;
            float expected;
        };
        // Top zone 15, bottom zone 35.
        for (const Case& c :
             {Case{95, 105}, Case{85, 75}, Case{90, 90}, Case{-100, -125}, Case{-60, -55}, Case{0, 0}}) {
            // An angle inside a zone moves to the edge on its own side: 85 lies within 15 of
            // straight up and goes to 75, 95 goes to 105; -60 lies within 35 of straight down and
            // goes to -55, -100 to -125. Exactly 90 has no side and stays, and 0 is outside both
            // zones.
            EXPECT_NEAR(control.ApplyDeadAngles(c.degrees / kDegreesPerRadian) * kDegreesPerRadian,
                        c.expected, 0.001f)
                << c.degrees;
        }
        PlayerDriver::Quit();
    };
    driver.Run("Level1");
}

TEST(PlayerBowTest, AShotChecksAndSpendsManaAndAnUnknownArrowShootsNothing) {
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame != 3)
            return;
        auto& control = *PlayerDriver::Control();
        auto mana = Factory::FindObject("ManaBar")->GetComponent<ManaComponent>();
        // A cost of 5 makes the cases below cover too little mana and exactly enough.
        control.arrowTable["arrow"].manaCost = 5;
        struct Case {
            const char* arrow;
            int mana;
            bool shoots;
            int manaAfter;
        };
        // Mana of 3 is refused and kept; 5 is enough and leaves 0; an unknown arrow costs nothing
        // even with 50 at hand.
        for (const Case& c :
             {Case{"arrow", 3, false, 3}, Case{"arrow", 5, true, 0}, Case{"no_such_arrow", 50, false, 50}}) {
            control.selectedArrow = c.arrow;
            mana->mana = c.mana;
            // Arrows from earlier cases can still be listed, so the growth is checked and not the
            // total.
            const std::size_t before = control.shotArrows.size();
            // Emptied for each case, so that the count below belongs to this one shot.
            ClearLog();
            const std::shared_ptr<Entity> arrow = control.ShootArrow();
            EXPECT_EQ(arrow != nullptr, c.shoots) << c.arrow << " " << c.mana;
            EXPECT_EQ(mana->mana, c.manaAfter) << c.arrow << " " << c.mana;
            EXPECT_EQ(control.shotArrows.size(), before + (c.shoots ? 1 : 0));
            const std::string log = LogText();
            std::size_t warnings = 0;
            // Counts how often the quoted name appears in the log. The search resumes one
            // character on, or it would find the same place forever.
            for (std::size_t at = log.find("\"no_such_arrow\""); at != std::string::npos;
                 at = log.find("\"no_such_arrow\"", at + 1))
                ++warnings;
            EXPECT_EQ(warnings, std::string(c.arrow) == "no_such_arrow" ? 1u : 0u) << log;
        }
        // Puts a known arrow back before the remaining frames run.
        control.selectedArrow = "arrow";
        PlayerDriver::Quit();
    };
    driver.Run("Level1");
}

// The script works through three stages: hidden while the arrow is locked, sliding in after the
// unlock at frame 3, and sliding out again from frame 50.
TEST(PlayerBowTest, TheManaBarHidesUntilTheStickyArrowAndSlidesInAndOut) {
    PlayerDriver driver;
    std::vector<float> heights;
    bool hiddenWhileLocked = false;
    bool shownAfter = false;
    // Starts true, so the final check passes only if the slide out has cleared the flag.
    bool shownAfterOut = true;
    driver.script = [&](int frame) {
        const auto bar = Factory::FindObject("ManaBar");
        const auto mana = bar->GetComponent<ManaComponent>();
        const float y = bar->GetComponent<TransformComponent>()->transform.get().translation.y;
        if (frame == 3) {
            hiddenWhileLocked = !Visible(bar) && !Visible(mana->backLayer.lock()) && !mana->shown &&
                                mana->IsCurrentState("NotAbleToShoot");
            EXPECT_EQ(mana->mana, 100);
            // The bar is 48 high, so out of view is 72 above home: 382 for the home of 310 checked
            // at the end.
            EXPECT_FLOAT_EQ(mana->outY, mana->homeY + 1.5f * 48.0f);
            EXPECT_EQ(mana->Save()["mana_limit"].asInt(), 100);
            PlayerDriver::Control()->lockedItems["sticky_arrow"] = false;
        }
        // Gathering starts two frames after the unlock, so the first height is near the outer
        // position and the last is the place of rest.
        if (frame >= 5 && frame <= 50)
            heights.push_back(y);
        if (frame == 50) {
            shownAfter = Visible(bar) && mana->shown && mana->IsCurrentState("AbleToShoot");
            // From here to frame 90 are 40 frames, a little more than the 36 that a slide of 0.6 s
            // takes.
            mana->SlideOut(true);
        }
        if (frame == 90) {
            shownAfterOut = mana->shown;
            EXPECT_FLOAT_EQ(y, mana->outY);
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");
    EXPECT_TRUE(hiddenWhileLocked);
    EXPECT_TRUE(shownAfter);
    EXPECT_FALSE(shownAfterOut);
    ASSERT_FALSE(heights.empty());
    // It slides in from above and rests at home after 0.6 s.
    EXPECT_GT(heights.front(), heights.back());
    EXPECT_GT(heights.front(), 360.0f) << "from out of view above home";
    EXPECT_FLOAT_EQ(heights.back(), 310.0f);
}

// A second bar with its own height and home shows that the distance follows the bar: 650 + 1.5 *
// 40 = 710.
TEST(PlayerBowTest, ABarSlidesOneAndAHalfHeightsOutInSixTenthsAndSavesOnlyItsLimit) {
    PlayerDriver driver;
    std::weak_ptr<Entity> held;
    float outY = 0.0f, midway = 0.0f, atSixTenths = 0.0f, outAfter = 0.0f, backAfter = 0.0f;
    bool shownOut = true, shownBack = false;
    Json::Value saved;
    int manaAfterLoad = -1;
    driver.script = [&](int frame) {
        if (frame == 3) {
            // Created without being registered, so that position and height can be changed before
            // the initialization works out home and outer position from them.
            const std::shared_ptr<Entity> bar = Factory::CreateArchetype("ManaBar", false);
            auto& placed = bar->GetComponent<TransformComponent>()->transform.get();
            placed.translation.y = 650.0f;
            placed.scale.y = 40.0f;
            bar->RegisterAndInitialize();
            held = bar;
            const auto mana = bar->GetComponent<ManaComponent>();
            outY = mana->outY;
            Json::Value data;
            data["mana_limit"] = 120;
            mana->Load(data);
            // Set after the load, so the value 37 does not depend on what loading does to the
            // current mana. It is read back after the save, which must leave it alone.
            mana->mana = 37;
            saved = mana->Save();
            manaAfterLoad = mana->mana;
            mana->SlideOut(true);
            // The flag changes at once with the call, while the bar itself still has its way to
            // go.
            shownOut = mana->shown;
        }
        // Before frame 3 there is no bar yet and the height reads as 0; none of the checks uses
        // those frames.
        const std::shared_ptr<Entity> bar = held.lock();
        const float y = bar ? bar->GetComponent<TransformComponent>()->transform.get().translation.y : 0.0f;
        // 18 frames are half of the 0.6 s, so the bar must be strictly between home and outer
        // position.
        if (frame == 3 + 18)
            midway = y;
        if (frame == 3 + 36)
            atSixTenths = y;
        if (frame == 3 + 40) {
            outAfter = y;
            bar->GetComponent<ManaComponent>()->SlideOut(false);
            shownBack = bar->GetComponent<ManaComponent>()->shown;
        }
        if (frame == 43 + 40) {
            backAfter = y;
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level1");
    EXPECT_FLOAT_EQ(outY, 710.0f);
    EXPECT_FALSE(shownOut);
    EXPECT_GT(midway, 650.0f);
    EXPECT_LT(midway, 710.0f);
    // At the 36th frame the slide may be a step short of its end, hence the tolerance; four frames
    // later the value must be exact.
    EXPECT_NEAR(atSixTenths, 710.0f, 0.5f);
    EXPECT_FLOAT_EQ(outAfter, 710.0f);
    EXPECT_TRUE(shownBack);
    EXPECT_FLOAT_EQ(backAfter, 650.0f);
    // The whole object is compared, so any additional saved key fails the test too.
    EXPECT_EQ(saved, [] {
        Json::Value only;
        only["mana_limit"] = 120;
        return only;
    }()) << "the current mana is not saved";
    EXPECT_EQ(manaAfterLoad, 37);
}

} // namespace

namespace {

// A death while drawing the bow ends the split body: a spike bursts the whole hero at once, a bullet
// lets the whole sprite fall over before the burst.
TEST(PlayerBowTest, DyingWhileAimingEndsTheSplitBody) {
    // The two deaths share the script and differ in the contact handed over at frame 40 and in
    // what should be seen two frames later.
    struct Case {
        const char* what;
        bool bullet;
    };
    for (const Case c : {Case{"spikes", false}, Case{"a bullet", true}}) {
        SCOPED_TRACE(c.what);
        Focused focus;
        PlayerDriver driver;
        bool aiming = false;
        bool partsHidden = false, previewHidden = false, spriteVisible = true, burst = false;
        std::string animation;
        driver.script = [&](int frame) {
            const auto control = PlayerDriver::Control();
            if (frame == 1)
                PlayerDriver::Place({-100, PlayerDriver::kFloorY});
            if (frame == 5)
                HandleInputMessage(platform::MessageKind::RightButtonDown, 0);
            if (frame == 40) {
                // Taken before the contact, so the later checks for hidden parts cannot pass
                // merely because the bow was not drawn.
                aiming = control->IsCurrentState("Aim") && Visible(Child("top_part")) &&
                         control->aimFeedback.visible;
                CollisionStartedEvent contact;
                // Declared outside the branch so that the bullet stays alive through
                // HandleContact, however the event refers to it.
                std::shared_ptr<Entity> bullet;
                if (c.bullet) {
                    bullet = Factory::CreateArchetypeAt("bullet", Vector2(-200.0f, 0.0f));
                    contact.other = bullet;
                } else {
                    // Spikes come as a contact kind with no other entity set, a bullet as the
                    // entity itself.
                    contact.contactKind = 2;
                }
                control->HandleContact(contact);
            }
            if (frame == 42) {
                partsHidden = !Visible(Child("top_part")) && !Visible(Child("bot_part"));
                previewHidden = !control->aimFeedback.visible;
                spriteVisible = Visible(PlayerDriver::Player());
                // The explosion is held weakly, so a live pointer means that the burst has been
                // made.
                burst = !control->deathExplosion.expired();
                // Frame 41 is the first one recorded after the contact.
                animation = driver.At(41).animation;
                // The next pass presses the button again, so it is let go before this one ends.
                HandleInputMessage(platform::MessageKind::RightButtonUp, 0);
                PlayerDriver::Quit();
            }
        };
        driver.Run("Level1");
        // Without a drawn bow the checks below would prove nothing, so the test stops here.
        ASSERT_TRUE(aiming);
        EXPECT_EQ(driver.At(41).state, "Die");
        EXPECT_TRUE(partsHidden);
        EXPECT_TRUE(previewHidden);
        EXPECT_EQ(spriteVisible, c.bullet) << "the fall shows on the whole sprite; a burst hides it";
        EXPECT_EQ(burst, !c.bullet);
        if (c.bullet) {
            EXPECT_NE(animation.find("Die_"), std::string::npos);
        }
    }
}

} // namespace

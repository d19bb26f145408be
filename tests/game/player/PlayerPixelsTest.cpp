// The hero as drawn: one whole-body sprite, or its parts, never both.
#include "app/Input.h"
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "graphics/TailRenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionEvent.h"
#include "physics/PhysicsComponent.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// The lights layer darkens the whole scene; plain green stays green.
bool IsPartGreen(const std::array<unsigned char, 4>& pixel) {
    // The channels run from 0 to 255 and alpha is ignored: a dimmed (0, 100, 0) passes, while (0,
    // 60, 0) is too dark and (90, 100, 0) has too much red.
    return pixel[0] < 20 && pixel[1] > 80 && pixel[2] < 20;
}

// The switch to the parts comes at frame 50, so the drawn callback samples the same spot on either
// side of it, at frame 49 and at frame 51. The run ends at frame 52, once both samples are taken.
TEST(PlayerPixelsTest, TheWholeBodyOrItsPartsShowAtTheHerosPlace) {
    PlayerDriver driver;
    const Vector2 place{-100, PlayerDriver::kFloorY};
    std::array<unsigned char, 4> whole{};
    std::array<unsigned char, 4> parts{};
    std::array<unsigned char, 4> empty{};
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place(place);
        // After the level's fade-in.
        if (frame == 50)
            PlayerDriver::Control()->ShowBodyParts(true);
        if (frame == 52)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        if (frame == 49) {
            whole = PlayerDriver::PixelAt(place);
            // Taken in the same frame as the whole body, so both pixels share one state of the
            // lighting.
            empty = PlayerDriver::PixelAt(place + Vector2(100, 0));
        }
        if (frame == 51)
            parts = PlayerDriver::PixelAt(place);
    };
    driver.Run("Level1");
    // Not being green would also hold for a spot where nothing is drawn, so the next check
    // compares it with the empty spot beside the hero.
    EXPECT_FALSE(IsPartGreen(whole)) << int(whole[0]) << " " << int(whole[1]) << " " << int(whole[2]);
    EXPECT_NE(whole, empty) << "the body is drawn there";
    EXPECT_TRUE(IsPartGreen(parts)) << int(parts[0]) << " " << int(parts[1]) << " " << int(parts[2]);
}

bool IsBlack(const std::array<unsigned char, 4>& pixel) {
    return pixel[0] < 8 && pixel[1] < 8 && pixel[2] < 8;
}

// One run covers both lives. Both callbacks branch on the driver's restart count: the first half
// samples the level before and during the fade, the second looks at the hero in the restarted
// level, where frame 60 comes round again.
TEST(PlayerPixelsTest, TheDeathFadeBlacksTheLevelOutAndTheHeroComesBackAtTheCheckpoint) {
    // A checkpoint file left by an earlier run must not decide where this one starts.
    Utils::RemoveFile(Utils::GetSaveFolder() + CheckpointComponent::kFileName);
    PlayerDriver driver;
    // Where the scene puts the checkpoint.
    const Vector2 checkpoint(100.0f, -100.0f);
    // The hero's place in the view, where something is surely drawn, and some other points.
    std::vector<Vector2> samples = {{0, 0}, {-500, 200}, {500, -200}};
    std::vector<std::array<unsigned char, 4>> alive;
    std::vector<std::array<unsigned char, 4>> lastBeforeRestart;
    Vector2 heroInView;
    std::array<unsigned char, 4> withHero{};
    std::array<unsigned char, 4> withoutHero{};
    Vector2 heroAt;
    driver.script = [&](int frame) {
        if (driver.restarts == 0) {
            if (frame == 70)
                PlayerDriver::Place(Vector2(checkpoint.x, PlayerDriver::kFloorY));
            if (frame == 75) {
                // The hero's point has to join the samples before this frame's pixels are read.
                // Otherwise alive would hold three pixels against four samples and the size check
                // would fail.
                const auto player = PlayerDriver::Player();
                samples.push_back(player->GetComponent<RenderableComponent>()->getCamera()->WorldToView(
                    player->GetComponent<TransformComponent>()->transform.get().translation));
            }
            if (frame == 80) {
                // The death happens at x -100, well away from the checkpoint at x 100, so standing
                // at 100 afterwards cannot be mistaken for staying put. The contact is handed
                // straight to the control, so no real spikes are needed.
                PlayerDriver::Place(Vector2(-100.0f, PlayerDriver::kFloorY));
                CollisionStartedEvent spikes;
                spikes.contactKind = 2;
                PlayerDriver::Control()->HandleContact(spikes);
            }
            // Ends a run in which the restart never comes; the assertion on the restart count then
            // reports it.
            if (frame > 400)
                PlayerDriver::Quit();
            return;
        }
        const auto player = PlayerDriver::Player();
        // Three frames in a fixed order: 60 finds the hero and samples it, 61 hides it and samples
        // again, 62 quits. The view point is kept from frame 60, so both samples read the same
        // place.
        if (frame == 60) {
            heroAt = player->GetComponent<TransformComponent>()->transform.get().translation;
            heroInView = player->GetComponent<RenderableComponent>()->getCamera()->WorldToView(heroAt);
        }
        if (frame == 61)
            player->GetComponent<RenderableComponent>()->setVisible(false);
        if (frame == 62)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        if (driver.restarts == 0) {
            std::vector<std::array<unsigned char, 4>> pixels;
            for (const Vector2& at : samples)
                pixels.push_back(PlayerDriver::PixelAt(at));
            if (frame == 75)
                alive = pixels;
            // Overwritten at each later frame, so what remains is the last picture before the
            // restart, whichever frame that falls on.
            if (frame > 80)
                lastBeforeRestart = pixels;
            return;
        }
        if (frame == 60)
            withHero = PlayerDriver::PixelAt(heroInView);
        if (frame == 61)
            withoutHero = PlayerDriver::PixelAt(heroInView);
    };
    driver.Run("Level9");
    ASSERT_EQ(driver.restarts, 1) << "the level never restarted";
    ASSERT_EQ(alive.size(), samples.size());
    ASSERT_EQ(lastBeforeRestart.size(), samples.size());
    // The hero's point was pushed last, so back() is its pixel. Without this check a spot that was
    // black all along would pass as faded.
    EXPECT_FALSE(IsBlack(alive.back())) << "the hero was drawn before the fade";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_TRUE(IsBlack(lastBeforeRestart[i]))
            << i << ": " << int(lastBeforeRestart[i][0]) << " " << int(lastBeforeRestart[i][1]) << " "
            << int(lastBeforeRestart[i][2]);
    }
    // Back at the checkpoint, the hero is drawn where it stands.
    EXPECT_NEAR(heroAt.x, checkpoint.x, 1.0f);
    EXPECT_NE(withHero, withoutHero);
}

using Pixel = std::array<unsigned char, 4>;

// Adds up the three colour differences and leaves out alpha. From (10, 80, 10) to (20, 95, 18) the
// sum is 10 + 15 + 8 = 33, which differs; a sum of exactly 30 does not.
bool Differs(const Pixel& a, const Pixel& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
}

// Uses the hero's camera as it stands at the call, so a point converted in one frame fits a later
// frame only while the camera keeps still. It needs a live hero, hence its use inside the
// callbacks.
Vector2 ViewOf(const Vector2& world) {
    return PlayerDriver::Player()->GetComponent<RenderableComponent>()->getCamera()->WorldToView(world);
}

// Declared ahead of the driver, it is destroyed after it, and the destructor also runs when a
// failed assertion leaves the test early.
class Focused {
public:
    Focused() { platform::SetKeyboardFocusForTesting(1); }
    ~Focused() { platform::SetKeyboardFocusForTesting(-1); }
};

// The dots are told from the background by reading the same view points twice, at frame 120 with
// the preview shown and at frame 122 after it was hidden.
TEST(PlayerPixelsTest, TheAimPreviewsPointsShowAlongTheCurve) {
    Focused focus;
    PlayerDriver driver;
    std::vector<Vector2> points;
    std::vector<Pixel> shown, hidden;
    driver.script = [&](int frame) {
        if (frame == 1)
            PlayerDriver::Place({-100, PlayerDriver::kFloorY});
        // The mouse is placed before the button goes down, and the button stays down until frame
        // 124, so the aim is held through both samplings.
        if (frame == 40) {
            PlayerDriver::PointAt({250, 150});
            HandleInputMessage(platform::MessageKind::RightButtonDown, 0);
        }
        // The zoom and the lean are over by now; the mouse stays put.
        if (frame == 121)
            PlayerDriver::Control()->aimFeedback.SetVisible(false);
        if (frame == 124) {
            HandleInputMessage(platform::MessageKind::RightButtonUp, 0);
            PlayerDriver::Quit();
        }
    };
    driver.drawn = [&](int frame) {
        if (frame == 120) {
            const auto preview = PlayerDriver::Control()->aimFeedback.previewObject.lock();
            const auto& tail = preview->GetComponent<TailRenderableComponent>()->tail.points;
            // Every fourth point, past the hero's own body.
            for (std::size_t i = 0; i < tail.size(); ++i)
                if (i % 4 == 0)
                    points.push_back(ViewOf(tail[i].position));
            for (const Vector2& p : points)
                shown.push_back(PlayerDriver::PixelAt(p));
        }
        if (frame == 122)
            for (const Vector2& p : points)
                hidden.push_back(PlayerDriver::PixelAt(p));
    };
    driver.Run("Level1");
    // With every fourth point taken, five samples need a curve of at least 17 points, at indices
    // 0, 4, 8, 12 and 16.
    ASSERT_GE(points.size(), 5u);
    ASSERT_EQ(hidden.size(), shown.size());
    // At least two thirds of the samples must differ, compared in whole numbers: of 9 points, 6
    // pass since 18 >= 18, and 5 fail since 15 < 18.
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (Differs(shown[i], hidden[i]))
            ++drawn;
    // The curve's dots are small and fade towards its end: most, not all, samples hit one.
    EXPECT_GE(drawn * 3, points.size() * 2) << drawn << " of " << points.size();
}

TEST(PlayerPixelsTest, AFlyingArrowIsDrawnAtItsPlaceAlongItsPath) {
    struct Flight {
        const char* what;
        Vector2 velocity;
        Vector2 along;  // a point on the shaft, ahead of the centre
        Vector2 across; // beside the shaft
    };
    // The second flight swaps the two offsets of the first, so a sprite drawn without turning
    // along its path would fail it.
    const std::vector<Flight> flights = {
        {"to the right", {300, 0}, {18, 0}, {0, 18}},
        {"straight up", {0, 300}, {0, 18}, {18, 0}},
    };
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.what);
        PlayerDriver driver;
        std::weak_ptr<Entity> held;
        Vector2 at;
        Pixel alongBefore{}, alongNow{}, acrossBefore{}, acrossNow{};
        float orientation = 0.0f;
        // At 300 units a second, 20 updates of 1/60 second cover 100 units: the arrows should
        // reach (-300, 40) and (-400, 140).
        const Vector2 start(-400, 40);
        // Where the arrow will be after 20 updates.
        const Vector2 expected = start + f.velocity * (20.0f / 60.0f);
        driver.script = [&](int frame) {
            if (frame == 1)
                PlayerDriver::Place({-100, PlayerDriver::kFloorY});
            if (frame == 60) {
                const std::shared_ptr<Entity> arrow = Factory::CreateArchetypeAt("arrow", start);
                const auto body = arrow->GetComponent<PhysicsComponent>();
                body->velocity = f.velocity;
                // Without gravity the path stays straight, which the linear forecast of the place
                // depends on.
                body->gravity = false;
                held = arrow;
            }
            if (frame == 84)
                PlayerDriver::Quit();
        };
        // The background is read at frame 55, before the arrow exists, at its forecast place.
        // Frame 80 is 20 frames after its creation and reads around the place it really reached.
        driver.drawn = [&](int frame) {
            if (frame == 55) {
                alongBefore = PlayerDriver::PixelAt(ViewOf(expected + f.along));
                acrossBefore = PlayerDriver::PixelAt(ViewOf(expected + f.across));
            }
            if (frame == 80) {
                const auto arrow = held.lock();
                const auto& placed = arrow->GetComponent<TransformComponent>()->transform.get();
                at = placed.translation;
                orientation = placed.orientation;
                alongNow = PlayerDriver::PixelAt(ViewOf(at + f.along));
                acrossNow = PlayerDriver::PixelAt(ViewOf(at + f.across));
            }
        };
        driver.Run("Level1");
        EXPECT_NEAR(at.x, expected.x, 8.0f);
        EXPECT_NEAR(at.y, expected.y, 8.0f);
        // Orientation is in degrees, 0 to the right and 90 straight up.
        EXPECT_NEAR(orientation, f.velocity.x > 0 ? 0.0f : 90.0f, 0.5f);
        EXPECT_TRUE(Differs(alongNow, alongBefore)) << "the shaft lies along the path";
        EXPECT_FALSE(Differs(acrossNow, acrossBefore)) << "and not across it";
    }
}

} // namespace

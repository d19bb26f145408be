// Item unlockers and their control explanations end to end on the pick-ups' fixture level.
#include "app/ControlType.h"
#include "game/level/ItemUnlockerComponent.h"
#include "game/player/ArrowSelectionMenu.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/ControlExplainComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/FadingComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/Texture.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"

#include "../player/PlayerDriver.h"
#include "PickupFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace pickups;

namespace {

// Ids under which the tests look up the fixture level's objects with ById; they have to match the
// ids that the level gives its unlocker and its two explanations.
constexpr std::int32_t kUnlocker = 32;
constexpr std::int32_t kExplanation = 33;
constexpr std::int32_t kDashExplanation = 34;

// Gives null while the level has no menu object. IndexOf and InFastSlot use the result unchecked,
// so call them only from a script running in a level that has the menu.
std::shared_ptr<ArrowSelectionMenu> Menu() {
    const auto menu = Factory::FindObject("ArrowSelectionMenu");
    return menu ? menu->GetComponent<ArrowSelectionMenu>() : nullptr;
}

// The position in the menu's own arrow list is the number a fast slot stores as arrowIndex, so
// this turns a name into something the slots can be compared with. An unlisted name gives -1.
int IndexOf(const std::string& arrow) {
    const auto& arrows = Menu()->arrowSelectionObjects;
    for (std::size_t i = 0; i < arrows.size(); ++i)
        if (arrows[i].arrow_name == arrow)
            return static_cast<int>(i);
    return -1;
}

bool InFastSlot(const std::string& arrow) {
    const int index = IndexOf(arrow);
    for (const auto& slot : Menu()->fastSlots)
        if (slot.arrowIndex == index)
            return true;
    return false;
}

// The entity must have a RenderableComponent; only a missing texture is tolerated, and it reads as
// an empty name.
std::string TextureOf(const std::shared_ptr<Entity>& entity) {
    const auto texture = entity->GetComponent<RenderableComponent>()->getTexture();
    return texture ? texture->GetName() : "";
}

// Assigns the whole map, so whatever locks the level set up before are replaced and not merged. It
// needs the player to exist, which is why the scripts call it from a frame and not before Run.
void LockEveryArrowButThePlainOne() {
    PlayerDriver::Control()->lockedItems = {
        {"arrow", false}, {"sticky_arrow", true}, {"explosive_arrow", true}, {"dash_arrow", true}, {"mana_arrow", true}};
}

} // namespace

// From where it was placed the unlocker rises by "distance_to_go_up" less 0.95 of its float, then
// floats "floating_y" either side of its raised height. Placed 32 above the floor, it floats within
// the hero's reach.
TEST(ItemUnlockerTest, ItRisesThenFloatsAroundItsRaisedHeight) {
    PlayerDriver driver;
    float placed = 0.0f;
    float endOfRise = 0.0f;
    float lowest = 1e9f;
    float highest = -1e9f;
    std::string stateAfterRise;
    // The script captures the locals by reference and fills them while Run is going; the
    // expectations read them only after Run has returned.
    driver.script = [&](int frame) {
        const auto unlocker = ById(kUnlocker);
        const float y = PositionOf(unlocker).y;
        if (frame == 1)
            placed = y;
        // The rise takes one second, and by frame 62 the test expects it to be complete: 60 - 0.95
        // * 12 = 48.6 above the placed height.
        if (frame == 62)
            endOfRise = y;
        if (frame == 65)
            stateAfterRise = StateOf<ItemUnlockerComponent>(unlocker);
        // The extremes are gathered only once floating has begun; a sample from the rise would be
        // lower than the float ever goes and spoil the minimum.
        if (frame > 65) {
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        // Sampling runs on to frame 214 because the window has to contain both the top and the
        // bottom of the float.
        if (frame == 64 + 150)
            PlayerDriver::Quit();
    };
    driver.Run(kState);
    // The archetype: "distance_to_go_up" 60, "floating_y" 12, "time_to_go_up" 1.
    EXPECT_NEAR(endOfRise, placed + 60.0f - 0.95f * 12.0f, 0.01f);
    EXPECT_EQ(stateAfterRise, "Float");
    // The float spans 48 to 72 above the placed height, so the rise, ending at 48.6, hands over
    // just 0.6 above the lowest point.
    EXPECT_NEAR(lowest, placed + 60.0f - 12.0f, 0.05f);
    EXPECT_NEAR(highest, placed + 60.0f + 12.0f, 0.05f);
}

// The hero's touch unlocks the item; the sticky arrow is also selected and put in a fast slot
// without the selection's sparkle, the dash is only unlocked, any other arrow gets all three. A
// visible unlocker goes with its sound and golden ring, a hidden one silently.
TEST(ItemUnlockerTest, TakingItUnlocksItsArrowAndShowsItsExplanation) {
    // What a touch should lead to for each item. The selected flag stands for two results, being
    // the selected arrow and sitting in a fast slot, since they are expected together.
    struct Case {
        const char* item;
        bool hidden;
        bool selected;
        bool sparkle;
    };
    for (const Case& c : {Case{"sticky_arrow", false, true, false}, Case{"dash_arrow", false, false, true},
                          Case{"explosive_arrow", false, true, true}, Case{"sticky_arrow", true, true, false}}) {
        // Each case runs the level afresh, so an arrow unlocked or a menu changed by one case
        // cannot affect the next.
        PlayerDriver driver;
        // The starting values of locked, visible and colliding are the opposite of what is
        // expected, so a run that never reached the reading at frame 150 would fail.
        bool locked = true;
        std::string selected;
        bool inSlot = false;
        bool picked = false;
        bool ring = false;
        bool sparkle = false;
        bool visible = true;
        bool colliding = true;
        std::vector<unsigned char> alphas;
        driver.script = [&](int frame) {
            const auto unlocker = ById(kUnlocker);
            const auto component = unlocker->GetComponent<ItemUnlockerComponent>();
            if (frame == 2) {
                LockEveryArrowButThePlainOne();
                // Only the cases that hand out the sticky arrow begin with it locked; for the dash
                // and the explosive arrow the hero already owns it.
                if (std::string(c.item) != "sticky_arrow")
                    PlayerDriver::Control()->lockedItems["sticky_arrow"] = false;
                // The one placed unlocker serves every case by having its item swapped here, well
                // before the hero touches it at frame 90.
                component->itemToUnlock.value = c.item;
                if (c.hidden)
                    component->SetVisible(false);
            }
            // By frame 90 the rise is over and the unlocker floats, so standing the hero on the
            // floor at the same x is enough to make them touch.
            if (frame == 90)
                PlayerDriver::Place({PositionOf(unlocker).x, PlayerDriver::kFloorY});
            // The sound and particles may be gone again by the final reading, so they are looked
            // for in every frame after the touch and remembered once seen.
            if (frame > 90) {
                picked = picked || Playing(unlocker, "Pick");
                ring = ring || Factory::FindObject("item_unlock_particles") != nullptr;
                sparkle = sparkle || Factory::FindObject("arrow_selected_particles") != nullptr;
                alphas.push_back(ById(kExplanation)->GetComponent<RenderableComponent>()->color.get().a);
            }
            // Sixty frames after the touch the lasting results are read: the lock, the selection,
            // the slot, and the unlocker's visibility and collider.
            if (frame == 150) {
                locked = PlayerDriver::Control()->lockedItems[c.item];
                selected = PlayerDriver::Control()->selectedArrow;
                inSlot = InFastSlot(c.item);
                visible = unlocker->GetComponent<RenderableComponent>()->visible.get();
                colliding = unlocker->GetComponent<CollisionComponent>()->active;
                PlayerDriver::Quit();
            }
        };
        driver.Run(kState);
        const std::string what = std::string(c.item) + (c.hidden ? " hidden" : "");
        EXPECT_FALSE(locked) << what;
        // For the dash this asks only that it is not the selected arrow; which arrow is selected
        // instead is left open.
        EXPECT_EQ(selected == c.item, c.selected) << what;
        EXPECT_EQ(inSlot, c.selected) << what;
        EXPECT_EQ(sparkle, c.sparkle) << what;
        EXPECT_EQ(picked, !c.hidden) << what;
        EXPECT_EQ(ring, !c.hidden) << what;
        EXPECT_FALSE(visible) << what;
        EXPECT_FALSE(colliding) << what;
        // The explanation fades in from nothing.
        ASSERT_FALSE(alphas.empty());
        EXPECT_EQ(alphas.front(), 0) << what;
        EXPECT_EQ(alphas.back(), 255) << what;
        // Equal neighbours count as sorted, so resting at 0 or 255 passes, while a single dip in
        // the fade fails.
        EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end())) << what;
    }
}

// The explanation is drawn only once it has faded in: over its picture the view changes while it
// fades and then holds still.
TEST(ItemUnlockerTest, TheExplanationFadesInOnScreen) {
    PlayerDriver driver;
    std::vector<Vector2> points;
    std::vector<std::array<unsigned char, 4>> before, during, after, later;
    // Refills the target in the order of points, so entry i of any two samples comes from the same
    // place and they can be compared one by one.
    const auto sample = [&](std::vector<std::array<unsigned char, 4>>& into) {
        into.clear();
        for (const Vector2& point : points)
            into.push_back(PlayerDriver::PixelAt(point));
    };
    driver.script = [&](int frame) {
        const auto unlocker = ById(kUnlocker);
        if (frame == 2) {
            LockEveryArrowButThePlainOne();
            // A grid over the explanation's picture; the camera stays at the origin.
            const auto explanation = ById(kExplanation);
            const Vector2 middle = PositionOf(explanation);
            const Vector2 size = explanation->GetComponent<TransformComponent>()->transform.get().scale;
            // Seven by five points, 35 in all. The outermost lie 3/8 of the width and 1/3 of the
            // height from the middle, short of the edges at one half.
            for (int x = -3; x <= 3; ++x)
                for (int y = -2; y <= 2; ++y)
                    points.push_back(middle + Vector2(size.x * x / 8.0f, size.y * y / 6.0f));
        }
        if (frame == 90)
            PlayerDriver::Place({PositionOf(unlocker).x, PlayerDriver::kFloorY});
        // Ending at 152 leaves frame 151 to be drawn and sampled for the last comparison.
        if (frame == 152)
            PlayerDriver::Quit();
    };
    int halfway = -1;
    driver.drawn = [&](int frame) {
        // The last frame before the hero is moved to the unlocker, so it shows the view without
        // the explanation.
        if (frame == 89)
            sample(before);
        const unsigned char alpha = ById(kExplanation)->GetComponent<RenderableComponent>()->color.get().a;
        // Takes the first frame whose alpha lies between 101 and 199 instead of a fixed frame
        // number, so the test does not depend on the exact speed of the fade.
        if (halfway < 0 && alpha > 100 && alpha < 200) {
            halfway = frame;
            sample(during);
        }
        if (frame == 150)
            sample(after);
        if (frame == 151)
            sample(later);
    };
    driver.Run(kState);
    // Has to stop the test here: without a middle frame the during sample would be empty and the
    // comparisons below would have nothing to count.
    ASSERT_GT(halfway, 90) << "the fade has a middle";
    // Counts the points where any of the four channels differs, however slightly.
    const auto changed = [](const auto& a, const auto& b) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            count += a[i] != b[i];
        return count;
    };
    EXPECT_GT(changed(before, during), 0u) << "half faded in, it shows";
    EXPECT_GT(changed(during, after), 0u) << "and goes on to full";
    EXPECT_EQ(changed(after, later), 0u) << "then holds";
}

// Appear shows a hidden unlocker, switches its collider on and starts its hum; once taken it
// stays hidden.
TEST(ItemUnlockerTest, AppearShowsAHiddenUnlockerUnlessTaken) {
    // Both runs start from the same hidden unlocker and differ only in the taken flag, so any
    // difference in the results comes from that flag.
    for (const bool taken : {false, true}) {
        PlayerDriver driver;
        bool visible = false;
        bool colliding = false;
        bool humming = false;
        driver.script = [&](int frame) {
            const auto unlocker = ById(kUnlocker);
            const auto component = unlocker->GetComponent<ItemUnlockerComponent>();
            if (frame == 2) {
                component->SetVisible(false);
                unlocker->GetComponent<CollisionComponent>()->active = false;
                // Setting the flag directly tests Appear by itself, without the hero's touch and
                // everything else it sets off.
                component->taken = taken;
            }
            if (frame == 10)
                component->Appear();
            // Four frames after the call, so the component has had updates in which its changes
            // could take effect.
            if (frame == 14) {
                visible = unlocker->GetComponent<RenderableComponent>()->visible.get();
                colliding = unlocker->GetComponent<CollisionComponent>()->active;
                humming = Playing(unlocker, "levitate");
                PlayerDriver::Quit();
            }
        };
        driver.Run(kState);
        EXPECT_EQ(visible, !taken);
        EXPECT_EQ(colliding, !taken);
        EXPECT_EQ(humming, !taken);
    }
}

// An explanation without a trigger shows from its second update; the picture follows the control
// type (the keyboard's while none is known); the dash's holds its first frame.
TEST(ItemUnlockerTest, AnExplanationFollowsTheControlTypeAndTheDashOneStaysStill) {
    PlayerDriver driver;
    std::vector<std::string> fades;
    std::vector<std::string> textures;
    std::string untriggered;
    int dashFrame = -1;
    bool dashPlaying = true;
    driver.script = [&](int frame) {
        const auto dash = ById(kDashExplanation);
        // Entry i is the state after i updates, because the script runs before the update of its
        // frame. Frames 0 to 3 therefore give four entries.
        if (frame <= 3)
            fades.push_back(StateOf<FadingComponent>(dash));
        if (frame == 3)
            untriggered = StateOf<FadingComponent>(ById(kExplanation));
        if (frame == 10)
            textures.push_back(TextureOf(dash));
        // The type is changed in one frame and the texture read in the next, which leaves an
        // update in between for the picture to follow.
        if (frame == 11)
            SetControlType(kControlController);
        if (frame == 12)
            textures.push_back(TextureOf(dash));
        if (frame == 13)
            SetControlType(kControlKeyboardMouse);
        if (frame == 14)
            textures.push_back(TextureOf(dash));
        // Late enough that a running animation would have had time to leave its first frame.
        if (frame == 100) {
            const auto animation = dash->GetComponent<AnimationComponent>();
            dashFrame = animation->getCurrFrame();
            dashPlaying = animation->play;
            PlayerDriver::Quit();
        }
    };
    driver.Run(kState);
    // Recorded before the updates of frames 0 to 3.
    ASSERT_EQ(fades.size(), 4u);
    EXPECT_EQ(fades[1], "Idle") << "the first update only hides it";
    EXPECT_EQ(fades[3], "FadeIn") << "the second shows it";
    EXPECT_EQ(untriggered, "Idle") << "the unlocker's explanation waits for the unlocker";
    // In order: no type set by the test yet, then the controller, then the keyboard again, which
    // shows that the picture can also switch back.
    EXPECT_EQ(textures, (std::vector<std::string>{"explain_dash_kb", "explain_dash_pad", "explain_dash_kb"}));
    EXPECT_EQ(dashFrame, 0);
    EXPECT_FALSE(dashPlaying);
}

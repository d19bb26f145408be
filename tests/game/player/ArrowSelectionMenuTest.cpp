// The arrow choice on the real game: the player fixture's level with the menu, its camera and
// layer ("Level7" of the fixture), a 1/60 s clock, pushed keys and the mouse.
#include "PlayerDriver.h"

#include "app/ControlType.h"
#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/Utils.h"
#include "foundation/events/EventDispatcher.h"
#include "game/level/CheckpointEvents.h"
#include "game/player/ArrowSelectionMenu.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PlayerDiesEvent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/RenderToTextureLayer.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "platform/Window.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::uint64_t kTab = 9;
constexpr std::uint64_t kKey1 = '1';
constexpr std::uint64_t kKey2 = '2';
const Vector2 kStart(-100.0f, PlayerDriver::kFloorY);

// The reader's own result is not looked at, so a typo in a literal shows up only as a failing
// expectation further on.
Json::Value Parse(const std::string& text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// Looked up by name at each call, so nothing is held from one level to another. It gives null
// while no such object exists; Layer() and the scripts use the result unchecked and so need the
// level running.
std::shared_ptr<ArrowSelectionMenu> Menu() {
    const auto object = Factory::FindObject("ArrowSelectionMenu");
    return object ? object->GetComponent<ArrowSelectionMenu>() : nullptr;
}

std::shared_ptr<RenderToTextureLayer> Layer() { return Menu()->menuLayer.lock(); }

// Null stands both for an entity that is gone and for one without a renderable, which lets
// TextureOf() and Visible() answer for either without a crash.
std::shared_ptr<RenderableComponent> RenderableOf(const std::weak_ptr<Entity>& entity) {
    const auto held = entity.lock();
    return held ? held->GetComponent<RenderableComponent>() : nullptr;
}

// The "(none)" makes a missing entity readable in the message of a failed comparison.
std::string TextureOf(const std::weak_ptr<Entity>& entity) {
    const auto renderable = RenderableOf(entity);
    return renderable ? renderable->texture_name.value : std::string("(none)");
}

// False also covers an entity that is gone, so a false result says that nothing shows, not that
// the entity exists and is hidden.
bool Visible(const std::weak_ptr<Entity>& entity) {
    const auto renderable = RenderableOf(entity);
    return renderable && renderable->visible.value;
}

// Unlike the helpers above, this one checks nothing: the entity must be alive and have a
// transform.
Vector2 ScaleOf(const std::weak_ptr<Entity>& entity) {
    return entity.lock()->GetComponent<TransformComponent>()->transform.get().scale;
}

// Every arrow but the dash within reach, so that the bar shows and the flash plays.
void UnlockArrows() {
    // A reference, so the changes reach the player's own table at once. With the dash arrow
    // locked, index 3 of the ring is the gap, and cycling can go over 0, 1, 2 and 4.
    auto& locked = PlayerDriver::Control()->lockedItems;
    for (const char* name : {"arrow", "sticky_arrow", "explosive_arrow", "mana_arrow"})
        locked[name] = false;
    locked["dash_arrow"] = true;
}

// ERROR lines other than the fixture's missing progress file, read at every level start.
std::string Errors(const std::string& log) {
    std::string errors;
    std::size_t start = 0;
    while (start < log.size()) {
        // The last line may lack its newline: find() then gives npos, and the minimum turns that
        // into the log's size. For "ERROR a\nINFO b" the ends are 7 and 14, and the next start,
        // 15, ends the loop.
        const std::size_t end = std::min(log.find('\n', start), log.size());
        const std::string line = log.substr(start, end - start);
        // Searching backwards from position 0 can match only at the line's start, so an "ERROR "
        // in the middle of a message does not count.
        if (line.rfind("ERROR ", 0) == 0 && line.find("game_data.json") == std::string::npos)
            errors += line + "\n";
        start = end + 1;
    }
    return errors;
}

// A point of the view in the direction, 200 units from the ring's centre.
Vector2 Towards(float degrees) {
    // The centre is read at the moment of the call, so the point fits the ring where it stands
    // now. For -54 degrees the offset is about (117.6, -161.8), to the lower right.
    const Vector2 centre = Layer()->texture_transform.translation;
    const float radians = degrees * 3.1415927f / 180.0f;
    return Vector2(centre.x + 200.0f * std::cos(radians), centre.y + 200.0f * std::sin(radians));
}

// The game hears keys only while its window has the focus.
class ArrowSelectionMenuTest : public ::testing::Test {
protected:
    // The focus is set outside the fixture object and would outlast it, hence the matching call in
    // TearDown().
    void SetUp() override { platform::SetKeyboardFocusForTesting(1); }
    void TearDown() override { platform::SetKeyboardFocusForTesting(-1); }
};

TEST_F(ArrowSelectionMenuTest, LoadScalesTheSizesOnEveryLoadAndReadsMissingKeysAsZero) {
    struct Case {
        const char* json;
        Vector2 arrow, highlightedArrow, plate, highlightedPlate;
    };
    // Load multiplies the arrow size by (3, 2.21) and the plate size by (2.3, 1.85). The
    // highlighted sizes are the scaled ones times the factor, 3 * 1.5 = 4.5 for instance, so
    // without the factor they come out as zero.
    const Case cases[] = {
        {R"({"arrow_scale": [1, 1], "quellon_scale": [1, 1]})", {3.0f, 2.21f}, {}, {2.3f, 1.85f}, {}},
        {R"({"arrow_scale": [1, 1], "quellon_scale": [1, 1], "highlighted_size_scale_factor": 1.5})",
         {3.0f, 2.21f}, {4.5f, 3.315f}, {2.3f, 1.85f}, {3.45f, 2.775f}},
    };
    for (const Case& c : cases) {
        // A fresh menu for each case, so that a size left from the case before cannot pass for a
        // loaded one.
        ArrowSelectionMenu menu;
        menu.Load(Parse(c.json));
        for (const auto& [got, want] : {std::pair{menu.arrowScale, c.arrow},
                                        {menu.highlightedArrowScale, c.highlightedArrow},
                                        {menu.plateScale, c.plate},
                                        {menu.highlightedPlateScale, c.highlightedPlate}}) {
            EXPECT_NEAR(got.x, want.x, 1e-5f) << c.json;
            EXPECT_NEAR(got.y, want.y, 1e-5f) << c.json;
        }
        EXPECT_EQ(menu.circleRadius, 0.0f);
        EXPECT_EQ(menu.appearingTime, 0.0f);
    }
    ArrowSelectionMenu menu;
    // The null among the positions becomes a zero vector and keeps its place: the entries after it
    // do not move up, and index 3 still reads [7, 8].
    menu.Load(Parse(R"({"arrow_scale": [1, 1], "circle_radius": 110,
        "fast_arrow_selection_positions": [[1, 2], null, [5, 6], [7, 8], [9, 9], [10, 10]],
        "arrow_selection_objects": [{"arrow_name": "arrow"}, {"arrow_name": "sticky_arrow"}]})"));
    EXPECT_EQ(menu.fastArrowSelectionPositions[0], Vector2(1.0f, 2.0f));
    EXPECT_EQ(menu.fastArrowSelectionPositions[1], Vector2());
    EXPECT_EQ(menu.fastArrowSelectionPositions[3], Vector2(7.0f, 8.0f));
    const Json::Value saved = menu.Save();
    // The loaded text has no such key; the saved name matches the first of the selection objects.
    EXPECT_EQ(saved["first_arrow_name"].asString(), "arrow");
    EXPECT_EQ(saved["arrow_selection_objects"][1]["arrow_name"].asString(), "sticky_arrow");
    ArrowSelectionMenu again;
    again.Load(saved);
    // Save writes the size already scaled, 1 * 3 = 3, and loading that gives 3 * 3 = 9. The radius
    // has no such factor and survives the round trip as 110.
    EXPECT_NEAR(again.arrowScale.x, 9.0f, 1e-5f) << "a saved scale is multiplied once more";
    EXPECT_EQ(again.circleRadius, 110.0f);
}

TEST_F(ArrowSelectionMenuTest, SectorsGoClockwiseFromTheTopAndABorderGivesZero) {
    ArrowSelectionMenu menu;
    EXPECT_EQ(menu.AngleToArrowIndex(45.0f), 0) << "no objects: no division by zero";
    // The count alone sets the sectors; these objects have no entities behind them, and no level
    // is running.
    menu.arrowSelectionObjects.resize(5);
    // Five objects make sectors of 72 degrees centred on 90, 18, -54, -126 and 162. So 170 lies in
    // the last one, from 126 to 198, while -90 is exactly the border between sectors 2 and 3 and
    // yields 0.
    for (const auto& [degrees, index] :
         {std::pair{90.0f, 0}, {18.0f, 1}, {-54.0f, 2}, {-90.0f, 0}, {170.0f, 4}, {-126.0f, 3}})
        EXPECT_EQ(menu.AngleToArrowIndex(degrees), index) << degrees;
}

// The script gathers values frame by frame and checks what belongs to a single frame; what spans
// several frames is checked after Run() returns. The frame numbers build on one another: the hold
// starts from the arrow that the tap left selected.
TEST_F(ArrowSelectionMenuTest, ATapCyclesWithAFlashAndAHoldOpensTheRingAroundThePlayer) {
    PlayerDriver driver;
    const auto menu = [] { return Menu(); };
    bool layerShownByTap = false;
    int flashFrames = 0;
    std::vector<Vector2> scales;
    int activeFrame = -1;
    std::array<unsigned char, 4> ringPixel{}, closedPixel{};
    Vector2 ringCentre;
    driver.script = [&](int frame) {
        if (frame == 2) {
            UnlockArrows();
            PlayerDriver::Place(kStart);
        }
        if (frame == 3) {
            // The ring is built around the origin: icon i at 90 - 72 i, the two lower ones
            // pushed 4 degrees apart.
            const auto& objects = menu()->arrowSelectionObjects;
            // A failed ASSERT leaves the script for this frame only; the run itself goes on to the
            // frame that quits.
            ASSERT_EQ(objects.size(), 5u);
            // The regular places of icons 2 and 3 are 90 - 144 = -54 and 90 - 216 = -126; moved
            // apart by 4 degrees each they become -50 and -130. The last is 90 - 288 = -198.
            const float angles[] = {90.0f, 18.0f, -50.0f, -130.0f, -198.0f};
            for (std::size_t i = 0; i < 5; ++i) {
                const Vector2 at = objects[i].icon.lock()->GetComponent<TransformComponent>()->transform.get().translation;
                EXPECT_NEAR(at.x, 110.0f * std::cos(angles[i] * 3.1415927f / 180.0f), 1e-3f) << i;
                EXPECT_NEAR(at.y, 110.0f * std::sin(angles[i] * 3.1415927f / 180.0f), 1e-3f) << i;
            }
            EXPECT_EQ(menu()->currentIndex, 0);
            EXPECT_EQ(objects[0].icon.lock()->GetComponent<AnimationComponent>()->getCurrFrame(), 1);
        }
        // The tap, once the bar has slid in.
        if (frame == 60)
            PlayerDriver::Press(kTab);
        // Twelve frames after the press, 0.2 s on this clock, which still has to count as a tap.
        if (frame == 72)
            PlayerDriver::Release(kTab);
        if (frame >= 60 && frame < 100) {
            // Kept once true, so that a layer shown for a single frame of the tap is caught as
            // well.
            layerShownByTap = layerShownByTap || Layer()->visible;
            if (Visible(menu()->flash))
                ++flashFrames;
        }
        if (frame == 75) {
            EXPECT_EQ(PlayerDriver::Control()->selectedArrow, "sticky_arrow");
            EXPECT_EQ(TextureOf(menu()->arrowIcon), "sticky_arrow_icon_bar");
            EXPECT_NE(Factory::FindObject("arrow_selected_particles"), nullptr);
        }
        // The hold, pointing straight up.
        if (frame == 100) {
            // The cursor is placed before the press so that the ring opens with it already above
            // the player. The tap left "sticky_arrow" chosen, so index 0 at frame 150 shows that
            // the cursor has taken over.
            PlayerDriver::PointAt(Vector2(0.0f, 300.0f));
            PlayerDriver::Press(kTab);
        }
        // The frame number is stored at the first sight of "Active", which keeps this block from
        // running again and starts the sampling of the scale below.
        if (activeFrame < 0 && menu()->IsCurrentState("Active")) {
            activeFrame = frame;
            EXPECT_EQ(PlayerDriver::Control()->getNextState()->getName(), "ArrowMenu");
            EXPECT_FALSE(Factory::FindObject("ManaBar")->GetComponent<ManaComponent>()->shown);
        }
        // Up to 21 samples, both ends included. The growth takes 0.3 s, or 18 frames, so the last
        // sample lies past its end.
        if (activeFrame > 0 && frame >= activeFrame && frame <= activeFrame + 20)
            scales.push_back(Layer()->texture_transform.scale);
        if (frame == 150) {
            ringCentre = Layer()->texture_transform.translation;
            EXPECT_EQ(driver.At(frame - 1).state, "ArrowMenu");
            EXPECT_EQ(menu()->currentIndex, 0) << "the cursor is above the player";
            // Aimed from the ring's centre, not the view's, because the ring stands around the
            // player. -54 is the middle of sector 2, although its icon sits at -50.
            PlayerDriver::PointAt(Towards(-54.0f));
        }
        if (frame == 153) {
            EXPECT_EQ(menu()->currentIndex, 2) << "lower right";
            const auto& objects = menu()->arrowSelectionObjects;
            EXPECT_EQ(ScaleOf(objects[2].icon), menu()->highlightedArrowScale);
            EXPECT_EQ(ScaleOf(objects[0].icon), menu()->arrowScale);
            // A locked arrow keeps its place in the ring, so the indices of the others do not
            // shift; its plate turns dark and its icon is hidden.
            EXPECT_EQ(TextureOf(objects[3].plate), "La_Piedra_Dark");
            EXPECT_FALSE(Visible(objects[3].icon)) << "the dash arrow is locked";
            // Letting go with index 2 highlighted is what chooses "explosive_arrow", checked once
            // the ring has closed.
            PlayerDriver::Release(kTab);
        }
        if (frame == 240) {
            EXPECT_TRUE(menu()->IsCurrentState("Idle"));
            EXPECT_EQ(driver.At(frame - 1).state, "Idle");
            EXPECT_EQ(PlayerDriver::Control()->selectedArrow, "explosive_arrow");
            EXPECT_EQ(Layer()->texture_transform.scale, Vector2());
            EXPECT_FALSE(Layer()->visible);
            EXPECT_TRUE(Factory::FindObject("ManaBar")->GetComponent<ManaComponent>()->shown);
            PlayerDriver::Quit();
        }
    };
    // The same spot is read twice, in frame 149 with the ring open and in frame 239 after it has
    // closed, and the two colours are compared after the run.
    driver.drawn = [&](int frame) {
        // Icon 0 sits 110 units above the player while the ring is open.
        if (frame == 149 || frame == 239)
            (frame == 149 ? ringPixel : closedPixel) =
                PlayerDriver::PixelAt(Layer()->texture_transform.translation + Vector2(0.0f, 110.0f));
    };
    driver.Run("Level7");
    EXPECT_FALSE(layerShownByTap);
    // Seen from the release's frame on, then through three counter steps.
    EXPECT_EQ(flashFrames, 4);
    ASSERT_GT(scales.size(), 19u);
    // The first sample must still be small, which shows that the ring grows rather than appearing
    // at full size.
    EXPECT_LT(scales.front().x, 100.0f);
    EXPECT_EQ(scales.back(), Vector2(1280.0f, 720.0f)) << "full size 0.3 s after the opening";
    EXPECT_NE(ringCentre, Vector2()) << "the ring follows the player, off the view's centre";
    EXPECT_NE(ringPixel, closedPixel) << "an icon shows while open and leaves no trace";
    EXPECT_EQ(Errors(driver.log), "");
}

// The arrows chosen are the count of cycles: from "arrow", one step gives "sticky_arrow" and a
// second "explosive_arrow". Any extra step, such as one from the wheel while aiming, would shift
// both results.
TEST_F(ArrowSelectionMenuTest, AimingTurnsTheHoldIntoACycleAndDeathClosesForGood) {
    PlayerDriver driver;
    std::string arrowAfterAimedHold, arrowAfterWheel;
    bool openedWhileAiming = false;
    bool openedWhileDead = false;
    driver.script = [&](int frame) {
        if (frame == 2) {
            UnlockArrows();
            PlayerDriver::Place(kStart);
        }
        // Aiming with mana enough: neither the hold nor the wheel works the menu, the hold
        // ends in one cycle.
        if (frame == 55)
            HandleInputMessage(platform::MessageKind::RightButtonDown, 0);
        if (frame == 60)
            PlayerDriver::Press(kTab);
        // The message carries its value unsigned, so the negative turn is cast to its 32-bit
        // pattern.
        if (frame == 70)
            HandleInputMessage(platform::MessageKind::MouseWheel, static_cast<std::uint32_t>(-120));
        if (frame > 60 && frame < 100)
            openedWhileAiming = openedWhileAiming || Menu()->open || Layer()->visible;
        // The aim button is still down here and comes up five frames later, so the release itself
        // is handled while aiming.
        if (frame == 90)
            PlayerDriver::Release(kTab);
        if (frame == 95)
            HandleInputMessage(platform::MessageKind::RightButtonUp, 0);
        if (frame == 100)
            arrowAfterAimedHold = PlayerDriver::Control()->selectedArrow;
        // Not aiming, a turn towards the user cycles forward.
        if (frame == 120)
            HandleInputMessage(platform::MessageKind::MouseWheel, static_cast<std::uint32_t>(-120));
        if (frame == 125) {
            arrowAfterWheel = PlayerDriver::Control()->selectedArrow;
            // Straight to the menu: the level's own reaction to a death would restart it.
            Menu()->OnPlayerDies(PlayerDiesEvent());
        }
        // Held for 40 frames. The slot test below finds the ring open 30 frames after its press,
        // so this is long enough for a living player's ring to open.
        if (frame == 140)
            PlayerDriver::Press(kTab);
        if (frame > 140 && frame < 180)
            openedWhileDead = openedWhileDead || Menu()->IsCurrentState("Active");
        if (frame == 180)
            PlayerDriver::Quit();
    };
    driver.Run("Level7");
    EXPECT_FALSE(openedWhileAiming);
    EXPECT_EQ(arrowAfterAimedHold, "sticky_arrow");
    EXPECT_EQ(arrowAfterWheel, "explosive_arrow");
    EXPECT_FALSE(openedWhileDead);
    EXPECT_EQ(driver.FirstFrameIn("ArrowMenu"), -1) << "the player never entered the menu's state";
}

class ArrowSelectionMenuSlotTest : public ArrowSelectionMenuTest {
protected:
    // The base comes first for the keyboard focus. The folder must exist before WriteSlot() can
    // store a file in it, and the slot's name is static, so it has to be undone after each test.
    void SetUp() override {
        ArrowSelectionMenuTest::SetUp();
        std::filesystem::create_directories(Utils::GetSaveFolder());
        SlotSelectionComponent::CurrentSlotFileName = "Slot_1.ldata";
    }
    void TearDown() override {
        // Removed while the name is still set, since the path asked for is that of the current
        // slot.
        std::filesystem::remove(SlotSelectionComponent::GetCurrentSlotPath());
        SlotSelectionComponent::CurrentSlotFileName.clear();
        // The control type is global too; resetting it here holds even when a test stops halfway
        // with the controller selected.
        SetControlType(kControlKeyboardMouse);
        ArrowSelectionMenuTest::TearDown();
    }
    static void WriteSlot(const char* json) {
        SlotSelectionComponent::SaveCurrentSlot(Parse(json));
    }
    // Read back through the slot file, so it shows what has been stored and not what the menu
    // holds in memory.
    static Json::Value SavedSlots() { return SlotSelectionComponent::LoadCurrentSlot()["fast_selection_arrows"]; }
};

TEST_F(ArrowSelectionMenuSlotTest, SavedSlotsFillTheRowAndKeysMoveSwapAndChoose) {
    // 4294967295 is -1 as an unsigned 32-bit number and marks an empty slot. Only slot 1 is
    // filled, with arrow 2. The file is written before the run because the slots are expected to
    // be filled by frame 2.
    WriteSlot(R"({"level": 1, "fast_selection_arrows": [4294967295, 2, 4294967295, 4294967295]})");
    PlayerDriver driver;
    driver.script = [&](int frame) {
        const auto menu = Menu();
        if (frame == 2) {
            UnlockArrows();
            PlayerDriver::Place(kStart);
            EXPECT_EQ(menu->fastSlots[1].arrowIndex, 2);
            EXPECT_TRUE(Visible(menu->fastSlots[1].icon));
            EXPECT_EQ(TextureOf(menu->fastSlots[1].icon), "explosive_arrow_icon_menu");
            EXPECT_FALSE(Visible(menu->fastSlots[0].icon));
        }
        if (frame == 60) {
            PlayerDriver::PointAt(Vector2(0.0f, 300.0f));
            PlayerDriver::Press(kTab);
        }
        if (frame == 90) {
            ASSERT_TRUE(menu->open);
            ASSERT_EQ(menu->currentIndex, 0);
            // With the ring open a number key puts the highlighted arrow, here index 0, into its
            // slot; with the ring closed, at frame 160, the same key chooses the slot's arrow
            // instead.
            PlayerDriver::Press(kKey1);
        }
        if (frame == 92) {
            PlayerDriver::Release(kKey1);
            EXPECT_EQ(SavedSlots(), Parse("[0, 2, 4294967295, 4294967295]"));
            // Arrow 0 goes to slot 1: the two swap.
            PlayerDriver::Press(kKey2);
        }
        if (frame == 94) {
            PlayerDriver::Release(kKey2);
            // Slot 0 held 0 and slot 1 held 2. Putting 0 into slot 1 sends the 2 back to slot 0,
            // so no arrow stands in two slots.
            EXPECT_EQ(SavedSlots(), Parse("[2, 0, 4294967295, 4294967295]"));
            EXPECT_EQ(TextureOf(menu->fastSlots[0].icon), "explosive_arrow_icon_menu");
            EXPECT_EQ(TextureOf(menu->fastSlots[1].icon), "arrow_icon_menu");
            PlayerDriver::Release(kTab);
        }
        if (frame == 160) {
            // The number key has its other meaning only after the ring has closed, so the test
            // insists on that state before pressing.
            ASSERT_TRUE(menu->IsCurrentState("Idle"));
            PlayerDriver::Press(kKey1);
        }
        if (frame == 162) {
            PlayerDriver::Release(kKey1);
            EXPECT_EQ(PlayerDriver::Control()->selectedArrow, "explosive_arrow");
            EXPECT_TRUE(Visible(menu->flash));
            // The checkpoint keeps the choice; an empty record applies nothing.
            CheckpointTakenEvent taken{std::weak_ptr<Entity>()};
            // The payload is read on the next line, so the menu has to fill it during this call.
            kesh::EventDispatcher::getInstance().SendEvent(taken);
            EXPECT_EQ(taken.payload["arrow_selection_menu"]["selected_arrow_index"].asUInt(), 2u);
            // The order matters: the first record changes the choice from "explosive_arrow" to
            // "mana_arrow", and the other two, the empty mark and a string, must leave it there.
            for (const auto& [record, arrow] :
                 {std::pair{R"({"arrow_selection_menu": {"selected_arrow_index": 4}})", "mana_arrow"},
                  {R"({"arrow_selection_menu": {"selected_arrow_index": 4294967295}})", "mana_arrow"},
                  {R"({"arrow_selection_menu": {"selected_arrow_index": "x"}})", "mana_arrow"}}) {
                const Json::Value payload = Parse(record);
                // The event is given the payload's address, so the payload has to live until the
                // event has been sent.
                CheckpointLoadEvent load(&payload);
                kesh::EventDispatcher::getInstance().SendEvent(load);
                EXPECT_EQ(PlayerDriver::Control()->selectedArrow, arrow) << record;
            }
            SetControlType(kControlController);
            EXPECT_EQ(TextureOf(menu->fastSelectionBackground), "ArrowSelection_Buttons_Controller");
            SetControlType(kControlKeyboardMouse);
            EXPECT_EQ(TextureOf(menu->fastSelectionBackground), "ArrowSelection_Buttons_Keyboard");
            // A slot whose arrow was locked again is emptied at the next key.
            PlayerDriver::Control()->lockedItems["explosive_arrow"] = true;
            // The key pressed belongs to slot 1, yet it is slot 0, holding the locked arrow 2,
            // that is found empty afterwards: the clearing is not limited to the key's own slot.
            PlayerDriver::Press(kKey2);
        }
        if (frame == 164) {
            PlayerDriver::Release(kKey2);
            EXPECT_EQ(menu->fastSlots[0].arrowIndex, -1);
            EXPECT_FALSE(Visible(menu->fastSlots[0].icon));
            PlayerDriver::Quit();
        }
    };
    driver.Run("Level7");
    EXPECT_EQ(Errors(driver.log), "");
}

TEST_F(ArrowSelectionMenuSlotTest, SlotValuesThatAreNoArrowLeaveTheSlotEmpty) {
    // One value for each way to be no arrow: 4294967294 is -2 as a signed number, 7 is past the
    // five arrows, -1 is negative and "x" is not a number.
    WriteSlot(R"({"level": 1, "fast_selection_arrows": [4294967294, 7, -1, "x"]})");
    PlayerDriver driver;
    // The frame number is ignored, as everything is checked in the first frame, which also quits.
    driver.script = [&](int) {
        for (const auto& slot : Menu()->fastSlots) {
            EXPECT_EQ(slot.arrowIndex, -1);
            EXPECT_FALSE(Visible(slot.icon));
        }
        // Only the dash arrow in reach: neither cycle finds an arrow and the choice stays.
        auto& locked = PlayerDriver::Control()->lockedItems;
        locked["arrow"] = true;
        locked["dash_arrow"] = false;
        // Besides the unchanged index this shows that both searches come to an end when no arrow
        // qualifies, instead of going round the ring for good.
        const int before = Menu()->currentIndex;
        Menu()->SelectNextArrow();
        Menu()->SelectPreviousArrow();
        EXPECT_EQ(Menu()->currentIndex, before);
        PlayerDriver::Quit();
    };
    driver.Run("Level7");
}

} // namespace

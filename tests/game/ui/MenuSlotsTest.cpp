// The main menu's save-slot screen, its confirmation window, its action registry and the
// highlight over unusual button layouts, on the shipped menu in the real game.
#include "MenuDriver.h"

#include "engine/Engine.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/ui/ButtonComponent.h"
#include "game/ui/MenuComponent.h"
#include "game/ui/QuellonIntroComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/Camera.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteTextComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "platform/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>

namespace {

bool IntroIdle() {
    const auto logo = MenuDriver::Object("QuellonIntro");
    const auto intro = logo ? logo->GetComponent<QuellonIntroComponent>() : nullptr;
    return intro && intro->IsCurrentState("Idle");
}

// The component sits on the same root object as the MenuComponent.
std::shared_ptr<SlotSelectionComponent> Slots() {
    return MenuDriver::Object("MainMenuRoot")->GetComponent<SlotSelectionComponent>();
}

// Null when the menu has no child of that name. The callers below use the result unchecked, so
// they must pass names that exist in "Menu_Slot".
std::shared_ptr<RenderableComponent> SlotPart(const std::string& name) {
    const auto part = MenuDriver::Child("Menu_Slot", name);
    return part ? part->GetComponent<RenderableComponent>() : nullptr;
}

// Files are numbered from 1 while the component counts from 0: ChooseSlot(0) goes with
// "Slot_1.ldata".
std::string SlotPath(int n) {
    return Utils::GetSaveFolder() + "Slot_" + std::to_string(n) + ".ldata";
}

// The text is scrambled even when it is broken JSON, so a damaged case fails in the parser and not
// earlier in the unscrambling. Binary mode keeps the scrambled bytes from being altered as line
// ends.
void WriteSlot(int n, const char* text) {
    std::ofstream out;
    platform::OpenFile(out, SlotPath(n), std::ios::out | std::ios::binary);
    out << Parser::Scramble(text);
}

// What a slot's screen shows: per level, pickable and white ('W'), visible but grey ('g') or
// hidden ('-').
std::string Levels() {
    // A mixture, such as a pickable but grey button, gives '?', which no expected string contains,
    // so a half-updated button fails the comparison.
    std::string out;
    for (int level = 1; level <= 6; ++level) {
        const auto button = SlotPart("Level" + std::to_string(level));
        if (!button->visible.get())
            out += '-';
        else if (button->pickable && button->color.get().r == 255)
            out += 'W';
        else if (!button->pickable && button->color.get().r == 125)
            out += 'g';
        else
            out += '?';
    }
    return out;
}

// The six texts are joined with single spaces, so one comparison covers them all and their order.
std::string Texts() {
    std::string out;
    for (int level = 1; level <= 6; ++level) {
        const auto text = MenuDriver::Child("Menu_Slot", "bullseye_text_" + std::to_string(level))
                              ->GetComponent<SpriteTextComponent>();
        out += (level > 1 ? " " : "") + text->text.get();
    }
    return out;
}

// One content of the slot file and what the screen must make of it. The strings "levels" and
// "texts" have one entry per level, in the form that Levels() and Texts() return.
struct SlotCase {
    const char* what;
    const char* file; // nullptr: no file
    bool empty;
    const char* levels;
    const char* texts;
    bool orb1Glows;
    const char* warning; // a piece of the log line expected, or nullptr
};

TEST(MenuSlotsTest, ASlotShowsItsLevelsAndProgressAndADamagedFileStaysHarmless) {
    // Broken JSON and a file that is not an object count as an empty slot. A wrong value inside an
    // object costs only itself: with "all" for the levels the first one stays open, and "x" counts
    // as 0 beside a 2 and a 4 that are kept. Of longer arrays the first six entries count, so the
    // true in eighth place shows nowhere.
    const SlotCase cases[] = {
        {"no file", nullptr, true, "------", "0/5 0/7 0/0 0/0 0/0 0/0", false, nullptr},
        {"two levels open", R"({"unlocked_levels": [true, true, false, false, false, false],
             "bullseyes_taken": [3, 0, 0, 0, 0, 0], "collectibles_taken": [true, false]})",
         false, "WWgggg", "3/5 0/7 0/0 0/0 0/0 0/0", true, nullptr},
        {"longer arrays", R"({"unlocked_levels": [true, false, false, false, false, true, false, true],
             "bullseyes_taken": [1, 2, 3, 4, 5, 6, 7, 8, 9]})",
         false, "WggggW", "1/5 2/7 3/0 4/0 5/0 6/0", false, nullptr},
        {"bad JSON", "{\"unlocked_levels\": [true,", true, "------", "0/5 0/7 0/0 0/0 0/0 0/0", false, "Slot_1"},
        {"wrong kinds", R"({"unlocked_levels": "all", "bullseyes_taken": [2, "x", 4]})", false, "Wggggg",
         "2/5 0/7 4/0 0/0 0/0 0/0", false, "\"unlocked_levels\" holds a value of the wrong kind"},
        {"an array", "[true, true]", true, "------", "0/5 0/7 0/0 0/0 0/0 0/0", false, "is not an object"},
    };
    MenuDriver driver;
    driver.script = [&](int frame, const std::string&) {
        // The component's methods are called directly, so all cases fit into one frame and none
        // has to wait for the intro.
        if (frame != 3)
            return;
        const auto slots = Slots();
        for (const SlotCase& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case starts without a file, so the one before cannot show through, and "no
            // file" needs nothing more.
            Utils::RemoveFile(SlotPath(1));
            if (c.file)
                WriteSlot(1, c.file);
            // Cleared once the file is in place, so what the log holds afterwards comes from
            // loading and showing the slot.
            ClearLog();
            slots->Initialize();
            // Set after Initialize and before ChooseSlot, so the texts are built from these
            // totals: 3 taken on the first level gives "3/5", 0 on the second "0/7".
            slots->bullseyes_per_level = {5, 7, 0, 0, 0, 0};
            slots->ChooseSlot(0);
            EXPECT_EQ(slots->slots[0].empty, c.empty);
            EXPECT_EQ(Levels(), c.levels);
            EXPECT_EQ(Texts(), c.texts);
            // "StartNewGame" and "delete_slot" exclude each other: an empty slot offers the first,
            // a used one the second.
            EXPECT_EQ(SlotPart("StartNewGame")->visible.get(), c.empty);
            EXPECT_EQ(SlotPart("StartNewGame")->pickable, c.empty);
            EXPECT_EQ(SlotPart("delete_slot")->visible.get(), !c.empty);
            EXPECT_EQ(SlotPart("BullseyeIcon_1")->visible.get(), !c.empty);
            const auto orb = MenuDriver::Child("Menu_Slot", "SlotMenuCollectibleFeedback_1");
            const auto light = orb->GetComponent<ObjectHierarchyComponent>()
                                   ->GetChildComponent<GlowRenderableComponent>("CollectibleTakenFeedback_orb_light");
            // The light is visible in any used slot, but glows only where the first collectible
            // was taken; the orb itself is then white instead of grey.
            EXPECT_EQ(light->visible.get(), !c.empty);
            EXPECT_EQ(light->render_glow, c.orb1Glows);
            if (!c.empty) {
                EXPECT_EQ(orb->GetComponent<RenderableComponent>()->color.get().r, c.orb1Glows ? 255 : 125);
            }
            const std::string log = LogText();
            if (c.warning) {
                EXPECT_NE(log.find(c.warning), std::string::npos) << log;
            } else {
                // Cases without an expected warning must leave the log empty, so a needless
                // complaint about a good file fails too.
                EXPECT_EQ(log, "");
            }
        }
        // Outside 0-2 nothing changes.
        slots->ChooseSlot(3);
        EXPECT_EQ(slots->current_slot, 0);
        EXPECT_EQ(SlotSelectionComponent::CurrentSlotFileName, "Slot_1.ldata");
        // Hides the level buttons and the new game button whatever slot is chosen.
        slots->HideSlotOptions();
        EXPECT_EQ(Levels(), "------");
        EXPECT_FALSE(SlotPart("StartNewGame")->visible.get());
        // Removes the last case's file, so later tests do not find slot 1 in use.
        Utils::RemoveFile(SlotPath(1));
        MenuDriver::Quit();
    };
    EXPECT_EQ(driver.Run(), 0);
}

// A camera setting, with "turn" in degrees, and "closed", the place where the window must rest
// after sliding out.
struct WindowCase {
    const char* what;
    const char* screen;
    Vector2 camera;
    float turn;
    float zoom;
    Vector2 closed;
};

// The menu holds the window weakly, so the window's object must still be alive when this is
// called.
Vector2 WindowAt() {
    return MenuDriver::Object("MainMenuRoot")
        ->GetComponent<MenuComponent>()
        ->confirmation_menu.lock()
        ->GetComponent<TransformComponent>()
        ->transform.get()
        .translation;
}

// The background's visibility stands for that of the whole window.
bool WindowShown(const MenuComponent& menu) {
    return menu.confirmation_menu.lock()
        ->GetComponent<ObjectHierarchyComponent>()
        ->GetChildComponent<RenderableComponent>("background")
        ->visible.get();
}

TEST(MenuSlotsTest, TheWindowSlidesIntoTheMiddleOfTheViewWhereverTheCameraIsAndOutAgain) {
    // The closed place lies 1000 units times the zoom from the camera, in the camera's own axes:
    // along y for the exit question, along x for the delete question. Turned by 90 degrees, (0,
    // 1000) becomes (-1000, 0), so from (3000, 200) the window goes to (2000, 200). At zoom 2 the
    // distance is 2000.
    const WindowCase cases[] = {
        {"at the origin", "Menu_main", {0, 0}, 0, 1, {0, 1000}},
        {"on the slot screen", "Menu_Slot", {0, -1400}, 0, 1, {1000, -1400}},
        {"turned", "Menu_main", {3000, 200}, 90, 1, {2000, 200}},
        {"zoomed", "Menu_main", {0, 0}, 0, 2, {0, 2000}},
    };
    MenuDriver driver;
    int idle = -1;
    std::size_t index = 0;
    int start = -1;
    driver.script = [&](int frame, const std::string&) {
        if (idle < 0) {
            if (IntroIdle())
                idle = frame;
            return;
        }
        // Waits out the fade of the buttons after the intro, so that input is enabled before the
        // first window opens.
        if (frame < idle + 70)
            return;
        const auto menu = MenuDriver::Menu();
        const auto camera = Engine::find<GraphicsSystem>()->getCamera("MainCamera");
        // After the last case, opening and closing without a type must each leave only a warning.
        if (index == std::size(cases)) {
            ClearLog();
            menu->confirmation_type = MenuComponent::ConfirmationType::None;
            menu->OpenConfirmationWindow();
            menu->CloseConfirmationWindow();
            EXPECT_EQ(LogText(),
                      "WARNING MenuComponent::OpenConfirmationWindow: Invalid confirmation window type.\n"
                      "WARNING MenuComponent::CloseConfirmationWindow: Invalid confirmation window type.\n");
            MenuDriver::Quit();
            // Moves the index past the end, so frames still to come after Quit neither repeat this
            // check nor read beyond the cases.
            ++index;
            return;
        }
        if (index > std::size(cases))
            return;
        const WindowCase& c = cases[index];
        SCOPED_TRACE(c.what);
        // The first frame of a case places the camera before opening the window, since the slide
        // aims at the view as it is then.
        if (start < 0) {
            start = frame;
            camera->getTransform().translation = c.camera;
            camera->getTransform().orientation = c.turn;
            camera->getTransform().scale = Vector2(c.zoom, c.zoom);
            menu->ShowMenu(c.screen);
            // The device decides whether a button is highlighted on opening. With 2, the value the
            // menu holds after stick input, "no" must be.
            menu->last_input_device = 2;
            menu->confirmation_type = std::string(c.screen) == "Menu_Slot"
                                          ? MenuComponent::ConfirmationType::DeleteSlot
                                          : MenuComponent::ConfirmationType::GameExit;
            menu->OpenConfirmationWindow();
            return;
        }
        const int t = frame - start;
        // Frame 12 falls within the slide and frame 26 after it, so the window must need more than
        // the first and no more than the second.
        if (t == 12) {
            EXPECT_FALSE(menu->input_enabled) << "no input while sliding";
            EXPECT_TRUE(WindowShown(*menu));
        }
        if (t == 26) {
            EXPECT_NEAR(WindowAt().x, c.camera.x, 0.5f);
            EXPECT_NEAR(WindowAt().y, c.camera.y, 0.5f);
            EXPECT_TRUE(menu->input_enabled);
            EXPECT_EQ(menu->current_menu, "confirmation_menu");
            EXPECT_EQ(MenuDriver::Highlighted(), "no") << "the second button, for keys and pad";
            // The camera's own zoom comes back every frame; the window takes the zoom of the moment.
            camera->getTransform().scale = Vector2(c.zoom, c.zoom);
            menu->CloseConfirmationWindow();
            // Closing changes the current screen and the highlight at once, in the same frame,
            // while the window has yet to slide out.
            EXPECT_EQ(menu->current_menu, std::string(c.screen) == "Menu_Slot" ? "slot_menu" : "main_menu");
            EXPECT_EQ(MenuDriver::Highlighted(), std::string(c.screen) == "Menu_Slot" ? "slot_1" : "htp");
        }
        // Closing gets the same 26 frames as opening. Resetting "start" then lets the next frame
        // set up the next case.
        if (t == 52) {
            EXPECT_NEAR(WindowAt().x, c.closed.x, 0.5f);
            EXPECT_NEAR(WindowAt().y, c.closed.y, 0.5f);
            EXPECT_FALSE(WindowShown(*menu)) << "the tree is hidden once closed";
            EXPECT_EQ(menu->confirmation_type, MenuComponent::ConfirmationType::None);
            ++index;
            start = -1;
        }
    };
    EXPECT_EQ(driver.Run(), 0);
}

struct Layout {
    const char* what;
    // "b" a button of the main screen (in their order), "B" one that cannot be picked, "s" a
    // sprite, "n" an object holding two buttons.
    const char* children;
    int steps; // positive: NextButton, negative: PrevButton
    const char* highlighted;
};

TEST(MenuSlotsTest, TheHighlightStepsOnlyOntoDirectChildButtonsAndAlwaysReturns) {
    // Buttons take their names in the order of the main screen: "play", "htp", "options". In "Bbb"
    // the first is "play" but cannot be picked, so one step lands on "htp". With a single button
    // the second step comes round to it again, and one step back from nothing goes to the last.
    const Layout layouts[] = {
        {"none", "", 3, ""},
        {"none selectable", "BB", 1, ""},
        {"first not pickable", "Bbb", 1, "htp"},
        {"one", "b", 2, "play"},
        {"backwards from nothing", "bbb", -1, "options"},
        {"a sprite between", "bsb", 2, "play"},
        {"a nested button", "nb", 2, "play"},
    };
    MenuDriver driver;
    driver.script = [&](int frame, const std::string&) {
        if (frame != 3)
            return;
        const auto menu = MenuDriver::Menu();
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(layout.what);
            // New objects for each case, so changes to children and to "pickable" do not carry
            // over. The children of this one are replaced below; it only serves as a container.
            const auto root = Factory::CreateArchetype("Menu_confirmation", true);
            const auto buttons = Factory::CreateArchetype("Menu_main", true);
            auto& source = buttons->GetComponent<ObjectHierarchyComponent>()->children;
            std::vector<std::shared_ptr<Entity>> children;
            std::size_t next = 0;
            for (const char* kind = layout.children; *kind; ++kind) {
                if (*kind == 'b' || *kind == 'B') {
                    // The counter moves on for buttons only, so a sprite or a nested object does
                    // not use up a name.
                    children.push_back(source[next++]);
                    children.back()->GetComponent<RenderableComponent>()->pickable = *kind == 'b';
                } else if (*kind == 's') {
                    children.push_back(Factory::CreateArchetype("Sprite", true));
                } else {
                    // The confirmation window has "yes" and "no" as children. They lie one level
                    // deeper than the menu's own buttons, so the highlight must pass them by.
                    children.push_back(Factory::CreateArchetype("Menu_confirmation", true));
                }
            }
            root->GetComponent<ObjectHierarchyComponent>()->children = children;
            menu->SetCurrentMenu(root);
            for (int i = 0; i < std::abs(layout.steps); ++i)
                layout.steps > 0 ? menu->NextButton() : menu->PrevButton();
            EXPECT_EQ(MenuDriver::Highlighted(), layout.highlighted);
            // Detaches the menu from this case's root before the root goes out of scope, and the
            // next case sets its own.
            menu->SetCurrentMenu(nullptr);
        }
        MenuDriver::Quit();
    };
    EXPECT_EQ(driver.Run(), 0);
}

TEST(MenuSlotsTest, EveryButtonHasItsActionSharedWhereTheyAgreeAndADuplicateKeepsTheFirst) {
    // Pairs with the same group share one action.
    const std::vector<std::array<const char*, 3>> pairs = {
        {"main_menu", "play", "play"}, {"main_menu", "htp", "htp"}, {"main_menu", "options", "options"},
        {"main_menu", "credits", "credits"}, {"main_menu", "exit", "exit"}, {"main_menu", "back_button", "exit"},
        {"options_menu", "volume_up", "up"}, {"options_menu", "volume_down", "down"},
        {"options_menu", "fullscreen", "full"}, {"options_menu", "back_to_main", "optback"},
        {"options_menu", "back_button", "optback"}, {"slot_menu", "slot_1", "s1"}, {"slot_menu", "slot_2", "s2"},
        {"slot_menu", "slot_3", "s3"}, {"slot_menu", "Level1", "l1"}, {"slot_menu", "StartNewGame", "l1"},
        {"slot_menu", "Level2", "l2"}, {"slot_menu", "Level3", "l3"}, {"slot_menu", "Level4", "l4"},
        {"slot_menu", "Level5", "l5"}, {"slot_menu", "Level6", "l6"}, {"slot_menu", "delete_slot", "del"},
        {"slot_menu", "back_button", "slotback"}, {"slot_menu", "back_to_main", "slotback"},
        {"htp_menu", "back_to_main", "info"}, {"htp_menu", "back_button", "info"},
        {"credits_menu", "back_to_main", "info"}, {"credits_menu", "back_button", "info"},
        {"confirmation_menu", "yes", "yes"}, {"confirmation_menu", "no", "close"},
        {"confirmation_menu", "back_button", "close"},
    };
    MenuDriver driver;
    driver.script = [&](int frame, const std::string&) {
        if (frame != 3)
            return;
        const auto menu = MenuDriver::Menu();
        // Maps a group's name to the first action found for it; the set below holds each action
        // once, by address.
        std::map<std::string, std::shared_ptr<CallBack>> groups;
        std::set<CallBack*> distinct;
        std::size_t registered = 0;
        // Counted before the lookups below, because operator[] would add an empty entry for a
        // missing pair and falsify the number.
        for (const auto& buttons : menu->callbacks)
            registered += buttons.second.size();
        EXPECT_EQ(registered, pairs.size()) << "no pair more";
        for (const auto& [name, button, group] : pairs) {
            const auto action = menu->callbacks[name][button];
            ASSERT_TRUE(action) << name << " " << button;
            // The first pair of a group stores its action and later ones leave it there, so the
            // comparison is with the first. "StartNewGame", for example, must have the very action
            // that "Level1" stored under "l1".
            auto [known, added] = groups.emplace(group, action);
            EXPECT_EQ(known->second, action) << name << " " << button;
            distinct.insert(action.get());
        }
        // If two groups shared an action, the set would hold fewer entries than the map.
        EXPECT_EQ(distinct.size(), groups.size()) << "groups apart have actions apart";
        ClearLog();
        // Offers the action of "exit" under the name "play". Had it replaced the first, the call
        // below would open the confirmation window and not the slot screen.
        menu->AddCallBack("main_menu", "play", menu->callbacks["main_menu"]["exit"]);
        EXPECT_EQ(LogText(), "WARNING MenuComponent::AddCallBack: Adding a duplicate in menu \"main_menu\" the "
                              "button \"play\"\n");
        menu->InvokeCallback("main_menu", "play");
        EXPECT_EQ(menu->current_menu, "slot_menu") << "the first action stays";
        // A button and a menu that have no entry: both calls must come back without ending the
        // game.
        menu->InvokeCallback("main_menu", "pause_enter");
        menu->InvokeCallback("no_menu", "play");
        MenuDriver::Quit();
    };
    EXPECT_EQ(driver.Run(), 0);
}

} // namespace

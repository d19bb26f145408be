// The whole game as a player plays it, from the intro to the credits: the intro skipped, the main
// menu by the mouse (play, the first slot, a new game), each level by its own route, the prologue
// after Level1 and the ending after Level6, and the main menu back on its credits. The first slot
// ends with every level open; the second, a new game's, keeps only Level1. The prologue shows as
// bright as when it runs on its own: no lights layer of Level1 darkens it.
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/ui/MenuComponent.h"
#include "game/ui/QuellonIntroComponent.h"
#include "game/ui/ShowStoryComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/Camera.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"

#include "../ui/MenuDriver.h"
#include "LevelRoutes.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kEscape = 27;

std::string SlotFile(int slot) {
    return Utils::GetSaveFolder() + "Slot_" + std::to_string(slot) + ".ldata";
}

// A new game's slot: the first level open, nothing taken.
Json::Value NewSlot() {
    SlotSelectionComponent::SlotData slot;
    return slot.Save();
}

// The slot file as the menu reads it.
SlotSelectionComponent::SlotData ReadSlot(int slot) {
    SlotSelectionComponent::SlotData data;
    data.Read(Parser::ParseFile(SlotFile(slot)), SlotFile(slot));
    return data;
}

bool MenuReady() {
    const auto logo = Factory::FindObject("QuellonIntro");
    const auto menu = MenuDriver::Menu();
    return logo && logo->GetComponent<QuellonIntroComponent>()->IsCurrentState("Idle") && menu &&
           menu->buttons_alpha == 255 && menu->input_enabled && !menu->camera_moving;
}

bool MenuOn(const char* screen) {
    const auto menu = MenuDriver::Menu();
    return menu && menu->current_menu == screen && menu->input_enabled && !menu->camera_moving;
}

// A click as a player makes it: the pointer onto the button, and the left button pressed and let
// go once it is highlighted; again now and then while the click has not told.
void ClickOn(RouteRun& run, const char* menu, const char* button) {
    const auto object = MenuDriver::Child(menu, button);
    const auto renderable = object ? object->GetComponent<RenderableComponent>() : nullptr;
    const auto camera = renderable ? renderable->getCamera() : nullptr;
    if (!camera)
        return;
    const int beat = run.inStep % 30;
    if (beat == 1)
        PlayerDriver::PointAt(
            camera->WorldToView(object->GetComponent<TransformComponent>()->getWorldTransform().translation));
    if (beat == 5 && MenuDriver::Highlighted() == button)
        MenuDriver::MouseButton(true);
    if (beat == 7)
        MenuDriver::MouseButton(false);
}

RouteStep Into(const std::string& state) {
    return {"into " + state, 900, nullptr, [state](RouteRun& run) { return run.gameState == state; }};
}

std::shared_ptr<ShowStoryComponent> Story() {
    for (const auto& [key, entity] : Factory::getObjects())
        if (const auto story = entity ? entity->GetComponent<ShowStoryComponent>() : nullptr)
            return story;
    return nullptr;
}

// The prologue's picture once the camera rests at its middle: the brightness of a grid of points
// over the view, read some frames into the rest; -1 until then.
struct PrologueLook {
    int resting = 0;
    long brightness = -1;

    void Drawn() {
        const auto story = Story();
        if (brightness >= 0 || !story || story->is_ending || !story->IsCurrentState("MoveCameraTop") ||
            !story->cameraCurve.isFinished() || ++resting < 10)
            return;
        brightness = 0;
        for (int x = -540; x <= 540; x += 180)
            for (int y = -300; y <= 300; y += 150) {
                const auto pixel =
                    PlayerDriver::PixelAt(Vector2(static_cast<float>(x), static_cast<float>(y)));
                brightness += pixel[0] + pixel[1] + pixel[2];
            }
    }
};

std::vector<RouteStep> ChainSteps(Level1Seen& level1) {
    std::vector<RouteStep> steps{
        {"the intro, skipped", 600,
         [](RouteRun& run) {
             if (run.gameState == "Level15" && run.frame == 30)
                 run.Tap(kEscape);
         },
         [](RouteRun& run) { return run.gameState == "Level16"; }},
        {"the main menu's buttons", 900, nullptr, [](RouteRun&) { return MenuReady(); }},
        {"play", 600, [](RouteRun& run) { ClickOn(run, "Menu_main", "play"); },
         [](RouteRun&) { return MenuOn("slot_menu"); }},
        {"the first slot", 600, [](RouteRun& run) { ClickOn(run, "Menu_Slot", "slot_1"); },
         [](RouteRun&) {
             const auto slots = MenuDriver::Menu()->GetOwnerComponent<SlotSelectionComponent>();
             return slots && slots->current_slot == 0;
         }},
        {"a new game", 600, [](RouteRun& run) { ClickOn(run, "Menu_Slot", "StartNewGame"); },
         [](RouteRun& run) { return run.gameState == "Level1"; }},
    };
    const auto append = [&steps](std::vector<RouteStep> more) {
        for (RouteStep& step : more)
            steps.push_back(std::move(step));
    };
    append(Level1Steps(level1));
    steps.push_back({"the prologue", 1800, nullptr, [](RouteRun& run) { return run.gameState == "Level2"; }});
    append(Level2Steps());
    steps.push_back(Into("Level3"));
    append(Level3Steps());
    steps.push_back(Into("Level4"));
    append(Level4Steps());
    steps.push_back(Into("Level5"));
    append(Level5Steps());
    steps.push_back(Into("Level6"));
    append(Level6Steps());
    steps.push_back({"the ending", 3000, nullptr, [](RouteRun& run) { return run.gameState == "Level16"; }});
    steps.push_back(
        {"the main menu on its credits", 300, nullptr, [](RouteRun&) { return MenuOn("credits_menu"); }});
    return steps;
}

TEST(WholeGame, FromTheIntroToTheCredits) {
    // The prologue on its own first, for its brightness.
    PrologueLook alone;
    {
        LevelRun run(
            "Level18",
            {{"the prologue's middle", 1200, nullptr, [&alone](RouteRun&) { return alone.brightness >= 0; }}},
            {"Level18", false, {}, true});
        run.driver.drawn = [&alone](int) { alone.Drawn(); };
        ASSERT_TRUE(run.Run());
    }
    ASSERT_GT(alone.brightness, 0);

    Utils::RemoveFile(SlotFile(1));
    Parser::SaveToFile(SlotFile(2), NewSlot(), true);
    Level1Seen level1;
    PrologueLook chained;
    LevelRun run("Chain", ChainSteps(level1),
                 {"Level15", false, {kLevel2Seed, kLevel3Seed, kLevel4Seed}, true});
    run.driver.mostStates = 40;
    run.driver.drawn = [&chained](int) { chained.Drawn(); };
    const bool reached = run.Run();

    EXPECT_NEAR(static_cast<double>(chained.brightness), static_cast<double>(alone.brightness),
                0.03 * static_cast<double>(alone.brightness))
        << "the prologue after Level1 as bright as on its own";
    ASSERT_TRUE(reached);
    EXPECT_EQ(SlotSelectionComponent::CurrentSlotFileName, "Slot_1.ldata");
    const auto first = ReadSlot(1);
    for (unsigned level = 0; level < SlotSelectionComponent::kLevelCount; ++level)
        EXPECT_TRUE(first.unlocked_levels[level]) << "Level" << level + 1 << " open in the first slot";
    // The second slot as a new game left it: only Level1 open, nothing taken.
    const auto second = ReadSlot(2);
    const SlotSelectionComponent::SlotData fresh;
    EXPECT_EQ(second.unlocked_levels, fresh.unlocked_levels);
    EXPECT_EQ(second.bullseyes_taken, fresh.bullseyes_taken);
    EXPECT_EQ(second.collectibles_taken, fresh.collectibles_taken);
    // The music of "Level2" asks the checkpoint file, which a fresh save folder lacks.
    EXPECT_EQ(run.Errors({"Unable to open the file \"" + Utils::GetSaveFolder()}), "");
}

} // namespace

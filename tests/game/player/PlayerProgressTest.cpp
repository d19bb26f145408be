// The level's progress in the current save slot, on the real game: read when the hero starts,
// written when the state changes, and shown in the pause menu.
#include "app/Application.h"
#include "foundation/Utils.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/SpriteTextComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"

#include "PlayerDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

Json::Value Parse(const char* text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// The slot file of each test starts from the text given.
class PlayerProgressTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(Utils::GetSaveFolder());
        SlotSelectionComponent::CurrentSlotFileName = "Slot_3.ldata";
    }
    void TearDown() override {
        Utils::RemoveFile(SlotSelectionComponent::GetCurrentSlotPath());
        SlotSelectionComponent::CurrentSlotFileName.clear();
    }
    static void WriteSlot(const char* text) { SlotSelectionComponent::SaveCurrentSlot(Parse(text)); }
    static Json::Value Slot() { return SlotSelectionComponent::LoadCurrentSlot(); }
};

std::int32_t LiveId(const std::shared_ptr<Entity>& entity) {
    for (const auto& [id, live] : Factory::getObjects())
        if (live == entity)
            return id;
    return -1;
}

std::shared_ptr<Entity> BullseyeOfScene(std::int32_t sceneId) {
    for (const std::shared_ptr<Entity>& bullseye : Factory::FindObjects("Bullseye"))
        if (Factory::GetSceneId(bullseye) == sceneId)
            return bullseye;
    return nullptr;
}

TEST_F(PlayerProgressTest, Level3ReadsItsEntriesAndWritesTheCountAndIdsItLeavesWith) {
    // The progress scene's bullseyes have the scene ids 501, 502 and 503.
    WriteSlot(R"({"bullseyes_taken": [1, 2, 3], "collectibles_taken": [false, false, true],
                  "Level1": {"taken_bullseye_ids": [501]}, "Level3": {"taken_bullseye_ids": [502]}})");
    PlayerDriver driver;
    unsigned taken = 0;
    bool collectible = false;
    bool collectibleObject = true;
    std::vector<unsigned> idsAtStart;
    std::set<std::int32_t> sceneIdsLeft;
    bool liveIdsDiffer = true;
    std::vector<unsigned> idsAfterHits;
    unsigned takenAfterHits = 0;
    driver.script = [&](int frame) {
        const auto control = PlayerDriver::Control();
        if (Application::getInstance().getCurrentStateName() != "Level3") {
            PlayerDriver::Quit();
            return;
        }
        if (frame != 1)
            return;
        taken = control->bullseyesTaken;
        collectible = control->collectibleTaken;
        collectibleObject = Factory::FindObject("Collectible") != nullptr;
        idsAtStart = control->takenBullseyeIds;
        for (const std::shared_ptr<Entity>& bullseye : Factory::FindObjects("Bullseye")) {
            sceneIdsLeft.insert(Factory::GetSceneId(bullseye));
            liveIdsDiffer = liveIdsDiffer && LiveId(bullseye) != Factory::GetSceneId(bullseye);
        }
        // One more of two: counted; then one the scene did not make, over the total: only listed.
        control->levelBullseyeTotal = 2;
        control->bullseyesTaken = 1;
        control->OnBullseyeTaken(BullseyeOfScene(501));
        control->OnBullseyeTaken(Factory::CreateArchetypeAt("Sprite", Vector2()));
        control->OnBullseyeTaken(nullptr);
        takenAfterHits = control->bullseyesTaken;
        idsAfterHits = control->takenBullseyeIds;
        Application::getInstance().setState("Level1");
    };
    driver.Run("Level3");
    EXPECT_EQ(taken, 3u) << "index 2";
    EXPECT_TRUE(collectible);
    EXPECT_FALSE(collectibleObject) << "a taken collectible is gone";
    EXPECT_EQ(idsAtStart, (std::vector<unsigned>{502}));
    EXPECT_TRUE(liveIdsDiffer) << "the case needs live ids other than the scene ids";
    EXPECT_EQ(sceneIdsLeft, (std::set<std::int32_t>{501, 503}));
    EXPECT_EQ(takenAfterHits, 2u);
    EXPECT_EQ(idsAfterHits, (std::vector<unsigned>{502, 501, 4294967295u}));
    // Level1 wrote back what it read, Level3 what it left with.
    EXPECT_EQ(Slot(), Parse(R"({"bullseyes_taken": [1, 2, 2], "collectibles_taken": [false, false, true],
                                "Level1": {"taken_bullseye_ids": [501]},
                                "Level3": {"taken_bullseye_ids": [502, 501, 4294967295]}})"));
}

TEST_F(PlayerProgressTest, AStateNamedLevelNeitherReadsNorWritesProgress) {
    const char* before =
        R"({"bullseyes_taken": [4], "collectibles_taken": [true], "Level": {"taken_bullseye_ids": [7]}})";
    WriteSlot(before);
    PlayerDriver driver;
    bool started = false;
    unsigned taken = 1;
    std::size_t ids = 1;
    driver.script = [&](int frame) {
        if (frame != 1)
            return;
        const auto control = PlayerDriver::Control();
        started = control->getCurrentState() != nullptr;
        taken = control->bullseyesTaken;
        ids = control->takenBullseyeIds.size();
        PlayerDriver::Quit();
    };
    driver.Run("Level");
    EXPECT_TRUE(started) << "the scene loaded whole";
    EXPECT_EQ(taken, 0u);
    EXPECT_EQ(ids, 0u);
    EXPECT_EQ(Slot(), Parse(before));
}

TEST_F(PlayerProgressTest, MembersOfTheWrongKindAreWarnedAboutAndLeftAlone) {
    WriteSlot(R"({"bullseyes_taken": "many", "collectibles_taken": [false, false, "yes"],
                  "Level1": [], "Level3": {"taken_bullseye_ids": 7}})");
    PlayerDriver driver;
    unsigned taken = 1;
    bool collectibleObject = false;
    std::size_t bullseyes = 0;
    driver.script = [&](int frame) {
        if (frame != 1)
            return;
        taken = PlayerDriver::Control()->bullseyesTaken;
        collectibleObject = Factory::FindObject("Collectible") != nullptr;
        bullseyes = Factory::FindObjects("Bullseye").size();
        PlayerDriver::Quit();
    };
    driver.Run("Level3");
    EXPECT_EQ(taken, 0u);
    EXPECT_TRUE(collectibleObject);
    EXPECT_EQ(bullseyes, 3u);
    const std::string file = "\"" + SlotSelectionComponent::GetCurrentSlotPath() + "\": ";
    for (const std::string member : {"\"bullseyes_taken\" is not an array", "\"Level1\" is not an object",
                                     "\"Level3.taken_bullseye_ids\" is not an array"})
        EXPECT_NE(driver.log.find("WARNING PlayerControlComponent: " + file + member +
                                  "; it is neither read nor written."),
                  std::string::npos)
            << member << "\n"
            << driver.log;
    // The damaged members stay as they were; the sound ones are written.
    EXPECT_EQ(Slot(), Parse(R"({"bullseyes_taken": "many", "collectibles_taken": [false, false, false],
                                "Level1": [], "Level3": {"taken_bullseye_ids": []}})"));
}

TEST_F(PlayerProgressTest, ThePauseMenuShowsTheCountAndTheCollectible) {
    struct Case {
        unsigned taken;
        unsigned total;
        bool collectible;
        const char* text;
        unsigned char shade;
    };
    const Case cases[] = {{0, 4, false, "0/4", 125}, {2, 5, false, "2/5", 125}, {2, 5, true, "2/5", 255}};
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame != 1)
            return;
        const auto control = PlayerDriver::Control();
        const std::shared_ptr<Entity> menu = Factory::CreateArchetypeAt("progress_menu", Vector2());
        const auto hierarchy = menu->GetComponent<ObjectHierarchyComponent>();
        const auto text = hierarchy->GetChildComponent<SpriteTextComponent>("BullseyesTaken");
        const auto feedback =
            hierarchy->GetChildComponent<GlowRenderableComponent>("CollectibleTakenFeedback");
        const auto orb =
            hierarchy->GetChildComponent<GlowRenderableComponent>("CollectibleTakenFeedback_orb_light");
        ASSERT_TRUE(text && feedback && orb);
        for (const Case& c : cases) {
            control->bullseyesTaken = c.taken;
            control->levelBullseyeTotal = c.total;
            control->collectibleTaken = c.collectible;
            control->UpdateProgressFeedback(menu);
            EXPECT_EQ(text->text.value, c.text);
            EXPECT_EQ(feedback->color.value, Color(c.shade, c.shade, c.shade, 255)) << c.text;
            EXPECT_EQ(feedback->render_glow, c.collectible);
            EXPECT_TRUE(orb->visible.get());
            EXPECT_EQ(orb->render_glow, c.collectible);
        }
        // Menus without those children, or no menu: nothing to show, nothing breaks.
        control->UpdateProgressFeedback(Factory::CreateArchetypeAt("checkpoint", Vector2(0, 3000)));
        control->UpdateProgressFeedback(Factory::CreateArchetypeAt("Sprite", Vector2()));
        control->UpdateProgressFeedback(nullptr);
        PlayerDriver::Quit();
    };
    driver.Run("Level1");
}

} // namespace

// The level initializer on the real game: standing objects, backgrounds per state, ambient fields,
// the player's locked arrows, and what it does without a map or a player.
#include "app/Application.h"
#include "game/ambient/CameraParalaxComponent.h"
#include "game/level/LevelInitializerComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/AmbientParticlesComponent.h"
#include "graphics/Mesh.h"
#include "physics/TileMapComponent.h"
#include "platform/Random.h"

#include "../GameTestSupport.h"
#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The shared helpers that make objects and archetypes as the data does.
struct Objects : GameTest {
    using GameTest::AddArchetype;
    using GameTest::MakeEntity;
};

// Only a member of a JSON object, without braces; callers add the braces and append further
// components after a comma.
std::string TransformRecord() {
    return "\"TransformComponent\": " + TransformText({0, 0});
}

// Must be called before RunInitializer in tests that expect backgrounds, which are then found as
// live objects under this archetype's name.
void AddBackgroundArchetype() {
    Objects::AddArchetype(
        "forest_background",
        "{" + TransformRecord() +
            ", \"BackgroundComponent\": {\"sprite_layer\": \"BackgroundFarLayer\", \"mesh\": "
            "\"BGMesh\", \"program\": \"Screen\"}}");
}

// Creating the entity is what runs the initializer: the tests read its results straight after this
// call, without waiting for another frame.
std::shared_ptr<Entity> RunInitializer(const std::string& record) {
    return Objects::MakeEntity("LevelInitializer",
                               "{" + TransformRecord() + ", \"LevelInitializerComponent\": " + record + "}");
}

// Runs the fixture level in `state`; `act` runs at frame 1 (and 2, when it asks for another frame by
// returning false).
void RunLevel(const std::string& state, const std::function<bool(int frame)>& act) {
    PlayerDriver driver;
    driver.script = [&](int frame) {
        if (frame >= 1 && act(frame))
            PlayerDriver::Quit();
    };
    driver.Run(state);
    // Applies to each run, so even a record with a texture that is not loaded, or a level stripped
    // of its map and player, must not make the initializer log a warning.
    EXPECT_EQ(driver.log.find("WARNING LevelInitializerComponent"), std::string::npos);
}

// FindObjects can still return objects that have been destroyed, so the dead ones are left out
// before counting.
std::vector<std::shared_ptr<Entity>> Live(const std::string& name) {
    std::vector<std::shared_ptr<Entity>> live;
    for (const auto& entity : Factory::FindObjects(name))
        if (entity->isAlive())
            live.push_back(entity);
    return live;
}

TEST(LevelInitializerTest, BackgroundsAreScaledPlacedAndLitByState) {
    // Four entries but three pictures: the one whose texture is not loaded is skipped. The others
    // keep their order, so indexes 0, 1 and 2 below are the far, objects and forest layers.
    const char* record = R"({"background_data": [
        {"texture": "bullet", "layer": "BackgroundFarLayer", "size": [100, 50], "z": 3, "yoffset": 7},
        {"texture": "bullet", "layer": "ObjectsLayer", "size": [100, 50]},
        {"texture": "not_loaded", "layer": "ObjectsLayer", "size": [1, 1]},
        {"texture": "bullet", "layer": "ForestLayer", "size": [100, 50]}]})";
    // Level1 and Level2 differ in the factor used for the far picture's place; Level5 and Level6
    // use the wide scale, and Level5 alone hides the lights.
    for (const std::string state : {"Level1", "Level2", "Level5", "Level6"}) {
        SCOPED_TRACE(state);
        const bool wide = state == "Level5" || state == "Level6";
        RunLevel(state, [&](int) -> bool {
            AddBackgroundArchetype();
            const auto camera = Objects::MakeEntity(
                "FarBGCamera",
                "{" + TransformRecord() +
                    ", \"CameraParalaxComponent\": {\"CameraController\": {\"Camera\": {\"name\": "
                    "\"FarBGCamera\"}}, \"reference_camera\": \"MainCamera\", "
                    "\"move_percentage\": [0.25, 0.3]}}");
            const auto parallax = camera->GetComponent<CameraParalaxComponent>();
            // Switched off first, so that finding it active afterwards shows that the initializer
            // switched it on.
            parallax->SetActive(false);
            GraphicsSystem* graphics = Engine::get<GraphicsSystem>();
            // Set to the opposite of the expected end state: shown in Level5, where it must end
            // hidden, and hidden elsewhere, where it must end shown.
            graphics->getSpriteLayer("LightsLayer")->visible = state == "Level5";

            const auto initializer = RunInitializer(record);
            EXPECT_FALSE(initializer->isAlive());
            const auto backgrounds = Live("forest_background");
            EXPECT_EQ(backgrounds.size(), 3u);
            // ASSERT macros need a function returning void, and this lambda returns bool. Leaving
            // by hand protects the indexing below, and true still ends the run.
            if (backgrounds.size() != 3u)
                return true;
            const auto map = Factory::FindObject("TileMap")->GetComponent<TileMapComponent>();
            const double width = map->columns * map->cellWidth;
            // The factor grows with the map's width: outside Level2, a map 12120 wide gives
            // exactly 0.38.
            const double factor = state == "Level2" ? width * 0.53 / 16140 : width * 0.38 / 12120;
            // The record's width of 100 is stretched eight times in the wide levels and four times
            // in the others; the height of 50 stays as it is.
            const float sx = wide ? 800.0f : 400.0f;

            // The archetype carries a BackgroundComponent, so it is reached through its base type
            // with GetDerivedComponent.
            const auto far = backgrounds[0]->GetDerivedComponent<RenderableComponent>();
            const Transform placed = backgrounds[0]->GetComponent<TransformComponent>()->transform.get();
            EXPECT_EQ(far->getTexture(), GraphicsSystem::getTexture("bullet"));
            EXPECT_EQ(far->getSpriteLayer()->getName(), "BackgroundFarLayer");
            EXPECT_EQ(far->z_order.get(), 3);
            EXPECT_FLOAT_EQ(placed.scale.x, sx);
            EXPECT_FLOAT_EQ(placed.scale.y, 50.0f);
            EXPECT_FLOAT_EQ(placed.translation.y, 7.0f);
            EXPECT_TRUE(parallax->isActive());
            // The 0.75 is what the camera's horizontal move_percentage of 0.25 leaves of 1. The
            // bracket alone would put the picture's left edge at minus half the map's width. With
            // sx 400, width 12120 and factor 0.38 the sum is 114 + (200 - 6060) = -5746.
            const float expectedX = wide ? 0.0f
                                         : static_cast<float>(factor) * sx * 0.75f +
                                               (sx * 0.5f - static_cast<float>(width) * 0.5f);
            EXPECT_NEAR(placed.translation.x, expectedX, 0.01f);

            // A camera without parallax leaves the picture at the middle.
            const Transform plain = backgrounds[1]->GetComponent<TransformComponent>()->transform.get();
            EXPECT_FLOAT_EQ(plain.scale.x, sx);
            EXPECT_FLOAT_EQ(plain.translation.x, 0.0f);
            // The repeated pictures must not end up on the plain quad, unlike the single one
            // checked below.
            EXPECT_NE(backgrounds[1]->GetDerivedComponent<RenderableComponent>()->getMesh(),
                      GraphicsSystem::getMesh("Quad"));

            // A layer without a camera draws the picture once.
            const Transform single = backgrounds[2]->GetComponent<TransformComponent>()->transform.get();
            // A quarter of the stretched width: 400 becomes 100, the record's own width, and 800
            // becomes 200.
            EXPECT_FLOAT_EQ(single.scale.x, sx * 0.25f);
            EXPECT_EQ(backgrounds[2]->GetDerivedComponent<RenderableComponent>()->getMesh(),
                      GraphicsSystem::getMesh("Quad"));

            EXPECT_EQ(graphics->getSpriteLayer("LightsLayer")->visible, state != "Level5");
            return true;
        });
    }
}

TEST(LevelInitializerTest, StandingObjectsAmbientFieldsAndLockedItems) {
    // Only Level1 and Level3 have player data, so the run in Level4 covers a state without an
    // entry.
    const char* record = R"({"archetype_names": ["LevelDataStorage", "Marker", "Marker"],
        "ambient_particles": [{"z_order": 5, "particle_num": 12, "move_percentage": [0.9, 0.8],
            "scale_min_max": [4, 10], "speed_min_max": [[-6, -8], [3, 4]], "textures": ["fx_dot"]}],
        "player_data": {"Level1": {"locked_items": {"sticky_arrow": false, "arrow": true}},
                        "Level3": {"locked_items": {"sticky_arrow": false}}}})";
    for (const std::string state : {"Level1", "Level4"}) {
        SCOPED_TRACE(state);
        RunLevel(state, [&](int) -> bool {
            Objects::AddArchetype("Marker", "{" + TransformRecord() + "}");
            Objects::AddArchetype("AmbientParticles",
                                  "{" + TransformRecord() +
                                      ", \"AmbientParticlesComponent\": {\"sprite_layer\": \"FrontProp\", "
                                      "\"mesh\": \"Quad\", \"program\": \"Screen\"}}");
            const auto control = PlayerDriver::Control();
            // A copy, not a reference; it keeps the locks as they were before the initializer
            // changes them.
            const auto before = control->lockedItems;
            RunInitializer(record);

            // The scene's storage is not made again; the first "Marker" satisfies the second.
            EXPECT_EQ(Live("LevelDataStorage").size(), 1u);
            EXPECT_EQ(Live("Marker").size(), 1u);

            const auto fields = Live("AmbientParticles");
            EXPECT_EQ(fields.size(), 1u);
            if (!fields.empty()) {
                const auto field = fields[0]->GetComponent<AmbientParticlesComponent>();
                EXPECT_EQ(field->z_order.get(), 5);
                EXPECT_FLOAT_EQ(field->moveFactor.x, 0.9f);
                EXPECT_FLOAT_EQ(field->moveFactor.y, 0.8f);
                EXPECT_EQ(field->getParticles().size(), 12u);
                for (const auto& particle : field->getParticles()) {
                    // Square sizes from the scale range, speeds between the ends' lengths.
                    EXPECT_FLOAT_EQ(particle.transform.scale.x, particle.transform.scale.y);
                    EXPECT_GE(particle.transform.scale.x, 4.0f);
                    EXPECT_LE(particle.transform.scale.x, 10.0f);
                    // The ends (-6, -8) and (3, 4) have lengths 10 and 5, so the speeds lie
                    // between 5 and 10 although the first end is the longer one. The small margin
                    // allows for float rounding.
                    EXPECT_GE(particle.speed, 5.0f - 0.001f);
                    EXPECT_LE(particle.speed, 10.0f + 0.001f);
                }
            }

            // Starts from the earlier locks, so the comparison also proves that arrows the record
            // does not name keep their state, and that Level4 changes nothing.
            auto expected = before;
            if (state == "Level1") {
                expected["sticky_arrow"] = false;
                expected["arrow"] = true;
            }
            EXPECT_EQ(control->lockedItems, expected);
            return true;
        });
    }
}

TEST(LevelInitializerTest, WithoutMapOrPlayerItBuildsNoBackgroundAndLocksNothing) {
    // With a map and a player present, this record would ask for a background and lock the plain
    // arrow.
    const char* record =
        R"({"background_data": [{"texture": "bullet", "layer": "ObjectsLayer", "size": [8, 8]}],
        "player_data": {"Level1": {"locked_items": {"arrow": true}}}})";
    RunLevel("Level1", [&](int frame) -> bool {
        if (frame == 1) {
            AddBackgroundArchetype();
            Factory::FindObject("TileMap")->Destroy();
            Factory::FindObject("red_davide")->Destroy();
            // Returning false lets a frame pass after the two are destroyed; the initializer then
            // runs in frame 2.
            return false;
        }
        RunInitializer(record);
        EXPECT_TRUE(Live("forest_background").empty());
        return true;
    });
}

TEST(LevelInitializerTest, OffsetsAreNumbersOrRanges) {
    platform::SeedRandom(11);
    // The first number drawn after this seed, kept to work out what the range case must give.
    const float first = static_cast<float>(platform::Random());
    struct Case {
        const char* json;
        float yoffset;
    };
    // Covers a missing offset, a plain number, a list of one, which is used as it stands, and a
    // range, whose third element is ignored.
    const Case cases[] = {
        {R"({})", 0.0f},
        {R"({"yoffset": 12.5})", 12.5f},
        {R"({"yoffset": [9]})", 9.0f},
        {R"({"yoffset": [10, 20, 99]})", 10.0f + first * 10.0f / 32767.0f},
    };
    for (const Case& c : cases) {
        // Seeding again before each load makes the range case draw the same number as above. A
        // draw of 0 would give 10 and one of 32767 would give 20.
        platform::SeedRandom(11);
        LevelInitializerComponent::BackgroundData data;
        data.Load(JsonText(c.json));
        EXPECT_FLOAT_EQ(data.yoffset, c.yoffset) << c.json;
    }
}

TEST(LevelInitializerTest, AmbientRecordsSaveAllSevenKeysAndLoadThemBack) {
    LevelInitializerComponent::AmbientParticlesData data;
    data.Load(JsonText(R"({"z_order": 4, "particle_num": 30, "move_percentage": [0.5, 0.25],
        "scale_min_max": [2, 6], "speed_min_max": [[1, 2], [3, 4]],
        "color_min_max": [{"r": 1, "g": 2, "b": 3, "a": 4}, {"r": 5, "g": 6, "b": 7, "a": 8}],
        "textures": ["fx_mote", "fx_leaf"]})"));
    const Json::Value saved = data.Save();
    // The input sets all seven keys, so a key that Save left out would show up in this count.
    EXPECT_EQ(saved.getMemberNames().size(), 7u);
    LevelInitializerComponent::AmbientParticlesData again;
    again.Load(saved);
    // Comparing the saved forms covers every key at once, but a value lost in both loads would go
    // unnoticed; the checks below therefore compare some fields with the input itself.
    EXPECT_EQ(again.Save(), saved);
    EXPECT_EQ(again.particle_num, 30u);
    // The second pair of the range is its maximum, so max.y is the 4 of [3, 4]; likewise the first
    // colour is the minimum, with alpha 4.
    EXPECT_FLOAT_EQ(again.speed.max.y, 4.0f);
    EXPECT_EQ(again.color.min.a, 4);
    EXPECT_EQ(again.textures, (std::vector<std::string>{"fx_mote", "fx_leaf"}));
}

} // namespace

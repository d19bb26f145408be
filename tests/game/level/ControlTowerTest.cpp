// The control tower on the real Factory and graphics system, outside a running game (so no level
// entry applies), its random source set up draw by draw.
#include "game/level/ControlTowerComponent.h"

#include "game/GameTestSupport.h"
#include "game/level/TransporterComponent.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystemComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/ObjectHierarchyComponent.h"
#include "platform/Random.h"

#include <functional>

namespace {

// A power of two, so sums of it are exact in a float: 32 steps give exactly 0.5. With 1/60 the
// rounding would make the frame in which a delay ends uncertain.
constexpr float kDt = 1.0f / 64.0f;

// Seeds the generator so that its next draw is `value`: the generator's step run backwards.
void SetNextDraw(int value) {
    std::uint32_t inverse = 214013u; // of the multiplier, modulo 2^32, by Newton's steps
    // Each step doubles the number of correct low bits. An odd number is its own inverse modulo 8,
    // so the start has 3 right, then 6, 12, 24 and 48, which covers all 32; the fifth step changes
    // nothing. Unsigned overflow supplies the modulo.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 214013u * inverse;
    // The draw is read from bit 16 up, so the state wanted after the step is value << 16. Taking
    // off the increment and multiplying by the inverse gives the state before it. This fixes one
    // draw; the ones after it follow from the generator.
    platform::SeedRandom(((static_cast<std::uint32_t>(value) << 16) - 2531011u) * inverse);
}

// The first seed from 1 on whose draw at `index` (from 0) satisfies the test.
std::uint32_t SeedWhere(int index, const std::function<bool(int)>& test) {
    // There is no upper bound, so a test that no draw can meet loops for ever. The generator is
    // left past the draw it tried, and the caller has to seed it again with the result.
    for (std::uint32_t seed = 1;; ++seed) {
        platform::SeedRandom(seed);
        int draw = 0;
        for (int i = 0; i <= index; ++i)
            draw = platform::Random();
        if (test(draw))
            return seed;
    }
}

// Uses up the draws it returns; seed again with the same number before the call that is meant to
// repeat them.
std::vector<int> Draws(std::uint32_t seed, int count) {
    platform::SeedRandom(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(platform::Random());
    return draws;
}

// Both ends are reached: 0 gives 0 and 32767 gives 1.
float Unit(int draw) {
    return static_cast<float>(draw) / 32767.0f;
}

// Builds layers, a camera and ship archetypes for each test, then lets the test call the tower's
// Update and SpawnShip by hand. No game loop runs, so states change and time passes only through
// Step.
class ControlTowerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("TW_Mid", 0, "TW_Camera");
        AddLayer("TW_Far", 1, "TW_Camera");
        AddLayer("TW_Near", 2, "TW_Camera");
        // Left without a camera on purpose, for the warning about a layer that has none.
        AddLayer("TW_Bare", 3);
        AddLayer("TW_Home", 4, "TW_Camera");
        // Away from the origin, so that a ship placed without regard to the camera would show. The
        // start position expected below follows from this centre: the view's left edge is 640 to
        // its left and the top 360 above it.
        MakeCamera("TW_Camera", {1000, 200});
        const std::string particles =
            "{\"Entity\": {\"name\": \"particles\"}, \"components\": {\"TransformComponent\": " +
            TransformText({}) +
            ", \"ParticleSystemComponent\": {\"RenderableComponent\": {\"sprite_layer\": \"TW_Home\"}, "
            "\"destroy_when_finished\": false, \"emitters\": {\"CircularParticleEmitter\": {\"active\": "
            "true, "
            "\"emit\": false, \"scale_start_min\": [8, 8], \"scale_start_max\": [10, 10], "
            "\"scale_end_min\": [2, 2], \"scale_end_max\": [4, 4]}}}}}";
        // Two archetypes alike in all but name, so any difference between their ships comes from
        // the name alone.
        for (const char* name : {"Transport", "Transport2"})
            AddArchetype(
                name, "{\"TransformComponent\": " + TransformText({}, {256, 96}) +
                          ", \"TransporterComponent\": {\"speed\": 500, \"wave_size\": 40, \"wave_num\": 2, "
                          "\"arrived_distance\": 20}, " +
                          SpriteText("TW_Home") + ", \"ObjectHierarchyComponent\": {\"childs\": [" +
                          particles + "]}}");
        // A ship without a TransporterComponent, for the last of the warning cases.
        AddArchetype("Hull", "{\"TransformComponent\": " + TransformText({}, {256, 96}) + ", " +
                                 SpriteText("TW_Home") + "}");
    }

    std::shared_ptr<ControlTowerComponent> MakeTower(const std::string& layers,
                                                     const std::string& archetypes = "[\"Transport\"]") {
        // The hour as the general spawn time keeps ships from leaving by themselves while a test
        // steps the tower. The "Level4" entry is there to show that it is not taken outside that
        // level.
        const auto tower =
            MakeEntity("ControlTower", "{\"TransformComponent\": " + TransformText({}) +
                                           ", \"ControlTowerComponent\": {\"spawn_time\": 3600, "
                                           "\"level_data\": [{\"level\": \"Level4\", \"spawn_time\": "
                                           "[6, 12]}], \"transporter_archetypes\": " +
                                           archetypes + ", \"layer_data\": " + layers + "}}");
        return tower->GetComponent<ControlTowerComponent>();
    }
    static void Step(const std::shared_ptr<ControlTowerComponent>& tower) {
        // One fixed step for the tower alone; the ships it has made do not move.
        tower->Update(LogicUpdateEvent(kDt, 0));
    }
    static std::string Layer(const std::string& name, float factor = 1, float spread = 200) {
        return "{\"name\": \"" + name + "\", \"dron_size_factor\": " + std::to_string(factor) +
               ", \"max_y_offset\": " + std::to_string(spread) + "}";
    }
    static std::size_t Ships() {
        return Factory::FindObjects("Transport").size() + Factory::FindObjects("Transport2").size();
    }
    static std::size_t Count(const std::string& text) {
        std::size_t count = 0;
        // Searching on from at + 1 finds each occurrence once and ends when find returns npos.
        for (std::size_t at = LogText().find(text); at != std::string::npos;
             at = LogText().find(text, at + 1))
            ++count;
        return count;
    }
};

TEST_F(ControlTowerTest, EachIdleEntryDrawsItsDelayAndAShipLeavesWhenItIsUp) {
    const auto tower = MakeTower("[" + Layer("TW_Mid") + "]");
    Step(tower);
    EXPECT_FLOAT_EQ(tower->spawnRange.min, 3600) << "no entry for this state: an hour";
    EXPECT_FLOAT_EQ(tower->spawnDelay, 3600);

    // The timer survives a spell of manual handling; the return to "Idle" draws anew.
    tower->spawnTimer = 0.25f;
    // ChangeState only names the next state; the Step after it enters that state. Hence the pairs
    // of calls throughout this test.
    tower->ChangeState("Manual handling");
    Step(tower);
    tower->spawnRange = Min_Max<float>(0.5f, 2.5f);
    // Set right before the entry to "Idle", because any other draw in between would use it up.
    SetNextDraw(8192);
    tower->ChangeState("Idle");
    Step(tower);
    const float r = Unit(8192);
    // 8192 / 32767 is about 0.25, so the delay is about 0.75 * 0.5 + 0.25 * 2.5 = 1 s.
    EXPECT_FLOAT_EQ(tower->spawnDelay, (1 - r) * 0.5f + r * 2.5f);
    // The step that enters "Idle" already counts: 0.25 + 0.015625.
    EXPECT_FLOAT_EQ(tower->spawnTimer, 0.25f + kDt);

    // With equal ends the delay is 0.5 whatever is drawn.
    tower->spawnRange = Min_Max<float>(0.5f, 0.5f);
    tower->ChangeState("Manual handling");
    Step(tower);
    // Needed because the timer keeps its value from one stay in "Idle" to the next.
    tower->spawnTimer = 0;
    tower->ChangeState("Idle");
    // The 32nd step brings the timer to 0.5 and asks for "SpawnShip"; the ship itself comes with
    // the step after the loop.
    for (int frame = 0; frame < 32; ++frame) {
        EXPECT_EQ(Ships(), 0u);
        Step(tower);
    }
    EXPECT_TRUE(tower->IsNextState("SpawnShip")) << "exactly 0.5 s";
    EXPECT_FLOAT_EQ(tower->spawnTimer, 0);
    Step(tower);
    EXPECT_EQ(Ships(), 1u);
    EXPECT_TRUE(tower->IsNextState("Idle"));
}

TEST_F(ControlTowerTest, AShipStartsLeftOfTheMovedViewAtItsLayersSize) {
    const auto tower = MakeTower("[" + Layer("TW_Mid", 0.5f, 200) + "]");
    // Foretells the draws SpawnShip will make. Draws has moved the generator on, so the same seed
    // is set again before the call.
    const std::vector<int> draws = Draws(77, 2);
    platform::SeedRandom(77);
    const auto ship = tower->SpawnShip("TW_Mid", "Transport2");
    ASSERT_TRUE(ship);
    const Transform& placed = ship->GetComponent<TransformComponent>()->transform.value;
    EXPECT_EQ(placed.scale, Vector2(128, 48));
    // The view's top left is (360, 560); the ship's whole new width further left.
    EXPECT_FLOAT_EQ(placed.translation.x, 360 - 128);
    // With a named layer the first draw sets the height, from the view's top edge down by at most
    // max_y_offset, here 200.
    EXPECT_FLOAT_EQ(placed.translation.y, 560 - Unit(draws[0]) * 200);
    EXPECT_EQ(ship->GetComponent<RenderableComponent>()->getSpriteLayer()->name, "TW_Mid");
    const auto transporter = ship->GetComponent<TransporterComponent>();
    // The layer's factor 0.5 applies to the flight as well as the size: speed 500, wave size 40
    // and wave number 2 are all halved, and so are the emitter's scales below.
    EXPECT_FLOAT_EQ(transporter->speed, 250);
    EXPECT_FLOAT_EQ(transporter->waveSize, 20);
    EXPECT_FLOAT_EQ(transporter->waveCount, 1);
    const auto emitter = ship->GetComponent<ObjectHierarchyComponent>()
                             ->GetChildComponent<ParticleSystemComponent>("particles")
                             ->getEmitters()
                             .at(0);
    EXPECT_EQ(emitter->scale_start.min, Vector2(4, 4));
    EXPECT_EQ(emitter->scale_start.max, Vector2(5, 5));
    EXPECT_EQ(emitter->scale_end.max, Vector2(2, 2));
    EXPECT_FALSE(tower->SpawnShip("TW_Nowhere", "Transport")) << "no such entry";
}

TEST_F(ControlTowerTest, OnlyTransportsOnALayerWithAMachineVisitItAndOnlyOnHighDraws) {
    const auto machine =
        MakeEntity("BGEnergyMachine", "{\"TransformComponent\": " + TransformText({900, 100}, {100, 100}) +
                                          ", " + SpriteText("TW_Mid") + "}");
    const auto tower = MakeTower("[" + Layer("TW_Mid") + ", " + Layer("TW_Far") + "]");
    // The limit lies between 16383, which gives just under 0.5, and 16384, which gives just over.
    const auto high = [](int draw) { return Unit(draw) > 0.5f; };
    const auto low = [](int draw) { return Unit(draw) <= 0.5f; };
    struct Case {
        const char* archetype;
        const char* layer;
        std::function<bool(int)> draw;
        bool visits;
    };
    // The first case meets all three conditions; each later one breaks a single condition, so a
    // failure points to the one that was ignored.
    const Case cases[] = {
        {"Transport", "TW_Mid", high, true},
        {"Transport", "TW_Mid", low, false},
        {"Transport2", "TW_Mid", high, false},
        {"Transport", "TW_Far", high, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.archetype) + " on " + c.layer);
        // Index 1 because the first draw goes to the height and the second decides on the visit.
        // The outer SeedRandom rewinds what SeedWhere has used up.
        platform::SeedRandom(SeedWhere(1, c.draw));
        const auto ship = tower->SpawnShip(c.layer, c.archetype);
        ASSERT_TRUE(ship);
        const auto transporter = ship->GetComponent<TransporterComponent>();
        EXPECT_EQ(transporter->IsNextState("MoveToMachine"), c.visits);
        if (c.visits) {
            // The target lies 30 above the machine's position (900, 100).
            EXPECT_EQ(transporter->target, Vector2(900, 130));
        }
        ship->Destroy();
    }
}

TEST_F(ControlTowerTest, TheTopTwoDrawsOverThreeLayersMakeNoShip) {
    const auto tower =
        MakeTower("[" + Layer("TW_Mid") + ", " + Layer("TW_Far") + ", " + Layer("TW_Near") + "]");
    // With "rand" the first draw picks the layer. 32765 is the last value that still picks the
    // third one.
    SetNextDraw(32765);
    const auto ship = tower->SpawnShip("rand", "Transport");
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->GetComponent<RenderableComponent>()->getSpriteLayer()->name, "TW_Near");
    for (int draw : {32766, 32767}) {
        SetNextDraw(draw);
        EXPECT_FALSE(tower->SpawnShip("rand", "Transport")) << draw;
    }
}

TEST_F(ControlTowerTest, MissingPiecesMakeNoShipOrSkipTheirStepWithOneWarning) {
    // No archetypes: the spawn state goes on without a ship.
    const auto empty = MakeTower("[" + Layer("TW_Mid") + "]", "[]");
    // A delay of zero lets "Idle" ask for the next ship at once, so nothing but the empty
    // archetype list holds ships back.
    empty->spawnRange = Min_Max<float>(0, 0);
    empty->ChangeState("SpawnShip");
    Step(empty);
    Step(empty);
    EXPECT_EQ(Ships(), 0u);

    const auto none = MakeTower("[]");
    EXPECT_FALSE(none->SpawnShip("rand", "Transport")) << "no layer to pick";

    struct Case {
        const char* what;
        const char* layer;
        const char* archetype;
        bool ship;
        const char* warning;
    };
    const Case cases[] = {
        {"unknown layer", "TW_Unknown", "Transport", false, "no sprite layer \"TW_Unknown\""},
        {"layer without camera", "TW_Bare", "Transport", false, "the layer \"TW_Bare\" has no camera"},
        {"unknown archetype", "TW_Mid", "Barge", false, "no archetype \"Barge\""},
        {"a bare hull", "TW_Mid", "Hull", true, "the ship \"Hull\" has no TransporterComponent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Count searches the whole log, so warnings of the case before must go first.
        ClearLog();
        // The tower lists the case's own layer, so SpawnShip gets past its search for the entry
        // and reaches the step under test.
        const auto tower = MakeTower("[" + Layer(c.layer) + "]");
        EXPECT_EQ(static_cast<bool>(tower->SpawnShip(c.layer, c.archetype)), c.ship);
        // The second call must give the same result without a second warning. The first count
        // covers any SpawnShip warning, the second the expected text, so together they also rule
        // out an additional one of another kind.
        EXPECT_EQ(static_cast<bool>(tower->SpawnShip(c.layer, c.archetype)), c.ship);
        EXPECT_EQ(Count("WARNING ControlTowerComponent::SpawnShip: "), 1u) << LogText();
        EXPECT_EQ(Count(c.warning), 1u) << LogText();
    }
}

} // namespace

// Seeds, screen insects and menu ships on the real factory and graphics system, frame by frame
// at 1/60 s, with the draws that matter scripted into the program's generator.
#include "game/ambient/DandelionComponent.h"
#include "game/ambient/DandelionSystemComponent.h"
#include "game/ambient/MenuMovingShipsComponent.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "game/ui/PauseEvents.h"
#include "graphics/AnimationComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/RendererCulling.h"
#include "physics/PhysicsComponent.h"
#include "platform/Random.h"

#include "game/GameTestSupport.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The generator's step and its inverse (214013 is odd, so it has one modulo 2^32).
constexpr std::uint32_t kMul = 214013u;
// A step is state * kMul + kAdd modulo 2^32, left to unsigned wrap-around; both constants must
// match the program's generator or every scripted draw below goes astray.
constexpr std::uint32_t kAdd = 2531011u;

// Newton's iteration for an inverse modulo a power of two. An odd number is its own inverse modulo
// 8, so x starts with 3 right bits and each pass doubles them: 6, 12, 24, 48. Four passes cover 32
// bits and the fifth changes nothing.
std::uint32_t InverseOfMul() {
    std::uint32_t x = kMul;
    for (int i = 0; i < 5; ++i)
        x *= 2u - kMul * x;
    return x;
}

// A draw shows bits 16 to 30 of the state, so it runs from 0 to 32767; bit 31 and the low 16 bits
// stay hidden.
int DrawOf(std::uint32_t state) {
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

// Seeds the generator so that its next draws are the given ones (up to two; a third may not be
// reachable). False when no seed gives them.
bool ScriptDraws(const std::vector<int>& draws) {
    // The 17 hidden bits of the state after the first draw are tried in turn. That is 131072
    // candidates for 32768 values of a second draw, but far too few to count on a third.
    for (std::uint32_t free = 0; free < (1u << 17); ++free) {
        // Puts draws[0] in bits 16 to 30, the top bit of free in bit 31 and its rest in the low
        // half. With draws[0] = 1 and free = 0x10002 this is 0x80010002. A draw above 32767 would
        // spill into bit 31.
        const std::uint32_t after =
            (static_cast<std::uint32_t>(draws[0]) << 16) | ((free >> 16) << 31) | (free & 0xFFFFu);
        std::uint32_t state = after;
        bool fits = true;
        for (std::size_t i = 1; i < draws.size() && fits; ++i) {
            state = state * kMul + kAdd;
            fits = DrawOf(state) == draws[i];
        }
        if (fits) {
            // Undoes one step, because a draw steps the state before reading it: the seed has to
            // be the state before the first draw. This relies on SeedRandom taking its argument as
            // the state itself.
            platform::SeedRandom((after - kAdd) * InverseOfMul());
            return true;
        }
    }
    return false;
}

// Common ground for the three groups of tests: the layers their sprites name, a world camera and a
// HUD camera. Derived fixtures call this SetUp first and then add their own archetypes.
class AmbientLifeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fixed seed makes the unscripted draws the same in every run.
        platform::SeedRandom(5);
        AddLayer("ObjectsLayer", 40, "MainCamera");
        AddLayer("FrontProp", 60, "MainCamera");
        AddLayer("HUDLayer", 85, "HUDCamera");
        AddLayer("TilemapLayer", 50, "MainCamera");
        // Off the origin and zoomed by 2, so that view and world coordinates differ and a spawn
        // point that skipped the camera would show.
        camera = MakeCamera("MainCamera", {1000, 200}, 2);
        MakeCamera("HUDCamera", {0, 0});
    }

    std::shared_ptr<Entity> camera;
};

// --- Menu ships ---

std::string RouteText(const std::vector<Vector2>& nodes) {
    // Writes the route as one path entity at the origin with a child entity for each node, in the
    // order given, since that order is the direction of flight.
    std::string childs;
    for (const Vector2& node : nodes)
        childs += std::string(childs.empty() ? "" : ", ") +
                  "{\"Entity\": {\"name\": \"node\"}, \"components\": " + "{\"TransformComponent\": " +
                  TransformText(node) + "}}";
    return "{\"TransformComponent\": " + TransformText({0, 0}) +
           ", \"ObjectHierarchyComponent\": {\"childs\": [" + childs + "]}, \"PathComponent\": {}}";
}

class MenuShipsTest : public AmbientLifeTest {
protected:
    void SetUp() override {
        AmbientLifeTest::SetUp();
        AddArchetype("Sprite", "{\"TransformComponent\": " + TransformText({0, 0}) + ", " +
                                   SpriteText("ObjectsLayer") + "}");
    }

    // Points every entry of paths at the same route, so whichever path a release draws, the ship
    // flies the nodes given here. The references are set after the owner is made, hence before any
    // Update or SpawnShip of the test but not before its initialization.
    std::shared_ptr<MenuMovingShipsComponent> Ships(const std::string& data,
                                                    const std::vector<Vector2>& route) {
        const auto owner = MakeEntity("menu_ships", "{\"TransformComponent\": " + TransformText({0, 0}) +
                                                        ", \"MenuMovingShipsComponent\": " + data + "}");
        const auto ships = owner->GetComponent<MenuMovingShipsComponent>();
        const auto path = MakeEntity("path", RouteText(route));
        for (auto& reference : ships->paths)
            reference.value.setEntity(path);
        return ships;
    }

    static int Flying(const MenuMovingShipsComponent& ships) {
        int flying = 0;
        for (const auto& ship : ships.ships)
            flying += ship.in_use ? 1 : 0;
        return flying;
    }
};

// The two layers differ in speed, scale and z_variance, so a ship's layer can be told from any one
// of them.
constexpr const char* kShipData =
    R"({"ships_layers": [{"speed": 60, "scale_factor": 1.0, "z_variance": 3}, {"speed": 35, "scale_factor": 0.5,
    "z_variance": 2}], "spawn_time": [0.5, 1], "ship_scale": [60, 24]})";

TEST_F(MenuShipsTest, TenSpritesAlreadyUnderWayAfterTheFirstFrameAndNeverMore) {
    // The route is 6000 units long. Even the faster layer covers only 60 * 50 = 3000 of them in
    // fifty seconds, so no ship has finished and freed its sprite by the time they are counted.
    const auto ships = Ships(kShipData, {{-3000, 100}, {3000, 100}});
    EXPECT_EQ(Factory::FindObjects("Sprite").size(), 10u);
    ships->Update(LogicUpdateEvent(1.0f / 60, 0));
    EXPECT_EQ(Flying(*ships), 10) << "fifty seconds of ships every 0.5 to 1 s fill the fleet";
    EXPECT_EQ(Factory::FindObjects("Sprite").size(), 10u);
    for (const auto& ship : ships->ships) {
        const auto object = ship.entity.lock();
        const auto look = object->GetComponent<RenderableComponent>();
        const Transform& placed = object->GetComponent<TransformComponent>()->transform.value;
        EXPECT_TRUE(look->visible.value);
        // The archetype puts the sprite on ObjectsLayer, so this shows that the component moved
        // it.
        EXPECT_EQ(look->getSpriteLayer()->name, "TilemapLayer");
        EXPECT_TRUE(look->z_order.value == 8 || look->z_order.value == 7);
        // The z order tells the layers apart: 8 belongs to z_variance 3 and full scale, 7 to
        // z_variance 2 and half scale. The width is then 60 * 2.56 = 153.6 or 76.8.
        const float factor = look->z_order.value == 8 ? 1.0f : 0.5f;
        EXPECT_FLOAT_EQ(placed.scale.x, 60 * 2.56f * factor);
        EXPECT_FLOAT_EQ(placed.scale.y, 24 * 1.67f * factor);
        EXPECT_NEAR(placed.orientation, 0.0f, 0.001f);
        EXPECT_FLOAT_EQ(placed.translation.y, 100.0f);
    }
}

TEST_F(MenuShipsTest, AShipHidesOneHundredUnitsBeforeTheEndAndNeverPassesIt) {
    const auto ships =
        Ships(R"({"ships_layers": [{"speed": 100000}], "spawn_time": [100], "ship_scale": [1, 1]})",
              {{0, 0}, {0, 1000}});
    // A release draws the path first and the layer second; zeros take the first of each.
    ASSERT_TRUE(ScriptDraws({0, 0}));
    ships->SpawnShip();
    const auto object = ships->ships[0].entity.lock();
    // A reference into the live transform, so the checks after each step read the new position
    // without fetching it again.
    const Vector2& at = object->GetComponent<TransformComponent>()->transform.value.translation;
    EXPECT_NEAR(object->GetComponent<TransformComponent>()->transform.value.orientation, 90.0f, 0.001f);
    // One long step lands on the node itself, the next one parks the ship there.
    ships->UpdateShips(1.0f);
    EXPECT_FLOAT_EQ(at.y, 1000.0f);
    EXPECT_TRUE(ships->ships[0].in_use);
    ships->UpdateShips(1.0f);
    EXPECT_FLOAT_EQ(at.y, 1000.0f);
    EXPECT_FALSE(ships->ships[0].in_use);
    EXPECT_FALSE(object->GetComponent<RenderableComponent>()->visible.value);

    // At 60 units a second the ship is hidden at the first step that starts within 100 units.
    ships->ships[0].entity.lock()->GetComponent<TransformComponent>()->transform.value.translation =
        Vector2();
    // A ship takes its speed from the layer at release, so the change has to come before
    // SpawnShip.
    ships->ships_layers[0].speed = 60.0f;
    ASSERT_TRUE(ScriptDraws({0, 0}));
    ships->SpawnShip();
    int steps = 0;
    // The cap ends the loop if the ship is never retired. Step n starts at 60 * (n - 1): 900 for
    // the 16th, which leaves exactly 100 and still moves, and 960 for the 17th. A comparison that
    // included 100 would give 16 steps.
    while (ships->ships[0].in_use && steps < 2000) {
        ships->UpdateShips(1.0f);
        ++steps;
    }
    EXPECT_EQ(steps, 17) << "the 16th step starts 100 units away, not within; the 17th 40 units away";
}

TEST_F(MenuShipsTest, PicksAndTheReleasesThatSendNoShip) {
    // i = n gives the last layer: with two layers 32767 / 16383 is 2.
    auto ships = Ships(kShipData, {{0, 0}, {1000, 0}});
    ASSERT_TRUE(ScriptDraws({0, 32767}));
    ships->SpawnShip();
    EXPECT_FLOAT_EQ(ships->ships[0].speed, 35.0f);
    // "path_4" takes only the top four draws.
    ships->paths[4].value = Factory::CogPath();
    // 32763 is the highest draw that misses the last path, as 32763 / 8191 is 3 while 32764 / 8191
    // is 4. This ship therefore still flies and joins the first one.
    ASSERT_TRUE(ScriptDraws({32763, 0}));
    ships->SpawnShip();
    EXPECT_EQ(Flying(*ships), 2);
    ASSERT_TRUE(ScriptDraws({32764, 0}));
    ships->SpawnShip();
    EXPECT_EQ(Flying(*ships), 2) << "an unresolved route sends nothing";

    struct Case {
        const char* name;
        const char* data;
        std::vector<Vector2> route;
    };
    const Case cases[] = {
        {"no layers",
         R"({"ships_layers": [], "spawn_time": [1], "ship_scale": [1, 1]})",
         {{0, 0}, {1000, 0}}},
        {"a route of one node", kShipData, {{500, 0}}},
    };
    // Each case has a fresh component with an empty fleet. The draws are not scripted, so twenty
    // releases go through various paths and layers, and none may mark a ship as in use.
    for (const Case& c : cases) {
        ships = Ships(c.data, c.route);
        for (int i = 0; i < 20; ++i)
            ships->SpawnShip();
        EXPECT_EQ(Flying(*ships), 0) << c.name;
    }
}

// --- Screen insects ---

class InsectsTest : public AmbientLifeTest {
protected:
    // Screen insects live on the HUD layer, whose camera stands at the origin, so their
    // coordinates are measured from the middle of the screen. Level insects are on a world layer.
    void SetUp() override {
        AmbientLifeTest::SetUp();
        AddArchetype("zz_screen_insect", "{\"TransformComponent\": " + TransformText({0, 0}, {48, 48}) +
                                             ", " + SpriteText("HUDLayer") + "}");
        AddArchetype("zz_level_insect", "{\"TransformComponent\": " + TransformText({0, 0}, {16, 16}) + ", " +
                                            SpriteText("ObjectsLayer") + "}");
    }

    std::shared_ptr<ScreenInsectsSystemComponent> System(const std::string& data) {
        return MakeEntity("ScreenInsectSystem", "{\"TransformComponent\": " + TransformText({0, 0}) +
                                                    ", \"ScreenInsectsSystemComponent\": " + data + "}")
            ->GetComponent<ScreenInsectsSystemComponent>();
    }

    // Counts the screen pool alone; level insects are left out.
    static int InFlight(const ScreenInsectsSystemComponent& system) {
        int flying = 0;
        for (const auto& insect : system.screen_pool)
            flying += insect.path.active ? 1 : 0;
        return flying;
    }
};

TEST_F(InsectsTest, FlightsFromEachEdgeEasedInAndMirroredOnlyWhenHeadingLeft) {
    // Equal bounds fix the flight time at one second, whatever is drawn.
    const auto system = System(R"({"interp_screen_min": 1, "interp_screen_max": 1, "insec_pool": 2})");
    ASSERT_EQ(system->screen_pool.size(), 2u);
    ASSERT_EQ(system->level_pool.size(), 2u);
    for (const auto& insect : system->level_pool)
        EXPECT_FALSE(insect.entity.lock()->GetComponent<RenderableComponent>()->visible.value);
    for (int i = 0; i < 400; ++i) {
        Vector2 start;
        Vector2 dir;
        system->ScreenSpawnPoint(start, dir);
        // The sides are at x = 640 and -640 and the top and bottom at y = 360 and -360. Starts
        // keep to nine tenths of an edge, away from the corners: 0.9 * 360 = 324 and 0.9 * 640 =
        // 576.
        const bool onSide = std::fabs(start.x) == 640.0f && std::fabs(start.y) <= 324.0f;
        const bool onTopOrBottom = std::fabs(start.y) == 360.0f && std::fabs(start.x) <= 576.0f;
        ASSERT_TRUE(onSide || onTopOrBottom) << start.x << ", " << start.y;
        // The aim lies 100 to 200 units from the centre: the line passes that close to it.
        const float miss = std::fabs(start.x * dir.y - start.y * dir.x);
        ASSERT_LE(miss, 200.01f);
        ASSERT_NEAR(dir.Length(), 1.0f, 0.0001f);
    }
    // A flight from the right edge heads left: mirrored, from 256 behind the start.
    system->screen_timer.duration = 0.0f;
    // Each attempt takes another seed and two updates, because the release comes in the second
    // one, after the zero-length timer has run out. The loop stops at the first flight.
    for (int attempt = 0; attempt < 50 && InFlight(*system) == 0; ++attempt) {
        platform::SeedRandom(static_cast<std::uint32_t>(attempt));
        system->Update(LogicUpdateEvent(1.0f / 60, 0));
        system->Update(LogicUpdateEvent(1.0f / 60, 0));
    }
    ASSERT_GE(InFlight(*system), 1);
    auto& insect = system->screen_pool[0];
    const auto object = insect.entity.lock();
    const auto look = object->GetComponent<RenderableComponent>();
    const auto& frame = insect.path.frames[0];
    // Only the sign of dir.x is used below. The edge depends on the seed, so the expected
    // mirroring is worked out from the flight itself.
    const Vector2 dir = (frame.end - frame.start) * (1.0f / 2816.0f);
    EXPECT_EQ(look->flip_axis.value & 1, dir.x < 0 ? 1 : 0);
    EXPECT_TRUE(look->visible.value);
    EXPECT_EQ(insect.path.getInterpFunction(), 3);
    EXPECT_FLOAT_EQ(frame.time, 1.0f);
    // Landed: hidden and free again.
    for (int i = 0; i < 70; ++i)
        system->UpdateScreenInsects(1.0f / 60);
    EXPECT_FALSE(insect.path.active);
    EXPECT_FALSE(look->visible.value);
}

TEST_F(InsectsTest, OneOrTwoPerReleaseNeverMoreThanThePoolAndTheSwitches) {
    struct Case {
        float percentage;
        int draw;
        int expected;
    };
    // The second goes when the percentage is at least the draw: even 0 % sends two on a draw of 0.
    for (const Case c : {Case{100, 32767, 2}, Case{0, 1, 1}, Case{0, 0, 2}}) {
        // Five-second flights stay in the air while they are counted.
        const auto system = System(R"({"interp_screen_min": 5, "interp_screen_max": 5, "insec_pool": 3})");
        system->pecentage_spawn_two = c.percentage;
        system->screen_timer.duration = 0.0f;
        // This update lets the timer run out. It comes before the script so that it cannot use up
        // the scripted draws.
        system->Update(LogicUpdateEvent(1.0f / 60, 0));
        // The percentage is tested against the second draw of the update, so a 0 fills the place
        // before it. A draw of 1 is already more than 0 %, which leaves a single insect.
        ASSERT_TRUE(ScriptDraws({0, c.draw}));
        system->Update(LogicUpdateEvent(1.0f / 60, 0));
        EXPECT_EQ(InFlight(*system), c.expected) << c.percentage << " " << c.draw;
    }

    const auto system = System(R"({"interp_screen_min": 5, "interp_screen_max": 5, "pecentage_spawn_two": 100,
        "insec_pool": 3})");
    // Forty updates last 0.67 s, so nothing lands in between. With two per release and three in
    // the pool, the second release finds only one insect free.
    for (int i = 0; i < 40; ++i) {
        system->screen_timer.duration = 0.0f;
        system->Update(LogicUpdateEvent(1.0f / 60, 0));
        ASSERT_LE(InFlight(*system), 3);
    }
    EXPECT_EQ(InFlight(*system), 3);
    // Cleared: the flights go on, none starts.
    system->spawning_enabled = false;
    // 400 updates are about 6.7 s, longer than the five-second flights. The timer is still zeroed
    // each time, so only the switch holds releases back.
    for (int i = 0; i < 400; ++i) {
        system->screen_timer.duration = 0.0f;
        system->Update(LogicUpdateEvent(1.0f / 60, 0));
    }
    EXPECT_EQ(InFlight(*system), 0);
    // Releases are allowed again, so it is stop_when_done that ends the system here.
    system->spawning_enabled = true;
    system->stop_when_done = true;
    system->Update(LogicUpdateEvent(1.0f / 60, 0));
    EXPECT_FALSE(system->isActive()) << "inactive in the first update with none in flight";
    system->SetActive(true);
    // Cleared before the next update, which would otherwise find none in flight and deactivate the
    // system again.
    system->stop_when_done = false;
    system->Restart();
    system->SetScreenInsectTime(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(system->screen_timer.duration, 0.0f);
    system->Update(LogicUpdateEvent(1.0f / 60, 0));
    system->Update(LogicUpdateEvent(1.0f / 60, 0));
    EXPECT_GE(InFlight(*system), 1);
}

// --- Dandelions ---

class DandelionTest : public AmbientLifeTest {
protected:
    // Builds one seed by hand instead of through the system. It stands at the centre of
    // MainCamera, hence in view, and its impulse ranges and two drags are the numbers the tests
    // check against.
    void SetUp() override {
        AmbientLifeTest::SetUp();
        AddTexture("seed", Rgba{255, 255, 255, 255});
        const std::string particles =
            R"("ParticleSystemComponent": {"RenderableComponent": {"sprite_layer": "ObjectsLayer"},
            "destroy_when_finished": false, "emitters": {"ParticleEmitter": {"emit": false, "g_texture": "seed",
            "particles_to_emit_min": 4, "particles_to_emit_max": 4, "lifetime_min": 0.3, "lifetime_max": 0.3}}})";
        seed = MakeEntity("zz_dandelion",
                          "{\"TransformComponent\": " + TransformText({1000, 200}, {32, 32}) + ", " +
                              SpriteText("ObjectsLayer", "seed") +
                              R"(, "PhysicsComponent": {"mass": 1, "drag": 0.9, "apply_drag": true},
            "DandelionComponent": {"impulse_min": [0, 120], "impulse_max": [40, 220], "impulse_time_min": 0.5,
            "impulse_time_max": 0.5, "drag_up": 0.96, "out_of_range_max_time": 3},
            "ObjectHierarchyComponent": {"childs": [{"Entity": {"name": "impulse_particles"}, "components":
            {"TransformComponent": )" +
                              TransformText({0, 0}) + ", " + particles + "}}]}}");
        component = seed->GetComponent<DandelionComponent>();
    }

    // As a frame steps a seed: its machine, then its body.
    void Step() {
        // The order matters: the machine sets velocity and drag, and the body moves with them in
        // the same frame. The machine sees the resulting velocity only in the next one.
        component->Update(LogicUpdateEvent(1.0f / 60, 0));
        seed->GetComponent<PhysicsComponent>()->Update(LogicUpdateEvent(1.0f / 60, 0));
    }

    std::shared_ptr<Entity> seed;
    std::shared_ptr<DandelionComponent> component;
};

TEST_F(DandelionTest, ReleaseThenAPuffUpwardsAwayFromItsEdgeThenSinking) {
    const auto body = seed->GetComponent<PhysicsComponent>();
    Transform& placed = seed->GetComponent<TransformComponent>()->transform.value;
    const auto look = seed->GetComponent<RenderableComponent>();
    component->Update(LogicUpdateEvent(1.0f / 60, 0));
    EXPECT_TRUE(component->IsCurrentState("Inactive"));
    EXPECT_FALSE(look->visible.value);
    for (const bool fromLeft : {true, false}) {
        component->from_left = fromLeft;
        component->ChangeState("Active");
        // The first update after the change shows the seed at rest, the second moves on to Impulse
        // and the third applies the throw, so each is checked on its own.
        component->Update(LogicUpdateEvent(1.0f / 60, 0));
        EXPECT_TRUE(look->visible.value);
        EXPECT_EQ(body->velocity, Vector2());
        component->Update(LogicUpdateEvent(1.0f / 60, 0));
        ASSERT_TRUE(component->IsCurrentState("Impulse"));
        component->Update(LogicUpdateEvent(1.0f / 60, 0));
        EXPECT_GE(body->velocity.y, 120.0f);
        EXPECT_LE(body->velocity.y, 220.0f);
        EXPECT_EQ(body->velocity.x >= 0, fromLeft) << "thrown away from its edge";
        EXPECT_FLOAT_EQ(body->drag, 0.96f);
        // The picture points up at orientation 0, hence the 90 degrees taken off: a velocity of
        // (40, 120) has an angle of about 71.6 and turns the seed to -18.4.
        EXPECT_NEAR(placed.orientation,
                    std::atan2(body->velocity.y, body->velocity.x) * 180.0f / 3.1415927f - 90.0f, 0.001f);
        const float drift = body->velocity.x;
        // Rising, then sinking: base drag, upright, drift kept.
        for (int i = 0; i < 25 && body->velocity.y >= 0; ++i)
            Step();
        // The loop ends right after a body step, so the machine has not yet seen the downward
        // velocity; this update lets it switch drag and orientation.
        component->Update(LogicUpdateEvent(1.0f / 60, 0));
        EXPECT_LT(body->velocity.y, 0.0f);
        EXPECT_FLOAT_EQ(body->drag, 0.9f);
        EXPECT_FLOAT_EQ(placed.orientation, 0.0f);
        EXPECT_FLOAT_EQ(body->velocity.x, drift);
        // Back to the pool, so that the second edge starts from the same state as the first.
        component->ChangeState("Inactive");
        component->Update(LogicUpdateEvent(1.0f / 60, 0));
    }
    // Sinking settles at about 165 units a second.
    component->ChangeState("Active");
    // Four seconds, long enough for drag and gravity to balance.
    for (int i = 0; i < 240; ++i)
        Step();
    EXPECT_NEAR(body->velocity.y, -165.0f, 1.0f);
}

TEST_F(DandelionTest, OutOfViewLongerThanAllowedAtAPuffGoesBackToThePool) {
    component->out_of_range_max_time = 0.2f;
    component->ChangeState("Active");
    for (int i = 0; i < 3; ++i)
        component->Update(LogicUpdateEvent(1.0f / 60, 0));
    ASSERT_TRUE(component->IsCurrentState("Idle"));
    // Far outside the view (culling off or not, the test forces it).
    Renderer::setCullingEnabled(false);
    seed->GetComponent<TransformComponent>()->transform.value.translation = Vector2(10000, 10000);
    // The time is written directly rather than waited for, and is compared with the limit when the
    // puff begins.
    component->out_of_range_time = 0.2f;
    component->ChangeState("Impulse");
    component->Update(LogicUpdateEvent(1.0f / 60, 0));
    component->Update(LogicUpdateEvent(1.0f / 60, 0));
    EXPECT_TRUE(component->IsCurrentState("Idle")) << "exactly the allowed time is not too long";
    component->out_of_range_time = 0.21f;
    component->ChangeState("Impulse");
    component->Update(LogicUpdateEvent(1.0f / 60, 0));
    component->Update(LogicUpdateEvent(1.0f / 60, 0));
    component->Update(LogicUpdateEvent(1.0f / 60, 0));
    EXPECT_TRUE(component->IsCurrentState("Inactive"));
    // The view check has to put the setting back as it found it, which here is off.
    EXPECT_FALSE(Renderer::isCullingEnabled());
    EXPECT_FALSE(seed->GetComponent<RenderableComponent>()->visible.value);
    Renderer::setCullingEnabled(true);
}

TEST_F(DandelionTest, SpawnPointsByEdgeThroughAMovedZoomedCamera) {
    // No entity or pool is needed, as the camera and the percentage are all this test gives the
    // system.
    auto system = std::make_shared<DandelionSystemComponent>();
    system->camera = camera->GetComponent<Camera>();
    struct Case {
        float percentage;
        int draw;
        bool left;
        float x;
    };
    // r = draw / 327: below half the percentage the left edge, below it the right, else the top;
    // at 100 % the draws giving r = 100 still go to the top.
    for (const Case c : {Case{100, 0, true, -640}, Case{100, 16350, false, 640},
                         Case{100, 32767, false, 1e9f}, Case{0, 0, false, 1e9f}}) {
        system->percentageRL = c.percentage;
        ASSERT_TRUE(ScriptDraws({c.draw, 16383}));
        // Starts as the opposite of the expected side, so a call that left it untouched would
        // fail.
        bool fromLeft = !c.left;
        const Vector2 world = system->GetSpawnPoint(fromLeft);
        // Undoes the camera's offset and zoom: world x -280 is (-280 - 1000) / 2 = -640, the left
        // edge.
        const Vector2 view((world.x - 1000) / 2, (world.y - 200) / 2);
        if (c.x < 1e8f) {
            EXPECT_NEAR(view.x, c.x, 0.01f) << c.draw;
            EXPECT_EQ(fromLeft, c.left);
        } else {
            EXPECT_NEAR(view.y, 360.0f, 0.01f);
            // From the top, the side is the half the seed starts in, so its puffs carry it towards
            // the middle.
            EXPECT_EQ(fromLeft, view.x < 0);
        }
    }
}

TEST_F(DandelionTest, WhilePausedTheSystemStepsItselfAndTheSeedsOncePerFrame) {
    AddArchetype("zz_dandelion", EntityFile("zz_dandelion", "{}")["components"].toStyledString());
    // Without a running game the current state's name is empty.
    const std::string level;
    const auto owner = MakeEntity("DandelionSystem", "{\"TransformComponent\": " + TransformText({0, 0}) +
                                                         R"(, "DandelionSystemComponent": {"pool_size": 1,
        "percentageRL": 100, "level_dependent_time_to_emit": [{"level": ")" +
                                                         level + R"(", "time_to_emit": [0.1]}]}})");
    const auto system = owner->GetComponent<DandelionSystemComponent>();
    // The pool's seed is the fixture's one, so its parts are the ones checked above.
    system->pool.assign(1, component);
    PauseStartedEvent started;
    kesh::EventDispatcher::getInstance().SendEvent(started);
    const Vector2& at = seed->GetComponent<TransformComponent>()->transform.value.translation;
    LogicUpdate();
    EXPECT_TRUE(component->IsCurrentState("Inactive")) << "released in the system's first frame, active next";
    LogicUpdate();
    LogicUpdate();
    EXPECT_TRUE(component->IsCurrentState("Impulse"));
    // A copy, since at follows the live position.
    const Vector2 before = at;
    LogicUpdate();
    LogicUpdate();
    // Two frames at 220 units a second at most give 7.33 units. Drag and gravity slow the seed, so
    // the lower limit asks for only one frame's worth, 2 units.
    const float rise = at.y - before.y;
    EXPECT_GT(rise, 120.0f / 60.0f) << "one body step a frame";
    EXPECT_LT(rise, 2 * 220.0f / 60.0f);

    PauseEndedEvent ended;
    kesh::EventDispatcher::getInstance().SendEvent(ended);
    const Vector2 resumed = at;
    LogicUpdate();
    EXPECT_EQ(at, resumed) << "outside a pause the physics system moves the seeds";
}

} // namespace

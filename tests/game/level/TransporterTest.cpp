// Transport ships on the real Factory and graphics system, in a layer whose camera looks at the
// origin, with culling on as in a level; the machine is stepped by hand at 1/64 s.
#include "game/level/TransporterComponent.h"

#include "game/GameTestSupport.h"
#include "graphics/RenderableComponent.h"
#include "graphics/RendererCulling.h"
#include "objects/ObjectHierarchyComponent.h"
#include "sound/SoundComponent.h"
#include "sound/SoundSystem.h"
#include "sound/Voice.h"
#include "support/TestSounds.h"

#include <cmath>
#include <fstream>

namespace {

constexpr float kDt = 1.0f / 64.0f;

class TransporterTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("T_Layer", 0, "T_Camera");
        MakeCamera("T_Camera", {});
        Renderer::setCullingEnabled(true);
    }

    static std::string ShipText(const Vector2& at, float speed, const std::string& extra = "") {
        return "{\"TransformComponent\": " + TransformText(at, {100, 40}) +
               ", \"TransporterComponent\": {\"speed\": " + std::to_string(speed) +
               ", \"wave_size\": 40, \"wave_num\": 2, \"arrived_distance\": 20}, " + SpriteText("T_Layer") +
               extra + "}";
    }
    static std::string TankText() {
        return ", \"ObjectHierarchyComponent\": {\"childs\": [{\"Entity\": {\"name\": \"energy_tank\"}, "
               "\"components\": {\"TransformComponent\": " +
               TransformText({}, {20, 20}) + ", " + SpriteText("T_Layer") + "}}]}";
    }

    void MakeShip(const Vector2& at, float speed, const std::string& extra = "") {
        ship = MakeEntity("Transport", ShipText(at, speed, extra));
        transporter = ship->GetComponent<TransporterComponent>();
    }
    void Step() { transporter->Update(LogicUpdateEvent(kDt, 0)); }
    Vector2 At() const { return ship->GetComponent<TransformComponent>()->transform.value.translation; }
    bool TankVisible() const {
        return ship->GetComponent<ObjectHierarchyComponent>()
            ->GetChildComponent<RenderableComponent>("energy_tank")
            ->visible.value;
    }

    std::shared_ptr<Entity> ship;
    std::shared_ptr<TransporterComponent> transporter;
};

TEST_F(TransporterTest, LaunchedLeftOfTheViewItWavesUntilSeenThenFliesLevel) {
    // Its right edge at -750, 110 units short of the view; judged before each step of 7.8125, it
    // is first seen at the 16th frame.
    MakeShip({-800, 100}, 500);
    float t = 0;
    for (int frame = 1; frame <= 16; ++frame) {
        Step();
        t += kDt;
        if (frame < 16) {
            EXPECT_NEAR(At().y, 100 + 40 * std::sin(2 * t), 1e-3f) << frame;
            EXPECT_NEAR(transporter->outOfViewTime, t, 1e-6f);
        }
    }
    EXPECT_FLOAT_EQ(At().y, 100) << "seen: back at its base height";
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        EXPECT_FLOAT_EQ(At().y, 100);
    }
    EXPECT_NEAR(At().x, -800 + 116 * 500 * kDt, 1e-2f);
    EXPECT_TRUE(ship->isAlive());
}

TEST_F(TransporterTest, MoreThanFourSecondsOutOfViewRemovesItSeenOrNot) {
    // Never seen: it starts far left and flies away from the view.
    MakeShip({-5000, 0}, -100);
    for (int frame = 0; frame < 256; ++frame)
        Step();
    EXPECT_TRUE(ship->isAlive()) << "exactly 4 s is not more";
    Step();
    EXPECT_FALSE(ship->isAlive());

    // Seen, then gone past the right edge: 4 s from the moment it left.
    MakeShip({600, 0}, 640);
    int frames = 0;
    while (ship->isAlive() && frames < 1000) {
        Step();
        ++frames;
    }
    // Judged before each step of 10: seen at 600 ... 690, then 257 frames out of view.
    EXPECT_EQ(frames, 10 + 257);
}

TEST_F(TransporterTest, AShipWithoutLayerCountsAsOutOfView) {
    ship = MakeEntity("Transport", "{\"TransformComponent\": " + TransformText({}, {100, 40}) +
                                       ", \"TransporterComponent\": {\"speed\": 0}}");
    transporter = ship->GetComponent<TransporterComponent>();
    for (int frame = 0; frame < 257; ++frame)
        Step();
    EXPECT_FALSE(ship->isAlive()) << "nothing sees it: it must not stay for ever";
}

TEST_F(TransporterTest, VisitingAMachineHidesTheTankArrivesWithinTheDistanceAndClimbsBack) {
    struct Case {
        const char* what;
        float speed;
    };
    // The fast ship's step is many times the arrival distance.
    for (const Case& c : {Case{"cruising", 500}, Case{"fast", 20000}}) {
        SCOPED_TRACE(c.what);
        MakeShip({-300, -100}, c.speed, TankText());
        Step(); // base height -100
        const auto machine = MakeEntity(
            "BGEnergyMachine", "{\"TransformComponent\": " + TransformText({300, -400}, {100, 100}) + "}");
        transporter->GoToMachine(machine);
        EXPECT_EQ(transporter->target, Vector2(300, -370)) << "raised by 0.3 of its height";
        ASSERT_TRUE(TankVisible());
        int frames = 0;
        Vector2 before = At();
        while (!transporter->IsNextState("MoveBackFromMachine") && frames < 1000) {
            Step();
            ++frames;
            if (!transporter->IsNextState("MoveBackFromMachine")) {
                EXPECT_GE((transporter->target - before).LengthSquared(), 400.0f) << frames;
            }
            EXPECT_FALSE(TankVisible());
            before = At();
        }
        ASSERT_LT(frames, 1000) << "it never arrived";
        EXPECT_LT((transporter->target - At()).LengthSquared(), 400.0f + 1.0f);
        Step();
        EXPECT_TRUE(TankVisible()) << "shown on leaving";
        // Below its base height it climbs at 45 degrees, then flies level.
        const Vector2 from = At();
        Step();
        const Vector2 step = At() - from;
        EXPECT_NEAR(step.x, step.y, 1e-3f);
        EXPECT_NEAR(step.LengthSquared(), c.speed * kDt * c.speed * kDt, 1e-2f * c.speed);
        while (At().y < -100)
            Step();
        const float level = At().y;
        Step();
        EXPECT_FLOAT_EQ(At().y, level);
        ship->Destroy();
    }
}

TEST_F(TransporterTest, TheEngineRampsUpThenFadesOnlyWhileLongOutOfView) {
    const std::string table = std::string(std::getenv("HOME")) + "/transporter-sounds.json";
    std::ofstream(table) << "{\"Sounds\": [[\"ShipEngine\", \"" << WriteTestWav("ShipEngine", 0.5) << "\"]]}";
    Engine::RegisterSystem<SoundSystem>(table);
    MakeShip({0, 0}, 0, ", \"SoundComponent\": {\"sounds\": [{\"name\": \"ShipEngine\", \"volume\": 1}]}");
    const auto sound = ship->GetComponent<SoundComponent>();
    Step();
    EXPECT_FALSE(sound->getVoice("ShipEngine")) << "a ship of the tower plays no engine";
    for (int frame = 0; frame < 10; ++frame)
        Step();

    transporter->StartEngine(0.8f);
    const std::shared_ptr<Voice> voice = sound->getVoice("ShipEngine");
    ASSERT_TRUE(voice);
    EXPECT_TRUE(voice->looping);
    // 2 s up to 0.8: one step at the start, 127 in "Move".
    for (int frame = 1; frame < 128; ++frame) {
        Step();
        EXPECT_NEAR(voice->baseVolume, 0.8f * (frame + 1) / 128.0f, 1e-4f) << frame;
    }
    Step();
    EXPECT_FLOAT_EQ(voice->baseVolume, 0.8f);
    for (int frame = 0; frame < 300; ++frame)
        Step();
    EXPECT_FLOAT_EQ(voice->baseVolume, 0.8f) << "in view, it keeps its volume";

    // Out of view: nothing for 2 s, then down to 0 over the 2 s before it goes.
    ship->GetComponent<TransformComponent>()->transform.value.translation.x = 5000;
    for (int frame = 0; frame < 128; ++frame)
        Step();
    EXPECT_FLOAT_EQ(voice->baseVolume, 0.8f);
    for (int frame = 1; frame <= 64; ++frame)
        Step();
    EXPECT_NEAR(voice->baseVolume, 0.4f, 0.01f);
    for (int frame = 0; frame < 64; ++frame)
        Step();
    EXPECT_NEAR(voice->baseVolume, 0.0f, 0.01f);
    EXPECT_TRUE(ship->isAlive());
    Step();
    EXPECT_FALSE(ship->isAlive());
}

} // namespace

// The torture machine on the real Factory, graphics and sound systems, stepped by hand at 1/64 s
// with the random source seeded.
#include "game/level/TortureMachineComponent.h"

#include "game/GameTestSupport.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "objects/ObjectHierarchyComponent.h"
#include "platform/Random.h"
#include "sound/SoundComponent.h"
#include "sound/SoundSystem.h"
#include "sound/Voice.h"
#include "support/TestSounds.h"

#include <fstream>

namespace {

// These tests build a torture machine with an energy bar and a sound, or without them, and call
// its logic update directly, one fixed step at a time. The first logs each change of energy and
// each new burst of arcs by frame number, then checks those logs against the intervals the
// component drew. The second switches the automatic cycle off and drives bar, arcs and sound
// through the component's own calls. The last leaves out the bar and the sound and counts the
// warnings. The machine has to be made before the first step, since the steps go through pointers
// the fixture keeps.
constexpr float kDt = 1.0f / 64.0f;

class TortureMachineTest : public GameTest {
protected:
    // The arcs archetype carries nothing but a transform, enough to count bursts and check where
    // they are placed. HOME must be set, because a std::string cannot be built from a null
    // pointer.
    void SetUp() override {
        GameTest::SetUp();
        platform::SeedRandom(21);
        AddLayer("M_Layer", 0);
        AddArchetype("torture_machine_particles", "{\"TransformComponent\": " + TransformText({}) + "}");
        const std::string table = std::string(std::getenv("HOME")) + "/torture-sounds.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the table before the sound system is given its path.
        std::ofstream(table) << "{\"Sounds\": [[\"electroshock\", \"" << WriteTestWav("electroshock", 0.5)
                             << "\"]]}";
        Engine::RegisterSystem<SoundSystem>(table);
    }

    // Only the clone is added to the Factory; the prototype just carries the loaded components.
    // The odd translation, scale and orientation are there so that the first test can recognise
    // them on the arcs.
    void MakeMachine(const std::string& properties = "{}") {
        auto prototype = std::make_shared<Entity>();
        prototype->setSelf(prototype);
        prototype->Load(EntityFile(
            "torture_machine",
            "{\"TransformComponent\": {\"translation\": [100, 50], \"scale\": [64, 128], \"orientation\": "
            "30}, "
            "\"TortureMachineComponent\": {}, \"SoundComponent\": {\"sounds\": [{\"name\": \"electroshock\", "
            "\"volume\": 1}]}, \"ObjectHierarchyComponent\": {\"childs\": [{\"Entity\": {\"name\": "
            "\"energy_bar\"}, "
            "\"components\": {\"TransformComponent\": " +
                TransformText({}, {0.2f, 0.8f}) +
                ", \"LifeBarRenderableComponent\": {\"RenderableComponent\": {\"mesh\": \"Quad\", "
                "\"program\": "
                "\"Bar\", \"sprite_layer\": \"M_Layer\"}, \"vertical_percentage\": true}}}]}}"));
        machine = prototype->CloneEntity();
        machine->SetComponentsOwner();
        Factory::AddObject(machine);
        // The properties go in before initialisation, so the component starts with them already
        // set. The default "{}" changes nothing.
        machine->ReadEditable(JsonText("{\"class TortureMachineComponent\": " + properties + "}"));
        machine->RegisterAndInitialize();
        logic = machine->GetComponent<TortureMachineComponent>();
        bar =
            machine->GetComponent<ObjectHierarchyComponent>()->GetChildComponent<LifeBarRenderableComponent>(
                "energy_bar");
    }
    void Step() { logic->Update(LogicUpdateEvent(kDt, 0)); }
    // Counts the arcs objects in the Factory by name. The archetype itself is not counted: the
    // switched-off test expects 0.
    static std::size_t Bursts() { return Factory::FindObjects("torture_machine_particles").size(); }

    std::shared_ptr<Entity> machine;
    std::shared_ptr<TortureMachineComponent> logic;
    std::shared_ptr<LifeBarRenderableComponent> bar;
};

TEST_F(TortureMachineTest, ItDrainsStepByStepRefillsAndBurstsAtTheDrawnIntervals) {
    MakeMachine();
    Step();
    // At the start bar and energy both read 0.6. From the first suction on, the bar shows 1 minus
    // the energy, so 0.7 gives 0.3.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.6f);
    EXPECT_FLOAT_EQ(logic->energy, 0.6f);

    struct Suction {
        int frame;
        float energy;
        float bar;
        float interval; // the wait that follows it
    };
    std::vector<Suction> suctions;
    std::vector<std::pair<int, float>> bursts; // frame, the interval drawn there
    float energy = logic->energy;
    // 62 s is enough for five suctions even at the longest waits: 10 s, then four of at most 12 s,
    // makes 58 s. Counting starts at 2 because the step above was frame 1.
    for (int frame = 2; frame <= 64 * 62; ++frame) {
        const std::size_t before = Bursts();
        Step();
        if (Bursts() != before)
            bursts.emplace_back(frame, logic->suctionInterval.value);
        // An exact comparison is enough, since energy keeps its value between suctions.
        if (logic->energy != energy) {
            energy = logic->energy;
            suctions.push_back({frame, energy, bar->getPercentage(), logic->suction.duration});
        }
    }
    ASSERT_GE(suctions.size(), 5u);
    const float energies[] = {0.7f, 0.8f, 0.9f, 0.01f, 0.11f};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(suctions[i].energy, energies[i], 1e-5f);
        EXPECT_NEAR(suctions[i].bar, 1 - energies[i], 1e-5f);
    }
    EXPECT_EQ(suctions[0].frame, 640) << "10 s after entry";
    ASSERT_GE(bursts.size(), 4u);
    EXPECT_NEAR(bursts[0].first, 9.2f * 64, 1.0f) << "the first arcs come before the first suction";
    // The last burst is left out, as no later one exists to measure its interval against. Writing
    // i + 1 < size() also avoids an unsigned wrap on an empty list.
    for (std::size_t i = 0; i + 1 < bursts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(bursts[i].second, 8.0f);
        EXPECT_LE(bursts[i].second, 12.0f);
        EXPECT_NEAR(bursts[i + 1].first - bursts[i].first, bursts[i].second * 64, 1.0f);
    }
    // Each suction waits the interval drawn at the last burst before it restarted.
    for (std::size_t i = 0; i + 1 < suctions.size(); ++i) {
        SCOPED_TRACE(i);
        // The search keeps the latest burst up to and including the suction's own frame. The 10 s
        // stands only if no burst came before it.
        float drawn = 10.0f;
        for (const auto& [frame, interval] : bursts)
            if (frame <= suctions[i].frame)
                drawn = interval;
        EXPECT_FLOAT_EQ(suctions[i].interval, drawn);
        EXPECT_NEAR(suctions[i + 1].frame - suctions[i].frame, drawn * 64, 1.0f);
    }

    const auto arcs = Factory::FindObjects("torture_machine_particles").front();
    const Transform& placed = arcs->GetComponent<TransformComponent>()->transform.value;
    EXPECT_EQ(placed.translation, Vector2(100, 50));
    EXPECT_EQ(placed.scale, Vector2(64, 128));
    EXPECT_FLOAT_EQ(placed.orientation, 30);
}

// 25 s is well past the 10 s at which the automatic cycle would have made its first suction, so
// unchanged values show that it is off.
TEST_F(TortureMachineTest, SwitchedOffItWaitsForACallerThatDrivesBarSoundAndArcs) {
    MakeMachine("{\"True to not emit particles automatically\": true}");
    for (int frame = 0; frame < 64 * 25; ++frame)
        Step();
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.6f);
    EXPECT_FLOAT_EQ(logic->energy, 0.6f);
    EXPECT_EQ(Bursts(), 0u);

    logic->SetEnergyBar(0.05f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.95f);
    EXPECT_FLOAT_EQ(logic->energy, 0.6f) << "the bar only";
    logic->SpawnParticles();
    EXPECT_EQ(Bursts(), 1u);
    // There is no voice yet, so neither the bar call nor the arcs call starts the sound.
    EXPECT_FALSE(machine->GetComponent<SoundComponent>()->getVoice("electroshock"));
    logic->PlayElectroshock();
    const std::shared_ptr<Voice> voice = machine->GetComponent<SoundComponent>()->getVoice("electroshock");
    ASSERT_TRUE(voice);
    EXPECT_FALSE(voice->looping);
}

// 11 s takes in the suction at 10 s but not a second one, which is at least 8 s later, hence 0.7.
// The explicit sound call comes on top and must not add a warning.
TEST_F(TortureMachineTest, WithoutBarOrSoundItGoesOnWithOneWarning) {
    machine = MakeEntity("torture_machine", "{\"TransformComponent\": " + TransformText({}) +
                                                ", \"TortureMachineComponent\": {}}");
    logic = machine->GetComponent<TortureMachineComponent>();
    for (int frame = 0; frame < 64 * 11; ++frame)
        Step();
    logic->PlayElectroshock();
    EXPECT_NEAR(logic->energy, 0.7f, 1e-5f);
    std::size_t count = 0;
    for (std::size_t at = LogText().find("WARNING TortureMachineComponent"); at != std::string::npos;
         at = LogText().find("WARNING TortureMachineComponent", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << LogText();
}

} // namespace

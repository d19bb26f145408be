#pragma once
// The third level's scene: once the rock on the prison walkway is gone four doors open, the
// camera flies to the prison as the music fades, three electric waves drain the prisoner, the
// camera descends the shaft while seven pipes fill and empty in turn, the final machine charges,
// the four doors close one by one with a slam each, and the camera flies back as "BG3" comes in.
#include "foundation/CoolDown.h"
#include "game/cinematics/CinematicFrame.h"

#include <array>
#include <memory>
#include <string>

class DoorComponent;
class Entity;
class FluidPipeComponent;
class TortureMachineComponent;

class Level3Cinematic : public CinematicFrame {
public:
    static constexpr unsigned kPipes = 7;
    static constexpr unsigned kLegs = 6;
    static constexpr unsigned kDoors = 4;

    Level3Cinematic();
    Level3Cinematic(const Level3Cinematic& other) = default;
    ~Level3Cinematic() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // The times the scene runs on, set at its start from the properties and the velocity factor.
    float getScaledDescendTime(unsigned leg) const { return scaledDescendTimes.at(leg); }
    float getScaledPipeTime(unsigned pipe) const { return scaledPipeTimes.at(pipe); }
    unsigned getPipeIndex() const { return pipeIndex; }
    unsigned getDescentIndex() const { return descentIndex; }
    bool isCharged() const { return charged; }

    Property<Factory::CogPath> prison{"Prison", Factory::CogPath()};
    Property<float> particlesLead{"How much time before the bar change the particles play", 0.3f};
    Property<float> waveTime{"Time between electrowaves", 2.0f};
    CoolDown waveTimer;
    CoolDown shockTimer;
    unsigned waveCount = 0;
    Property<float> velocityFactor{"General velocity factor (smaller = faster)", 1.0f};
    Property<Factory::CogPath> descentPath{"Path to descend:", Factory::CogPath()};
    Property<float> flowTime{"Time for the pipes flow to go", 1.0f};
    CoolDown pipeTimer;
    std::array<Property<float>, kLegs> descendTimes{{
        {"Descend time 1", 5.0f},
        {"Descend time 2", 5.0f},
        {"Descend time 3", 5.0f},
        {"Descend time 4", 5.0f},
        {"Descend time 5", 5.0f},
        {"Descend time 6", 5.0f},
    }};
    std::array<Property<Factory::CogPath>, kPipes> pipes{{
        {"First energy pipe", Factory::CogPath()},
        {"Second energy pipe", Factory::CogPath()},
        {"Third energy pipe", Factory::CogPath()},
        {"Fourth energy pipe", Factory::CogPath()},
        {"Fifth energy pipe", Factory::CogPath()},
        {"Sixth energy pipe", Factory::CogPath()},
        {"Seventh energy pipe", Factory::CogPath()},
    }};
    std::array<Property<float>, kPipes> pipeTimes{{
        {"Time for first pipe", 2.0f},
        {"Time for second pipe", 2.0f},
        {"Time for third pipe", 2.0f},
        {"Time for fourth pipe", 2.0f},
        {"Time for fifth pipe", 2.0f},
        {"Time for sixth pipe", 2.0f},
        {"Time for seventh pipe", 2.0f},
    }};
    Property<Factory::CogPath> finalMachine{"Final machine", Factory::CogPath()};
    Property<float> chargeTime{"Time that passes before the charge", 2.0f};
    // Read and written with the others; the wait after the charge is the one before it.
    Property<float> afterChargeTime{"Time waiting after the charging is done", 2.0f};
    CoolDown chargeTimer;
    Property<Factory::CogPath> doorsLocation{"Doors location", Factory::CogPath()};
    std::array<Property<Factory::CogPath>, kDoors> doors{{
        {"Door 1", Factory::CogPath()},
        {"Door 2", Factory::CogPath()},
        {"Door 3", Factory::CogPath()},
        {"Door 4", Factory::CogPath()},
    }};
    Property<float> doorInterval{"Time between doors start closing", 0.3f};
    CoolDown slamTimer;
    float doorClosingTime = 1.0f;

private:
    // Visits the editor's properties in the order the editor reads and writes them; `Self` is
    // this class, const or not.
    template <class Self, class Visit> static void ForEachEditable(Self& self, Visit visit);

    void OnPlayedLoaded() override;
    void BoundingsInEnter();
    void BoundingsInUpdate();
    void CameraMove1Enter();
    void CameraMove1Update();
    void SuctionEnter();
    void SuctionUpdate();
    void DescendEnter();
    void DescendUpdate();
    void ChargeEnter();
    void ChargeUpdate();
    void DoorsEnter();
    void DoorsUpdate();
    void CameraMove2Enter();
    void CameraMove2Update();
    void BoundingsOutEnter();
    void BoundingsOutUpdate();
    void FinishedUpdate();

    std::shared_ptr<TortureMachineComponent> Prison();
    // Empty for a pipe or door the level lacks (it then counts as done, with one warning).
    std::shared_ptr<FluidPipeComponent> Pipe(unsigned index);
    std::shared_ptr<DoorComponent> Door(unsigned index);
    void SetMachineCharge(float value);
    // The pipes that have ended their transition stop their own cycle.
    void HoldPipes(unsigned count);
    // The held pipes whose transition has ended take up their own cycle again.
    void ReleasePipes();
    // Works the pipe's fill or empty step once its transition has ended; true when it was done.
    bool PipeStep(unsigned index);
    // A flight from the camera to the node of the path (the camera stays put without it).
    void FlyTo(const Factory::CogPath& path, unsigned node, float time, unsigned char easing,
               const std::string& what);

    std::array<float, kLegs> scaledDescendTimes{};
    std::array<float, kPipes> scaledPipeTimes{};
    std::array<std::shared_ptr<Entity>, kPipes> pipeObjects{};
    std::array<std::shared_ptr<Entity>, kDoors> doorObjects{};
    bool fillNext = true;
    unsigned pipeIndex = 0;
    unsigned descentIndex = 1;
    bool charged = false;
    unsigned nextDoor = 0;
    unsigned nextSlam = 0;
    bool slamming = false;
};

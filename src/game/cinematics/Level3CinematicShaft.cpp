// The middle of the third level's scene: the waves on the prison, the descent past the pipes, the
// machine's charge and the doors.
#include "game/ambient/FluidPipeComponent.h"
#include "game/cinematics/Level3Cinematic.h"
#include "game/level/DoorComponent.h"
#include "game/level/TortureMachineComponent.h"

namespace {

constexpr unsigned char kLinear = 0;
constexpr unsigned char kSmoothstep = 4;

// Clears stopped as well as setting the duration, so a timer parked by an earlier step runs again.
void Arm(CoolDown& timer, float duration) {
    timer.duration = duration;
    timer.stopped = false;
    timer.Reset();
}

} // namespace

// Called on each suction update, because a pipe still in transition is skipped and has to be
// caught on a later one. The caller passes kPipes - 1, which leaves the last pipe out.
void Level3Cinematic::HoldPipes(unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        if (const auto pipe = Pipe(i); pipe && pipe->HasFinishedTransition() && !pipe->IsFlowing())
            pipe->SetActive(false);
}

// fillNext alternates between the two halves of a pipe's turn, so callers read it before the call
// to know which half was worked. On false nothing has changed and pipeTimer is still due, so the
// next update tries again.
bool Level3Cinematic::PipeStep(unsigned index) {
    const auto pipe = Pipe(index);
    // A pipe the level lacks counts as done at once.
    if (pipe && !pipe->HasFinishedTransition())
        return false;
    if (fillNext) {
        if (pipe) {
            pipe->StartFluidDown();
            pipe->PlayFlowSound();
        }
        Arm(pipeTimer, flowTime.get());
        fillNext = false;
        return true;
    }
    if (pipe)
        pipe->StartFluidUp();
    fillNext = true;
    return true;
}

void Level3Cinematic::SuctionEnter() {
    Arm(waveTimer, waveTime.get());
    // The particles run ahead of the bar: with the defaults the first shock comes at 2.0 - 0.3 =
    // 1.7 s and the first wave at 2.0 s. Later shocks are armed with the full waveTime, which
    // keeps that lead.
    Arm(shockTimer, waveTime.get() - particlesLead.get());
}

void Level3Cinematic::SuctionUpdate() {
    const float dt = lastUpdateEvent.dt;
    shockTimer.Update(dt);
    if (shockTimer.isReady()) {
        if (const auto machine = Prison()) {
            machine->SpawnParticles();
            machine->PlayElectroshock();
        }
        // A shock precedes its wave, so waveCount is 2 at the third shock and no fourth is armed.
        if (waveCount >= 2)
            shockTimer.stopped = true;
        else
            Arm(shockTimer, waveTime.get());
    }
    waveTimer.Update(dt);
    if (waveTimer.isReady()) {
        // Gives 0.6, 0.8 and 1.0 for the three waves.
        if (const auto machine = Prison())
            machine->SetEnergyBar(0.6f + 0.2f * static_cast<float>(waveCount));
        // Needed after the third wave too: the descent keeps running this timer and drops the bar
        // one waveTime later.
        waveTimer.Reset();
        if (waveCount == 2)
            ChangeState("Descend");
        ++waveCount;
    }
    HoldPipes(kPipes - 1);
}

void Level3Cinematic::DescendEnter() {
    FlyTo(descentPath.get(), 0, scaledDescendTimes[0], kLinear, descentPath.label);
    Arm(pipeTimer, scaledPipeTimes[0]);
    pipeIndex = 0;
    descentIndex = 1;
}

// Camera legs and pipe turns run side by side and neither waits for the other. With scaled pipe
// times of 2 s and a flowTime of 1 s, the first pipe fills at 2 s and empties at 3 s, and the
// second fills at 5 s, provided each transition has ended by then.
void Level3Cinematic::DescendUpdate() {
    const float dt = lastUpdateEvent.dt;
    waveTimer.Update(dt);
    if (waveTimer.isReady())
        if (const auto machine = Prison())
            machine->SetEnergyBar(0.05f);
    pipeTimer.Update(dt);
    if (pipeTimer.isReady() && pipeIndex < kPipes - 1) {
        const bool emptying = !fillNext;
        if (PipeStep(pipeIndex) && emptying) {
            ++pipeIndex;
            if (pipeIndex < kPipes - 1)
                Arm(pipeTimer, scaledPipeTimes[pipeIndex]);
        }
    }
    StepFlight(dt);
    if (!cameraFlight.isFinished())
        return;
    if (descentIndex >= kLegs) {
        ChangeState("Charge");
        return;
    }
    FlyTo(descentPath.get(), descentIndex, scaledDescendTimes[descentIndex], kLinear, descentPath.label);
    ++descentIndex;
}

void Level3Cinematic::ChargeEnter() {
    Arm(chargeTimer, chargeTime.get());
    // The descent can end between a pipe's filling and its emptying, which would make the last
    // pipe begin with the wrong half.
    fillNext = true;
    Arm(pipeTimer, scaledPipeTimes[kPipes - 1]);
}

void Level3Cinematic::ChargeUpdate() {
    const float dt = lastUpdateEvent.dt;
    pipeTimer.Update(dt);
    if (pipeTimer.isReady()) {
        const bool emptying = !fillNext;
        if (PipeStep(kPipes - 1) && emptying)
            pipeTimer.stopped = true;
    }
    chargeTimer.Update(dt);
    if (!chargeTimer.isReady())
        return;
    // The timer runs out twice, first to set the charge and then to leave, so the state lasts two
    // chargeTime, 4 s by default.
    if (charged) {
        ChangeState("Doors open");
        return;
    }
    SetMachineCharge(0.1f);
    chargeTimer.Reset();
    charged = true;
}

void Level3Cinematic::DoorsEnter() {
    FlyTo(doorsLocation.get(), 0, cameraMoveTime.get(), kSmoothstep, doorsLocation.label);
    // Not reset: still due from the charge, so the first door closes as the camera arrives.
    chargeTimer.duration = doorInterval.get();
    slamTimer.duration = doorClosingTime;
}

void Level3Cinematic::DoorsUpdate() {
    const float dt = lastUpdateEvent.dt;
    StepFlight(dt);
    if (cameraFlight.isFinished()) {
        chargeTimer.Update(dt);
        if (chargeTimer.isReady()) {
            // With an interval of 0.3 and a closing time of 1.0, doors start at 0, 0.3, 0.6 and
            // 0.9 s and slam at 1.0, 1.3, 1.6 and 1.9 s. The extra wait begins at 1.2 s and ends
            // at 2.2 s, after the last slam.
            if (nextDoor == kDoors) {
                Arm(chargeTimer, doorClosingTime);
                nextDoor = kDoors + 1;
            } else if (nextDoor > kDoors) {
                ChangeState("Camera move 2");
            } else {
                if (const auto door = Door(nextDoor))
                    door->Close(doorClosingTime, true);
                chargeTimer.Reset();
                slamming = true;
                ++nextDoor;
            }
        }
    }
    if (!slamming)
        return;
    slamTimer.Update(dt);
    if (slamTimer.isReady() && nextSlam < kDoors) {
        if (const auto door = Door(nextSlam))
            door->PlaySlamSound();
        Arm(slamTimer, doorInterval.get());
        ++nextSlam;
    }
}

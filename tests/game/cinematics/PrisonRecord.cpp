/*
 * Drives the real game on the prison fixture and turns each drawn frame into one PrisonFrame
 * appended to `records`. The constructor hooks the script and the Record callback into the base
 * driver; Record then reads the scene's bars, pipes, doors and music into the new entry. The two
 * share `records` and `run`: the script uses them to tell which run a frame belongs to, and Begin
 * advances `run` when the frame number drops. Tests search the finished list afterwards.
 */
#include "PrisonRecord.h"
#include "SceneScript.h"

#include "game/ambient/FluidPipeComponent.h"
#include "game/level/DoorComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "graphics/AnimationComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include <algorithm>

namespace {

// A voice found by name may have been handed on to another sound, so it counts only while this
// component still owns it. A missing component or voice gives false.
bool Playing(const std::shared_ptr<SoundComponent>& sounds, const char* name) {
    const auto voice = sounds ? sounds->getVoice(name) : nullptr;
    return voice && sounds->Owns(*voice) && voice->IsPlaying();
}

// Where a bar is going: the end of its slide, or where it stands.
float BarTarget(const std::shared_ptr<Entity>& object, const char* child) {
    // Each link may be missing, and any gap ends in -1, the same value the record starts with.
    const auto hierarchy = object ? object->GetComponent<ObjectHierarchyComponent>() : nullptr;
    const auto bar = hierarchy ? hierarchy->GetChildComponent<LifeBarRenderableComponent>(child) : nullptr;
    if (!bar)
        return -1.0f;
    // A bar half way through its slide already reports the last key frame's end. The empty test
    // also guards back(), which needs at least one element.
    const auto& slide = bar->getInterpolator().frames;
    return slide.empty() ? bar->getPercentage() : slide.back().end;
}

} // namespace

PrisonDriver::PrisonDriver(int quitAt, std::function<void()> prepare) {
    settings = "tests\\game\\fixtures\\cinematic3\\Application.json";
    // Ten frames past the one where the script begins to call Quit: 410 for a quitAt of 400.
    mostFrames = quitAt + 10;
    framesPerSecond = 64;
    // This callback holds `this`, and the script below holds references to members, so a copied
    // driver would still act on the original. The driver must stay in place while it runs.
    drawn = [this](int frame) { Record(frame); };
    const auto trigger = [] {
        if (const auto rock = Factory::FindObject("breakable_rock"))
            rock->Destroy();
    };
    // `step` goes in by reference and may be set after construction; `prepare` is copied, so it
    // must be given to the constructor.
    script = SceneScript(records, run, {-1200.0f, kStandY}, kTriggerFrame, trigger, quitAt, prepare, step);
}

std::shared_ptr<Level3Cinematic> PrisonDriver::Scene() {
    return ComponentOf<Level3Cinematic>("Level3Cinematic");
}

void PrisonDriver::Record(int frame) {
    // The pieces as the scene names them, in the fixture or a shipped level.
    const auto scene = Scene();
    // Begin comes before the missing-scene return, so a restart is counted even in a frame without
    // a scene.
    PrisonFrame record = Begin(frame, scene.get());
    // The record is still stored, with its defaults, because the script compares its frame with
    // the last record's.
    if (!scene) {
        records.push_back(record);
        return;
    }
    record.prisonBar = BarTarget(scene->prison.get().getEntity(), "energy_bar");
    record.machineBar = BarTarget(scene->finalMachine.get().getEntity(), "final_machine_energy");
    // A burst counts as a shock only in the first frame it is seen. `arcs` remembers the earlier
    // ones weakly: an expired entry locks to null and matches no live burst.
    for (const auto& burst : Factory::FindObjects("torture_machine_particles")) {
        const bool seen = std::any_of(arcs.begin(), arcs.end(),
                                      [&](const std::weak_ptr<Entity>& old) { return old.lock() == burst; });
        if (!seen) {
            arcs.push_back(burst);
            record.shock = true;
        }
    }
    // A pipe without an object keeps PipeLook's defaults, so `active` reads true for it.
    for (unsigned i = 0; i < Level3Cinematic::kPipes; ++i) {
        const auto object = scene->pipes[i].get().getEntity();
        if (!object)
            continue;
        PipeLook& look = record.pipes[i];
        if (const auto animation = object->GetComponent<AnimationComponent>()) {
            look.animation = animation->currentAnimation;
            look.ended = animation->finished;
        }
        if (const auto pipe = object->GetComponent<FluidPipeComponent>())
            look.active = pipe->isActive();
        look.flowSound = Playing(object->GetComponent<SoundComponent>(), "pipe_flow");
    }
    for (unsigned i = 0; i < Level3Cinematic::kDoors; ++i) {
        const auto object = scene->doors[i].get().getEntity();
        const auto door = object ? object->GetComponent<DoorComponent>() : nullptr;
        if (!door)
            continue;
        DoorLook& look = record.doors[i];
        const auto state = door->getCurrentState();
        look.state = state ? state->getName() : "";
        look.closed = door->isClosed();
        look.closing = door->isClosing();
        look.openness = door->getOpenness();
        const auto sounds = object->GetComponent<SoundComponent>();
        look.openSound = Playing(sounds, "door_open");
        look.slamSound = Playing(sounds, "door_slam");
    }
    const auto sounds = ComponentOf<SoundComponent>("Editor_BGSound");
    record.secondPlaying = Playing(sounds, "BG2");
    record.thirdPlaying = Playing(sounds, "BG3");
    // Looping is read only from a voice still owned here; otherwise the flag would describe
    // somebody else's sound.
    const auto third = sounds ? sounds->getVoice("BG3") : nullptr;
    record.thirdLooping = third && sounds->Owns(*third) && third->looping;
    records.push_back(record);
}

// Searches run 0 only; frames recorded after a restart are ignored.
int PrisonDriver::FirstWhere(const std::function<bool(const PrisonFrame&)>& test, int from) const {
    return FirstFrameWhere(records, from, 0, test);
}

int PrisonDriver::Warnings() const {
    int count = 0;
    // Each search resumes one character after the last match, so no match is counted twice.
    for (std::size_t at = log.find("WARNING Level3Cinematic"); at != std::string::npos;
         at = log.find("WARNING Level3Cinematic", at + 1))
        ++count;
    return count;
}

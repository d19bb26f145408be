#include "PrisonRecord.h"
#include "RecordSearch.h"

#include "engine/Engine.h"
#include "game/ambient/FluidPipeComponent.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "game/level/DoorComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "game/ui/MouseComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "sound/BGSoundComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

#include <algorithm>

namespace {

template <class T> std::shared_ptr<T> ComponentOf(const std::string& name) {
    const auto object = Factory::FindObject(name);
    return object ? object->GetComponent<T>() : nullptr;
}

bool Playing(const std::shared_ptr<SoundComponent>& sounds, const char* name) {
    const auto voice = sounds ? sounds->getVoice(name) : nullptr;
    return voice && sounds->Owns(*voice) && voice->IsPlaying();
}

// Where a bar is going: the end of its slide, or where it stands.
float BarTarget(const std::string& object, const char* child) {
    const auto hierarchy = ComponentOf<ObjectHierarchyComponent>(object);
    const auto bar = hierarchy ? hierarchy->GetChildComponent<LifeBarRenderableComponent>(child) : nullptr;
    if (!bar)
        return -1.0f;
    const auto& slide = bar->getInterpolator().frames;
    return slide.empty() ? bar->getPercentage() : slide.back().end;
}

} // namespace

PrisonDriver::PrisonDriver(int quitAt, std::function<void()> prepare) {
    settings = "tests\\game\\fixtures\\cinematic3\\Application.json";
    mostFrames = quitAt + 10;
    drawn = [this](int frame) { Record(frame); };
    script = [this, quitAt, prepare](int frame) {
        // The record of a restart's first frame comes after its script.
        const int now = run + (!records.empty() && records.back().frame > frame);
        if (now == 0 && frame == 2) {
            PlayerDriver::Place({-1200.0f, kStandY});
            if (prepare)
                prepare();
        }
        if (now == 0 && frame == kTriggerFrame)
            if (const auto rock = Factory::FindObject("breakable_rock"))
                rock->Destroy();
        if (step)
            step(frame, now);
        if (frame >= quitAt)
            PlayerDriver::Quit();
    };
}

std::shared_ptr<Level3Cinematic> PrisonDriver::Scene() {
    return ComponentOf<Level3Cinematic>("Level3Cinematic");
}

void PrisonDriver::Record(int frame) {
    if (frame < lastFrame)
        ++run;
    lastFrame = frame;
    PrisonFrame record;
    record.run = run;
    record.frame = frame;
    if (const auto scene = Scene()) {
        const auto state = scene->getCurrentState();
        record.scene = state ? state->getName() : "";
    }
    if (const auto control = Control()) {
        const auto state = control->getCurrentState();
        record.player = state ? state->getName() : "";
    }
    const GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    if (const auto camera = graphics ? graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera") : nullptr) {
        record.camera = camera->getTransform().translation;
        record.following = camera->following;
    }
    record.prisonBar = BarTarget("torture_machine", "energy_bar");
    record.machineBar = BarTarget("final_machine_prop", "final_machine_energy");
    for (const auto& burst : Factory::FindObjects("torture_machine_particles")) {
        const bool seen = std::any_of(arcs.begin(), arcs.end(),
                                      [&](const std::weak_ptr<Entity>& old) { return old.lock() == burst; });
        if (!seen) {
            arcs.push_back(burst);
            record.shock = true;
        }
    }
    for (unsigned i = 0; i < Level3Cinematic::kPipes; ++i) {
        const auto object = Factory::FindObject("fluid_pipe_" + std::to_string(i + 1));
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
        const auto object = Factory::FindObject("door_" + std::to_string(i + 1));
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
    if (const auto cursor = ComponentOf<MouseComponent>("Mouse"))
        record.cursorLocked = cursor->locked;
    if (const auto insects = ComponentOf<ScreenInsectsSystemComponent>("ScreenInsectSystem"))
        record.insectsSpawning = insects->spawning_enabled;
    const auto background = ComponentOf<BGSoundComponent>("Editor_BGSound");
    const auto sounds = ComponentOf<SoundComponent>("Editor_BGSound");
    if (background && sounds) {
        record.track = background->getCurrentSoundName();
        if (const auto voice = sounds->getVoice(record.track); voice && sounds->Owns(*voice))
            record.music = voice->effectiveVolume;
        record.secondPlaying = Playing(sounds, "BG2");
        record.thirdPlaying = Playing(sounds, "BG3");
        const auto third = sounds->getVoice("BG3");
        record.thirdLooping = third && sounds->Owns(*third) && third->looping;
    }
    records.push_back(record);
}

const PrisonFrame& PrisonDriver::Rec(int frame, int wanted) const {
    return RecordAt(records, frame, wanted);
}

int PrisonDriver::FirstIn(const std::string& state, int from, int wanted) const {
    return FirstFrameWhere(records, from, wanted, [&](const PrisonFrame& record) { return record.scene == state; });
}

int PrisonDriver::FirstWhere(const std::function<bool(const PrisonFrame&)>& test, int from) const {
    return FirstFrameWhere(records, from, 0, test);
}

int PrisonDriver::Warnings() const {
    int count = 0;
    for (std::size_t at = log.find("WARNING Level3Cinematic"); at != std::string::npos;
         at = log.find("WARNING Level3Cinematic", at + 1))
        ++count;
    return count;
}

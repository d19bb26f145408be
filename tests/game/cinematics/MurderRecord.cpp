#include "MurderRecord.h"
#include "RecordSearch.h"
#include "SceneScript.h"

#include "engine/Engine.h"
#include "game/ambient/DandelionSystemComponent.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/player/ArrowSelectionMenu.h"
#include "game/player/ExtraPlayerComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/MouseComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "sound/BGSoundComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

namespace {

template <class T> std::shared_ptr<T> ComponentOf(const char* name) {
    const auto object = Factory::FindObject(name);
    return object ? object->GetComponent<T>() : nullptr;
}

} // namespace

MurderDriver::MurderDriver(int quitAt, std::function<void()> prepare) {
    settings = "tests\\game\\fixtures\\cinematic2\\Application.json";
    mostFrames = quitAt + 10;
    drawn = [this](int frame) { Record(frame); };
    const auto trigger = [] {
        if (const auto patroler = ComponentOf<PatrolerBehaviorComponent>("enemy_patroler"))
            patroler->ChangeState("Dead");
    };
    script = SceneScript(records, run, {-1200.0f, kStandY}, kKillFrame, trigger, quitAt, prepare, step);
}

std::shared_ptr<Level2Cinematic> MurderDriver::Scene() {
    return ComponentOf<Level2Cinematic>("Level2Cinematic");
}

void MurderDriver::Record(int frame) {
    if (frame < lastFrame)
        ++run;
    lastFrame = frame;
    MurderFrame record;
    record.run = run;
    record.frame = frame;
    const auto scene = Scene();
    if (scene) {
        const auto state = scene->getCurrentState();
        record.scene = state ? state->getName() : "";
        if (const auto archer = scene->getExtraArcher()) {
            record.archer = true;
            record.archerPosition = archer->GetComponent<TransformComponent>()->transform.value.translation;
            const auto bow = archer->GetComponent<ExtraPlayerComponent>();
            const auto state = bow ? bow->getCurrentState() : nullptr;
            record.archerState = state ? state->getName() : "";
        }
    }
    if (const auto shield = ComponentOf<ShieldBehaviorComponent>("enemy_shield")) {
        const auto state = shield->getCurrentState();
        record.shieldState = state ? state->getName() : "";
        record.chargeSpeed = shield->chargeSpeed;
    }
    if (const auto control = Control()) {
        const auto state = control->getCurrentState();
        record.player = state ? state->getName() : "";
    }
    const GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    if (const auto camera = graphics ? graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera") : nullptr)
        record.camera = camera->getTransform().translation;
    if (const auto ring = ComponentOf<ArrowSelectionMenu>("ArrowSelectionMenu"))
        record.ringActive = ring->isActive();
    if (const auto cursor = ComponentOf<MouseComponent>("Mouse"))
        record.cursorLocked = cursor->locked;
    if (const auto seeds = ComponentOf<DandelionSystemComponent>("DandelionSystem"))
        record.seedsActive = seeds->isActive();
    if (const auto insects = ComponentOf<ScreenInsectsSystemComponent>("ScreenInsectSystem"))
        record.insectsSpawning = insects->spawning_enabled;
    const auto background = ComponentOf<BGSoundComponent>("Editor_BGSound");
    const auto sounds = ComponentOf<SoundComponent>("Editor_BGSound");
    if (background && sounds) {
        record.track = background->getCurrentSoundName();
        if (const auto voice = sounds->getVoice(record.track); voice && sounds->Owns(*voice))
            record.music = voice->effectiveVolume;
        if (const auto first = sounds->getVoice("BG1"); first && sounds->Owns(*first))
            record.firstPlaying = first->IsPlaying();
    }
    record.arrows = static_cast<int>(Factory::FindObjects("arrow").size());
    records.push_back(record);
}

const MurderFrame& MurderDriver::Rec(int frame, int wanted) const {
    return RecordAt(records, frame, wanted);
}

int MurderDriver::FirstIn(const std::string& state, int from, int wanted) const {
    return FirstFrameWhere(records, from, wanted,
                           [&](const MurderFrame& record) { return record.scene == state; });
}

int MurderDriver::FirstArcher(const std::string& state, int from) const {
    return FirstFrameWhere(records, from, 0,
                           [&](const MurderFrame& record) { return record.archerState == state; });
}

int MurderDriver::FirstShield(const std::string& state, int from) const {
    return FirstFrameWhere(records, from, 0,
                           [&](const MurderFrame& record) { return record.shieldState == state; });
}

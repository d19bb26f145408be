/*
 * Drives the murder scene on its fixture level and keeps a MurderFrame for each drawn frame, which
 * tests search once the run is over. The constructor wires two callbacks: the script places the
 * hero, sets off the scene and calls the test's own step, while the drawn callback reads the live
 * objects into a record. The lookups at the end work on those stored records, not on the running
 * game.
 */
#include "MurderRecord.h"
#include "SceneScript.h"

#include "game/ambient/DandelionSystemComponent.h"
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/player/ArrowSelectionMenu.h"
#include "game/player/ExtraPlayerComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

MurderDriver::MurderDriver(int quitAt, std::function<void()> prepare) {
    settings = "tests\\game\\fixtures\\cinematic2\\Application.json";
    // Ten frames beyond the script's own quit, so this limit matters only if that quit doesn't end
    // the run.
    mostFrames = quitAt + 10;
    // Captures this, so the driver must stay in place while the game runs.
    drawn = [this](int frame) { Record(frame); };
    // The patroler's death is what starts the scene; changing its state directly spares the
    // fixture a fight.
    const auto trigger = [] {
        if (const auto patroler = ComponentOf<PatrolerBehaviorComponent>("enemy_patroler"))
            patroler->ChangeState("Dead");
    };
    script = SceneScript(records, run, {-1200.0f, kStandY}, kKillFrame, trigger, quitAt, prepare, step);
}

std::shared_ptr<Level2Cinematic> MurderDriver::Scene() {
    return ComponentOf<Level2Cinematic>("Level2Cinematic");
}

// Each object is looked up anew and may be absent; its fields then keep their defaults, so a test
// can tell a missing archer by the archer flag.
void MurderDriver::Record(int frame) {
    const auto scene = Scene();
    MurderFrame record = Begin(frame, scene.get());
    if (const auto archer = scene ? scene->getExtraArcher() : nullptr) {
        record.archer = true;
        record.archerPosition = archer->GetComponent<TransformComponent>()->transform.value.translation;
        const auto bow = archer->GetComponent<ExtraPlayerComponent>();
        const auto state = bow ? bow->getCurrentState() : nullptr;
        record.archerState = state ? state->getName() : "";
    }
    if (const auto shield = ComponentOf<ShieldBehaviorComponent>("enemy_shield")) {
        const auto state = shield->getCurrentState();
        record.shieldState = state ? state->getName() : "";
        record.chargeSpeed = shield->chargeSpeed;
    }
    if (const auto ring = ComponentOf<ArrowSelectionMenu>("ArrowSelectionMenu"))
        record.ringActive = ring->isActive();
    if (const auto seeds = ComponentOf<DandelionSystemComponent>("DandelionSystem"))
        record.seedsActive = seeds->isActive();
    const auto sounds = ComponentOf<SoundComponent>("Editor_BGSound");
    // The voice counts as playing only while the sound component still owns it.
    if (const auto first = sounds ? sounds->getVoice("BG1") : nullptr; first && sounds->Owns(*first))
        record.firstPlaying = first->IsPlaying();
    record.arrows = static_cast<int>(Factory::FindObjects("arrow").size());
    records.push_back(record);
}

// Frames recorded without an archer have no state filled in, so they don't match a state's name.
int MurderDriver::FirstArcher(const std::string& state, int from) const {
    return FirstFrameWhere(records, from, 0,
                           [&](const MurderFrame& record) { return record.archerState == state; });
}

int MurderDriver::FirstShield(const std::string& state, int from) const {
    return FirstFrameWhere(records, from, 0,
                           [&](const MurderFrame& record) { return record.shieldState == state; });
}

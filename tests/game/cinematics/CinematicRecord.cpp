#include "CinematicRecord.h"
#include "RecordSearch.h"

#include "engine/Engine.h"
#include "game/ambient/DandelionSystemComponent.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "game/level/ControlTowerComponent.h"
#include "game/level/TransporterComponent.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/MouseComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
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

CinematicDriver::CinematicDriver() {
    settings = "tests\\game\\fixtures\\cinematic\\Application.json";
    mostFrames = 1500;
    drawn = [this](int frame) {
        Record(frame);
        if (afterRecord)
            afterRecord(frame);
    };
}

std::shared_ptr<Level1Cinematic> CinematicDriver::Scene() {
    return ComponentOf<Level1Cinematic>("Level1Cinematic");
}

std::shared_ptr<SegementShowComponent> CinematicDriver::Show() {
    return ComponentOf<SegementShowComponent>("segment_show");
}

void CinematicDriver::Record(int frame) {
    if (frame < lastFrame)
        ++run;
    lastFrame = frame;
    CinematicFrameRecord record;
    record.run = run;
    record.frame = frame;
    if (const auto scene = Scene()) {
        const auto state = scene->getCurrentState();
        record.scene = state ? state->getName() : "";
        record.earthquake = scene->getEarthquakeVolume();
        record.towerAlive = scene->getControlTower() != nullptr;
        for (const auto& dust : scene->getParticleObjects())
            record.dust += dust.expired() ? 0 : 1;
    }
    if (const auto show = Show()) {
        const auto state = show->getCurrentState();
        record.show = state ? state->getName() : "";
        record.showing = show->isShowing();
        if (const auto sign = show->GetOwnerComponent<AnimationComponent>())
            record.signFrame = sign->getCurrFrame();
    }
    if (const auto control = Control()) {
        const auto state = control->getCurrentState();
        record.player = state ? state->getName() : "";
        record.facingRight = control->facingRight;
        record.playerPosition = Player()->GetComponent<TransformComponent>()->transform.value.translation;
    }
    const GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    if (const auto camera = graphics ? graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera") : nullptr) {
        record.camera = camera->getTransform().translation;
        record.zoom = camera->getTransform().scale.x;
        record.following = camera->following;
        if (const auto bars = camera->getBarsObject())
            record.bars = bars->GetComponent<TransformComponent>()->transform.value.scale.y;
    }
    if (const auto middle = graphics ? graphics->getCamera("MidBGCamera") : nullptr)
        record.middleTopLeft = middle->getTopLeftCorner();
    if (const auto layer = graphics ? graphics->getSpriteLayer("ForegroundLayer") : nullptr)
        record.foregroundVisible = layer->visible;
    if (const auto mana = ComponentOf<ManaComponent>("ManaBar"))
        record.manaShown = mana->shown;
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
        // A paused voice goes back to the pool and may play another sound.
        if (const auto voice = sounds->getVoice(record.track); voice && sounds->Owns(*voice)) {
            record.music = voice->effectiveVolume;
            record.musicPlaying = voice->IsPlaying();
        }
    }
    for (const char* name : {"Transport", "Transport2", "Transport3"})
        for (const auto& ship : Factory::FindObjects(name)) {
            const auto transporter = ship->GetComponent<TransporterComponent>();
            if (!transporter || !transporter->engineOn)
                continue;
            ShipRecord entry;
            entry.name = name;
            const Transform& placed = ship->GetComponent<TransformComponent>()->transform.value;
            entry.position = placed.translation;
            entry.scale = placed.scale;
            entry.speed = transporter->speed;
            entry.waveSize = transporter->waveSize;
            entry.engineVolume =
                transporter->engineVolume.frames.empty() ? -1.0f : transporter->engineVolume.frames[0].end;
            const auto hierarchy = ship->GetComponent<ObjectHierarchyComponent>();
            const auto tank =
                hierarchy ? hierarchy->GetChildComponent<RenderableComponent>("energy_tank") : nullptr;
            entry.tankVisible = tank && tank->visible.value;
            record.ships.push_back(entry);
        }
    records.push_back(record);
}

const CinematicFrameRecord& CinematicDriver::Rec(int frame, int wanted) const {
    return RecordAt(records, frame, wanted);
}

int CinematicDriver::FirstIn(const std::string& state, int from, int wanted) const {
    return FirstFrameWhere(records, from, wanted,
                           [&](const CinematicFrameRecord& record) { return record.scene == state; });
}

void WalkIntoTheRock(CinematicDriver& driver, int quitAt, std::function<void()> prepare) {
    constexpr std::uint64_t kKeyD = 'D';
    driver.script = [quitAt, prepare](int frame) {
        if (frame == 2) {
            PlayerDriver::Place({-1200.0f, CinematicDriver::kStandY});
            if (prepare)
                prepare();
        }
        if (frame == 62)
            PlayerDriver::Press(kKeyD);
        const auto scene = CinematicDriver::Scene();
        if (frame > 62 && (!scene || !scene->IsCurrentState("Waiting")))
            PlayerDriver::Release(kKeyD);
        if (frame >= quitAt)
            PlayerDriver::Quit();
    };
}

/*
 * Turns each drawn frame of a running cinematic into one record that tests can search after the
 * run. The constructor hooks the recording into the driver's drawn callback, and a test's own
 * afterRecord follows once the new record is in the list. Objects are looked up afresh in every
 * frame because they may come and go. When one isn't found its fields keep the record's defaults,
 * so a default can also mean that the object was absent. WalkIntoTheRock supplies the input that
 * sets the scene off.
 */
#include "CinematicRecord.h"

#include "engine/Engine.h"
#include "game/ambient/DandelionSystemComponent.h"
#include "game/level/ControlTowerComponent.h"
#include "game/level/TransporterComponent.h"
#include "game/player/ManaComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

CinematicDriver::CinematicDriver() {
    settings = "tests\\game\\fixtures\\cinematic\\Application.json";
    mostFrames = 1500;
    // The hook captures this driver's address, so a copied or moved driver would go on recording
    // into the old one.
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
    const auto scene = Scene();
    CinematicFrameRecord record = Begin(frame, scene.get());
    if (scene) {
        record.earthquake = scene->getEarthquakeVolume();
        record.towerAlive = scene->getControlTower() != nullptr;
        // The scene's dust is held weakly; only the particles that still exist are counted.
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
        record.facingRight = control->facingRight;
        record.playerPosition = Player()->GetComponent<TransformComponent>()->transform.value.translation;
    }
    const GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    // Each lookup from here on goes through a null pointer when the graphics system is missing, so
    // the block is skipped and the default stays.
    if (const auto camera = graphics ? graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera") : nullptr)
        record.zoom = camera->getTransform().scale.x;
    if (const auto middle = graphics ? graphics->getCamera("MidBGCamera") : nullptr)
        record.middleTopLeft = middle->getTopLeftCorner();
    if (const auto layer = graphics ? graphics->getSpriteLayer("ForegroundLayer") : nullptr)
        record.foregroundVisible = layer->visible;
    if (const auto mana = ComponentOf<ManaComponent>("ManaBar"))
        record.manaShown = mana->shown;
    if (const auto seeds = ComponentOf<DandelionSystemComponent>("DandelionSystem"))
        record.seedsActive = seeds->isActive();
    const auto sounds = ComponentOf<SoundComponent>("Editor_BGSound");
    // The track's name was filled in by Begin. A voice that the component doesn't own is passed
    // over, so musicPlaying then stays false.
    if (const auto voice = sounds ? sounds->getVoice(record.track) : nullptr; voice && sounds->Owns(*voice))
        record.musicPlaying = voice->IsPlaying();
    for (const char* name : {"Transport", "Transport2", "Transport3"})
        for (const auto& ship : Factory::FindObjects(name)) {
            const auto transporter = ship->GetComponent<TransporterComponent>();
            // Ships with their engine off are left out, so the list can be empty and a ship's
            // place in it may change from frame to frame; tell them apart by name.
            if (!transporter || !transporter->engineOn)
                continue;
            ShipRecord entry;
            entry.name = name;
            const Transform& placed = ship->GetComponent<TransformComponent>()->transform.value;
            entry.position = placed.translation;
            entry.scale = placed.scale;
            entry.speed = transporter->speed;
            entry.waveSize = transporter->waveSize;
            // -1 marks a ship without any volume frames, which keeps it distinct from one whose
            // volume is 0.
            entry.engineVolume =
                transporter->engineVolume.frames.empty() ? -1.0f : transporter->engineVolume.frames[0].end;
            const auto hierarchy = ship->GetComponent<ObjectHierarchyComponent>();
            const auto tank =
                hierarchy ? hierarchy->GetChildComponent<RenderableComponent>("energy_tank") : nullptr;
            // False for a hidden tank and equally for a ship that has no tank or no hierarchy.
            entry.tankVisible = tank && tank->visible.value;
            record.ships.push_back(entry);
        }
    records.push_back(record);
}

void WalkIntoTheRock(CinematicDriver& driver, int quitAt, std::function<void()> prepare) {
    constexpr std::uint64_t kKeyD = 'D';
    // Both arguments are captured by value because the script runs after this function has
    // returned.
    driver.script = [quitAt, prepare](int frame) {
        if (frame == 2) {
            PlayerDriver::Place({-1200.0f, CinematicDriver::kStandY});
            if (prepare)
                prepare();
        }
        if (frame == 62)
            PlayerDriver::Press(kKeyD);
        const auto scene = CinematicDriver::Scene();
        // A missing scene counts as begun, so the hero doesn't walk on for ever. The release is
        // repeated in every later frame, which means that a test can't use this script and hold
        // the key again itself.
        if (frame > 62 && (!scene || !scene->IsCurrentState("Waiting")))
            PlayerDriver::Release(kKeyD);
        if (frame >= quitAt)
            PlayerDriver::Quit();
    };
}

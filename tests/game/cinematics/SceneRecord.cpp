/*
 * Fills the part of a frame record that the scene drivers have in common, by looking up live
 * objects by name. Each lookup may fail, and its fields then keep the defaults set in SceneFrame.
 */
#include "SceneRecord.h"

#include "engine/Engine.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "game/cinematics/CinematicFrame.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/MouseComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "objects/TransformComponent.h"
#include "sound/BGSoundComponent.h"
#include "sound/SoundComponent.h"
#include "sound/Voice.h"

void RecordShared(SceneFrame& record, const CinematicFrame* scene) {
    // A scene without a current state gives an empty name, the same as no scene at all.
    if (scene) {
        const auto state = scene->getCurrentState();
        record.scene = state ? state->getName() : "";
    }
    if (const auto control = PlayerDriver::Control()) {
        const auto state = control->getCurrentState();
        record.player = state ? state->getName() : "";
    }
    const GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    // The graphics system is tested before it is asked for the camera, so a frame without either
    // leaves position, following and bars untouched.
    if (const auto camera = graphics ? graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera") : nullptr) {
        record.camera = camera->getTransform().translation;
        record.following = camera->following;
        if (const auto bars = camera->getBarsObject())
            record.bars = bars->GetComponent<TransformComponent>()->transform.value.scale.y;
    }
    if (const auto cursor = ComponentOf<MouseComponent>("Mouse"))
        record.cursorLocked = cursor->locked;
    if (const auto insects = ComponentOf<ScreenInsectsSystemComponent>("ScreenInsectSystem"))
        record.insectsSpawning = insects->spawning_enabled;
    const auto background = ComponentOf<BGSoundComponent>("Editor_BGSound");
    const auto sounds = ComponentOf<SoundComponent>("Editor_BGSound");
    // The track name comes from one component and its voice from the other, so both are needed.
    // `music` stays -1 when no owned voice is found, which keeps that case apart from a volume of
    // 0.
    if (background && sounds) {
        record.track = background->getCurrentSoundName();
        // A paused voice goes back to the pool and may play another sound.
        if (const auto voice = sounds->getVoice(record.track); voice && sounds->Owns(*voice))
            record.music = voice->effectiveVolume;
    }
}

// The creator tables: every creatable class under its exact class name, in start-up order.
#include "game/ambient/BugSystemComponent.h"
#include "game/ambient/EnergyCapsulesComponent.h"
#include "game/ambient/FlickerComponent.h"
#include "game/ambient/FloatingComponent.h"
#include "game/ambient/FluidPipeComponent.h"
#include "game/ambient/FloatingShipComponent.h"
#include "game/ambient/ForegroundRotatingGear.h"
#include "game/ambient/MiniPropReactionComponent.h"
#include "game/ambient/MovingCloudComponent.h"
#include "game/ambient/PropReactionSystemComponent.h"
#include "graphics/LightSpriteLayer.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "graphics/FadingComponent.h"
#include "graphics/GlowLightComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/ParticleEditableComponent.h"
#include "objects/Entity.h"
#include "objects/EventComponent.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "sound/BGSoundComponent.h"

namespace {

Factory::TypeRegistration& TileMapRegistration() {
    static Factory::TypeRegistration registration = nullptr;
    return registration;
}

} // namespace

void Factory::SetTileMapRegistration(TypeRegistration registration) {
    TileMapRegistration() = registration;
}

void Factory::RegisterCreators() {
    RegisterCreator<Entity>("Entity");
    RegisterCreator<TransformComponent>("TransformComponent");
    if (TileMapRegistration())
        TileMapRegistration()();
    RegisterCreator<EventComponent>("EventComponent");
    RegisterCreator<ObjectHierarchyComponent>("ObjectHierarchyComponent");
    RegisterGameCreators();
}

void Factory::RegisterGameCreators() {
    RegisterCreator<PrettyCameraBehaviorCMP>("PrettyCameraBehaviorCMP");
    RegisterCreator<BGSoundComponent>("BGSoundComponent");
    RegisterCreator<LightSpriteLayer>("LightSpriteLayer");
    RegisterCreator<GlowRenderableComponent>("GlowRenderableComponent");
    RegisterCreator<GlowLightComponent>("GlowLightComponent");
    RegisterCreator<FadingComponent>("FadingComponent");
    RegisterCreator<ParticleEditableComponent>("ParticleEditableComponent");
    RegisterCreator<PropReactionSystemComponent>("PropReactionSystemComponent");
    RegisterCreator<MiniPropReactionComponent>("MiniPropReactionComponent");
    RegisterCreator<FloatingComponent>("FloatingComponent");
    RegisterCreator<FloatingShipComponent>("FloatingShipComponent");
    RegisterCreator<MovingCloudComponent>("MovingCloudComponent");
    RegisterCreator<ForegroundRotatingGear>("ForegroundRotatingGear");
    RegisterCreator<FlickerComponent>("FlickerComponent");
    RegisterCreator<EnergyCapsulesComponent>("EnergyCapsulesComponent");
    RegisterCreator<BugSystemComponent>("BugSystemComponent");
    RegisterCreator<FluidPipeComponent>("FluidPipeComponent");
}

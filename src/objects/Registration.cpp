// The creator tables: every creatable class under its exact class name, in start-up order.
#include "graphics/AmbientParticlesComponent.h"
#include "graphics/SparkParticlesComponent.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/LevelDataStorageComponent.h"
#include "game/level/LevelStartComponent.h"
#include "game/level/NextLevelLoader.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "game/ui/ManaBarRenderableComponent.h"
#include "game/ui/LoadingScreenComponent.h"
#include "game/enemies/EnemyViewRenderableComponent.h"
#include "game/ui/MouseComponent.h"
#include "game/ui/ButtonComponent.h"
#include "game/ui/SoundBarLogicComponent.h"
#include "game/ui/QuellonIntroComponent.h"
#include "game/ui/ShowStoryComponent.h"
#include "game/ui/MenuComponent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "game/ui/PauseAnimGamePausedComp.h"
#include "game/ui/PauseGameComponent.h"
#include "game/ambient/BackgroundComponent.h"
#include "game/ambient/CameraParalaxComponent.h"
#include "game/enemies/BulletComponent.h"
#include "game/enemies/DestroyOutOfViewComponent.h"
#include "game/enemies/PathNodeComponent.h"
#include "game/enemies/PatrolerBehaviorComponent.h"
#include "game/enemies/DroneBehaviorComponent.h"
#include "game/enemies/WallEnemyComponent.h"
#include "game/enemies/WallEnemyDestroyerComponent.h"
#include "game/enemies/WallEnemySpawnerComponent.h"
#include "game/level/MapComponent.h"
#include "game/level/PathComponent.h"
#include "game/level/LevelInitializerComponent.h"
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
#include "game/ambient/DandelionComponent.h"
#include "game/ambient/DandelionSystemComponent.h"
#include "game/ambient/MenuMovingShipsComponent.h"
#include "game/ambient/ScreenInsectsSystemComponent.h"
#include "game/player/ArrowLogicComponent.h"
#include "game/player/ArrowSelectionMenu.h"
#include "game/player/DashArrowComponent.h"
#include "game/player/ExplosiveArrowComponent.h"
#include "game/player/ManaArrowComponent.h"
#include "game/player/ManaComponent.h"
#include "game/player/PossessionFeedbackComponent.h"
#include "game/player/StickyArrowComponent.h"
#include "game/level/MovingPlatformComponent.h"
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
#include "game/level/ControlTowerComponent.h"
#include "game/cinematics/Level1Cinematic.h"
#include "game/cinematics/Level2Cinematic.h"
#include "game/cinematics/Level3Cinematic.h"
#include "game/cinematics/SegementShowComponent.h"
#include "game/level/ColorSwitchComponent.h"
#include "game/level/ColorSwitchHintComponent.h"
#include "game/level/ColorSwitchManagerComponent.h"
#include "game/level/DestructibleComponent.h"
#include "game/level/ExplosionDestructibleComponent.h"
#include "game/level/FinalMachineComponent.h"
#include "game/level/TortureMachineComponent.h"
#include "game/level/TrainComponent.h"
#include "game/level/TransporterComponent.h"
#include "game/level/BullseyeComponent.h"
#include "game/level/CollectibleComponent.h"
#include "game/level/ItemUnlockerComponent.h"
#include "game/player/AbilityTreeComponent.h"
#include "game/player/ExtraPlayerComponent.h"
#include "game/level/ManaCollectableCMP.h"
#include "game/level/ManaDropperComponent.h"
#include "game/ui/ControlExplainComponent.h"
#include "game/ambient/CityManaDropperPropUpdater.h"
#include "game/enemies/ShieldBehaviorComponent.h"
#include "game/level/DoorComponent.h"
#include "game/level/SwitchComponent.h"

namespace {

// Holds the one hook that SetTileMapRegistration writes and RegisterCreators reads. It is returned
// by reference so that both work on the same variable, and it starts null, which means no hook. As
// a function-local static it is initialised on first use, so a call made while other static
// objects are still being constructed finds it ready.
Factory::TypeRegistration& TileMapRegistration() {
    static Factory::TypeRegistration registration = nullptr;
    return registration;
}

} // namespace

// Stores the hook without calling it, so it has to be set before RegisterCreators runs; set
// afterwards, it waits until RegisterCreators is called again. A second call replaces the earlier
// hook and a null argument removes it, because there is one slot and no list.
void Factory::SetTileMapRegistration(TypeRegistration registration) {
    TileMapRegistration() = registration;
}

// Fills the creator tables that ParseCollection consults through FindCreator, so it must have run
// before a collection is parsed. If FindCreator yields no creator for a member name,
// ParseCollection logs a warning for the elements under that name and builds nothing from them, so
// a class left out here shows up as missing objects and not as a stopped load.
void Factory::RegisterCreators() {
    // Lookup goes by name alone and says nothing about the kind of object wanted. ParseCollection
    // casts what the creator returns to its own T, so a registered name used in a collection of an
    // unrelated type ends in the same warning as a failed creation.
    RegisterCreator<Entity>("Entity");
    RegisterCreator<TransformComponent>("TransformComponent");
    // The hook's classes take their place between TransformComponent and EventComponent. With no
    // hook set this step is skipped and the remaining registrations go ahead unchanged.
    if (TileMapRegistration())
        TileMapRegistration()();
    RegisterCreator<EventComponent>("EventComponent");
    // A child entity may carry this component too, which is how trees deeper than one level arise:
    // the recursive walk in ForEachChild descends through a child only if it finds an
    // ObjectHierarchyComponent on it.
    RegisterCreator<ObjectHierarchyComponent>("ObjectHierarchyComponent");
    // Runs last, so the basic object classes and the hook's classes are already registered when
    // the game's own classes follow.
    RegisterGameCreators();
}

// Each entry pairs a class with the text that names it in the data. The compiler does not compare
// the two: a copied line in which only the class or only the text was changed still builds, and
// then the data name produces the wrong class. Change both together. Renaming a class is also a
// data change, because files written with the former name no longer match its entry.
void Factory::RegisterGameCreators() {
    // The names follow no common ending: this one ends in CMP, others in Component, Loader, Menu,
    // Gear or Comp. Take the name from the class itself and do not derive it from a pattern.
    RegisterCreator<PrettyCameraBehaviorCMP>("PrettyCameraBehaviorCMP");
    RegisterCreator<BGSoundComponent>("BGSoundComponent");
    RegisterCreator<LightSpriteLayer>("LightSpriteLayer");
    RegisterCreator<GlowRenderableComponent>("GlowRenderableComponent");
    RegisterCreator<GlowLightComponent>("GlowLightComponent");
    RegisterCreator<FadingComponent>("FadingComponent");
    RegisterCreator<ParticleEditableComponent>("ParticleEditableComponent");
    RegisterCreator<AmbientParticlesComponent>("AmbientParticlesComponent");
    RegisterCreator<SparkParticlesComponent>("SparkParticlesComponent");
    RegisterCreator<PlayerControlComponent>("PlayerControlComponent");
    RegisterCreator<LevelStartComponent>("LevelStartComponent");
    RegisterCreator<LevelDataStorageComponent>("LevelDataStorageComponent");
    RegisterCreator<NextLevelLoader>("NextLevelLoader");
    RegisterCreator<PauseGameComponent>("PauseGameComponent");
    RegisterCreator<MouseComponent>("MouseComponent");
    // A path and its nodes are separate entities in a parent and child tree, so their component
    // classes are created independently. Registering one does not cover the other, and both
    // entries are needed for a complete path.
    RegisterCreator<PathComponent>("PathComponent");
    RegisterCreator<PathNodeComponent>("PathNodeComponent");
    RegisterCreator<DestroyOutOfViewComponent>("DestroyOutOfViewComponent");
    RegisterCreator<BulletComponent>("BulletComponent");
    RegisterCreator<MapComponent>("MapComponent");
    // The single l in Paralax belongs to the key. Data that spells the word with a double l asks
    // for a name this table does not contain.
    RegisterCreator<CameraParalaxComponent>("CameraParalaxComponent");
    RegisterCreator<BackgroundComponent>("BackgroundComponent");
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
    RegisterCreator<LifeBarRenderableComponent>("LifeBarRenderableComponent");
    RegisterCreator<ScreenInsectsSystemComponent>("ScreenInsectsSystemComponent");
    RegisterCreator<DandelionComponent>("DandelionComponent");
    RegisterCreator<DandelionSystemComponent>("DandelionSystemComponent");
    RegisterCreator<MenuMovingShipsComponent>("MenuMovingShipsComponent");
    RegisterCreator<LevelInitializerComponent>("LevelInitializerComponent");
    // A class needs one entry however many objects use it, since ParseCollection fetches the
    // creator once per member name and calls Create for each element below it.
    RegisterCreator<ButtonComponent>("ButtonComponent");
    RegisterCreator<SoundBarLogicComponent>("SoundBarLogicComponent");
    RegisterCreator<CheckpointComponent>("CheckpointComponent");
    RegisterCreator<ArrowLogicComponent>("ArrowLogicComponent");
    RegisterCreator<ManaComponent>("ManaComponent");
    RegisterCreator<ArrowSelectionMenu>("ArrowSelectionMenu");
    RegisterCreator<MovingPlatformComponent>("MovingPlatformComponent");
    RegisterCreator<ControlTowerComponent>("ControlTowerComponent");
    RegisterCreator<TransporterComponent>("TransporterComponent");
    RegisterCreator<TrainComponent>("TrainComponent");
    RegisterCreator<TortureMachineComponent>("TortureMachineComponent");
    RegisterCreator<LoadingScreenComponent>("LoadingScreenComponent");
    RegisterCreator<EnemyViewRenderableComponent>("EnemyViewRenderableComponent");
    RegisterCreator<QuellonIntroComponent>("QuellonIntroComponent");
    RegisterCreator<ExplosiveArrowComponent>("ExplosiveArrowComponent");
    RegisterCreator<ManaArrowComponent>("ManaArrowComponent");
    RegisterCreator<DashArrowComponent>("DashArrowComponent");
    RegisterCreator<StickyArrowComponent>("StickyArrowComponent");
    RegisterCreator<PossessionFeedbackComponent>("PossessionFeedbackComponent");
    RegisterCreator<ManaBarRenderableComponent>("ManaBarRenderableComponent");
    RegisterCreator<DestructibleComponent>("DestructibleComponent");
    RegisterCreator<Level1Cinematic>("Level1Cinematic");
    RegisterCreator<Level2Cinematic>("Level2Cinematic");
    // Segement is the spelling of both the class and the key, so correcting it in one place alone
    // would separate existing data from this class.
    RegisterCreator<SegementShowComponent>("SegementShowComponent");
    RegisterCreator<ShowStoryComponent>("ShowStoryComponent");
    RegisterCreator<PatrolerBehaviorComponent>("PatrolerBehaviorComponent");
    RegisterCreator<MenuComponent>("MenuComponent");
    RegisterCreator<SlotSelectionComponent>("SlotSelectionComponent");
    RegisterCreator<ManaCollectableCMP>("ManaCollectableCMP");
    RegisterCreator<ManaDropperComponent>("ManaDropperComponent");
    RegisterCreator<ItemUnlockerComponent>("ItemUnlockerComponent");
    RegisterCreator<CollectibleComponent>("CollectibleComponent");
    RegisterCreator<BullseyeComponent>("BullseyeComponent");
    RegisterCreator<ControlExplainComponent>("ControlExplainComponent");
    RegisterCreator<CityManaDropperPropUpdater>("CityManaDropperPropUpdater");
    RegisterCreator<AbilityTreeComponent>("AbilityTreeComponent");
    RegisterCreator<ExtraPlayerComponent>("ExtraPlayerComponent");
    RegisterCreator<ShieldBehaviorComponent>("ShieldBehaviorComponent");
    RegisterCreator<DroneBehaviorComponent>("DroneBehaviorComponent");
    // This name is also the beginning of the next two, yet the three are separate keys with
    // separate classes. An entry stands for its whole name, not for a family of names sharing a
    // prefix.
    RegisterCreator<WallEnemyComponent>("WallEnemyComponent");
    RegisterCreator<WallEnemySpawnerComponent>("WallEnemySpawnerComponent");
    RegisterCreator<WallEnemyDestroyerComponent>("WallEnemyDestroyerComponent");
    // For example, the collection {"DoorComponent": [a, b], "SwitchComponent": c} leads to two
    // lookups and three objects: two doors loaded from a and b, and one switch loaded from c. A
    // single object and an array of one element give the same result.
    RegisterCreator<DoorComponent>("DoorComponent");
    RegisterCreator<SwitchComponent>("SwitchComponent");
    RegisterCreator<ExplosionDestructibleComponent>("ExplosionDestructibleComponent");
    RegisterCreator<FinalMachineComponent>("FinalMachineComponent");
    RegisterCreator<ColorSwitchHintComponent>("ColorSwitchHintComponent");
    RegisterCreator<ColorSwitchComponent>("ColorSwitchComponent");
    RegisterCreator<ColorSwitchManagerComponent>("ColorSwitchManagerComponent");
    RegisterCreator<PauseAnimGamePausedComp>("PauseAnimGamePausedComp");
    // Its distance from the other two cinematics has no effect on loading, because ParseCollection
    // follows the member names of the JSON value and not the order of this list. A new entry also
    // needs its class's header included above, since creating an object requires the complete
    // type.
    RegisterCreator<Level3Cinematic>("Level3Cinematic");
}

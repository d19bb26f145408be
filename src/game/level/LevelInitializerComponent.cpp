/*
 * Builds a level from loaded JSON in one pass and then discards the builder. Load only collects
 * records; Initialize works through them in a fixed order. Its later steps find the tile map and
 * the player by name, so if archetype_names supplies them they must be created first. A step that
 * misses its objects is passed over and the rest goes on. The application's state name picks the
 * special cases of some levels and the player's entry.
 */
#include "game/level/LevelInitializerComponent.h"

#include "app/Application.h"
#include "engine/Engine.h"
#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "game/ambient/CameraParalaxComponent.h"
#include "game/player/PlayerControlComponent.h"
#include "graphics/AmbientParticlesComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/TileMapComponent.h"
#include "platform/Random.h"

#include <cmath>
#include <exception>

namespace {

// A parallax share closer to zero than this counts as none, and the background keeps its own x.
constexpr float kNoParallax = 0.00001f;

// A number, or a range whose first two elements bound one draw; one element is that number.
void LoadOffset(const Json::Value& value, float& offset) {
    if (!value.isArray()) {
        Utils::LoadValue(value, offset);
        return;
    }
    if (value.size() == 0)
        return;
    float from = offset;
    Utils::LoadValue(value[0u], from);
    if (value.size() == 1) {
        offset = from;
        return;
    }
    float to = from;
    Utils::LoadValue(value[1u], to);
    // The draw over its maximum gives a share of the range: for [10, 30], a draw of half the
    // maximum yields 10 + 20 / 2 = 20. The cast keeps the arithmetic in float, so the share is not
    // cut to a whole number.
    offset = from + static_cast<float>(platform::Random()) * (to - from) / platform::kRandomMax;
}

bool IsState(const char* name) {
    return Application::getInstance().isCurrentState(name);
}

void Warn(const std::string& text) {
    GetLogStream() << "WARNING LevelInitializerComponent::Initialize: " << text << std::endl;
}

// Flags the layer the renderable is in now, so a change of layer has to come before this call.
void MarkForSort(const RenderableComponent& renderable) {
    if (const auto layer = renderable.getSpriteLayer())
        layer->needsSort = true;
}

} // namespace

void LevelInitializerComponent::BackgroundData::Load(const Json::Value& value) {
    Utils::LoadValue(value["texture"], texture);
    Utils::LoadValue(value["layer"], layer);
    Utils::LoadValue(value["size"], size);
    Utils::LoadValue(value["z"], z);
    LoadOffset(value["xoffset"], xoffset);
    LoadOffset(value["yoffset"], yoffset);
}

void LevelInitializerComponent::AmbientParticlesData::Load(const Json::Value& value) {
    Utils::LoadValue(value["z_order"], z_order);
    Utils::LoadValue(value["particle_num"], particle_num);
    Utils::LoadValue(value["move_percentage"], move_percentage);
    if (!Utils::IsMissing(value["scale_min_max"]))
        scale.Load(value["scale_min_max"]);
    if (!Utils::IsMissing(value["speed_min_max"]))
        speed.Load(value["speed_min_max"]);
    if (!Utils::IsMissing(value["color_min_max"]))
        color.Load(value["color_min_max"]);
    // LoadVector appends, so the old names are cleared to let the new list replace them; a missing
    // key keeps them.
    if (!Utils::IsMissing(value["textures"])) {
        textures.clear();
        Utils::LoadVector(value["textures"], textures);
    }
}

Json::Value LevelInitializerComponent::AmbientParticlesData::Save() const {
    Json::Value value(Json::objectValue);
    value["z_order"] = z_order;
    value["particle_num"] = particle_num;
    value["move_percentage"] = Utils::ToJson(move_percentage);
    value["scale_min_max"] = scale.Save();
    value["speed_min_max"] = speed.Save();
    value["color_min_max"] = color.Save();
    Json::Value names(Json::arrayValue);
    Utils::SaveVector(names, textures);
    value["textures"] = names;
    return value;
}

LevelInitializerComponent::LevelInitializerComponent() : Component("LevelInitializerComponent") {}

std::shared_ptr<IClonable> LevelInitializerComponent::Clone() const {
    return CloneOf(*this);
}

void LevelInitializerComponent::Load(const Json::Value& value) {
    Utils::LoadVector(value["archetype_names"], archetype_names);
    // A missing key gives a null value of size 0, so the loop does not run. Records are appended,
    // so a second Load adds to the first.
    const Json::Value& backgrounds = value["background_data"];
    for (Json::ArrayIndex i = 0; i < backgrounds.size(); ++i) {
        background_data.emplace_back();
        background_data.back().Load(backgrounds[i]);
    }
    const Json::Value& fields = value["ambient_particles"];
    for (Json::ArrayIndex i = 0; i < fields.size(); ++i) {
        ambient_particles.emplace_back();
        ambient_particles.back().Load(fields[i]);
    }
    if (!Utils::IsMissing(value["player_data"]))
        player_data = value["player_data"];
}

void LevelInitializerComponent::Initialize() {
    CreateStandingObjects();
    CreateBackgrounds();
    CreateAmbientParticles();
    LockPlayerItems();
    // The object goes last, because the steps before read this component's members.
    if (const auto owner = getOwner())
        owner->Destroy();
}

// Scales linearly with the map: in "Level2" a width of 16140 gives 0.53; elsewhere 12120 gives
// 0.38 and half that width 0.19.
float LevelInitializerComponent::ParallaxFactor(float mapWidth) {
    const double width = mapWidth;
    if (IsState("Level2"))
        return static_cast<float>(width * 0.53 / 16140.0);
    return static_cast<float>(width * 0.38 / 12120.0);
}

void LevelInitializerComponent::CreateStandingObjects() const {
    // An object already present under the name is kept rather than doubled.
    for (const std::string& name : archetype_names)
        if (!Factory::FindObject(name))
            Factory::CreateArchetype(name, true);
}

void LevelInitializerComponent::CreateBackgrounds() const {
    const std::shared_ptr<Entity> map = Factory::FindObject("TileMap");
    const auto tiles = map ? map->GetComponent<TileMapComponent>() : nullptr;
    // The map's width goes into both the factor and the position, so without a tile map no
    // background is made.
    if (!tiles)
        return;
    const float width = static_cast<float>(tiles->columns) * tiles->cellWidth;
    const float factor = ParallaxFactor(width);
    for (const BackgroundData& data : background_data)
        if (GraphicsSystem::getTexture(data.texture))
            CreateBackground(data, width, factor);
}

void LevelInitializerComponent::CreateBackground(const BackgroundData& data, float mapWidth,
                                                 float factor) const {
    const std::shared_ptr<Entity> background = Factory::CreateArchetype("forest_background", true);
    const auto renderable = background ? background->GetDerivedComponent<RenderableComponent>() : nullptr;
    const auto placement = background ? background->GetComponent<TransformComponent>() : nullptr;
    if (!renderable || !placement) {
        Warn("\"forest_background\" gave no renderable with a transform; the background \"" + data.texture +
             "\" is left out.");
        if (background)
            background->Destroy();
        return;
    }
    renderable->SetTexture(GraphicsSystem::getTexture(data.texture));
    renderable->SetSpriteLayer(data.layer);
    renderable->setZOrder(data.z);
    MarkForSort(*renderable);

    Transform& transform = placement->transform.get();
    transform.scale = data.size;
    // The width grows fourfold, and eightfold in "Level5" and "Level6". Without a camera the later
    // 0.25 takes the four back: a width of 1000 becomes 4000 and again 1000, or 8000 and then 2000
    // in those two levels.
    transform.scale.x *= 4.0f;
    const bool level5 = IsState("Level5");
    const bool level6 = IsState("Level6");
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    const auto lights = graphics ? graphics->getSpriteLayer("LightsLayer") : nullptr;
    if (level5 || level6)
        transform.scale.x *= 2.0f;
    if (lights)
        lights->visible = !level5;
    transform.translation.y += data.yoffset;

    const std::shared_ptr<Camera> camera = renderable->getCamera();
    if (!camera) {
        renderable->SetMesh("Quad");
        transform.scale.x *= 0.25f;
        return;
    }
    const std::shared_ptr<Entity> cameraOwner = camera->getOwner();
    const auto parallax = cameraOwner ? cameraOwner->GetComponent<CameraParalaxComponent>() : nullptr;
    if (!parallax)
        return;
    // Parallax is switched on even where x stays untouched, as in "Level5" and "Level6".
    parallax->SetActive(true);
    const float share = parallax->move_percentage.x;
    // The term in brackets lines up the left edges of background and map when both are centred on
    // 0; the first term shifts the background from there and vanishes at a share of 1. With a
    // factor of 0.38, a width of 4000, a share of 0.5 and a map of 12120, x is 760 + (2000 - 6060)
    // = -3300.
    if (std::fabs(share) >= kNoParallax && !level5 && !level6)
        transform.translation.x =
            factor * transform.scale.x * (1.0f - share) + (transform.scale.x * 0.5f - mapWidth * 0.5f);
}

void LevelInitializerComponent::CreateAmbientParticles() const {
    for (const AmbientParticlesData& data : ambient_particles) {
        const std::shared_ptr<Entity> field = Factory::CreateArchetype("AmbientParticles", true);
        const auto particles = field ? field->GetComponent<AmbientParticlesComponent>() : nullptr;
        if (!particles) {
            Warn("\"AmbientParticles\" gave no AmbientParticlesComponent; a particle field is left out.");
            if (field)
                field->Destroy();
            continue;
        }
        // The field takes square sizes and plain speeds.
        const Min_Max<Vector2> sizes(Vector2(data.scale.min, data.scale.min),
                                     Vector2(data.scale.max, data.scale.max));
        // Only the lengths of the speed vectors are passed on, so their direction is lost: (3, 4)
        // becomes 5.
        const Min_Max<float> speeds(data.speed.min.Length(), data.speed.max.Length());
        particles->GenerateParticles(data.particle_num, sizes, speeds, data.color, data.textures);
        MarkForSort(*particles);
        particles->setZOrder(data.z_order);
        particles->moveFactor = data.move_percentage;
    }
}

// Fills the same map in which ItemUnlockerComponent::Take later clears a lock. Take changes only
// names it finds there, so an item left out of the map gets no entry from it.
void LevelInitializerComponent::LockPlayerItems() const {
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    const auto control = player ? player->GetComponent<PlayerControlComponent>() : nullptr;
    if (!control)
        return;
    const std::string state = Application::getInstance().getCurrentStateName();
    // The outer value is checked first, because indexing a string or number by key is an error in
    // JsonCpp. A state without an entry reads as null and also ends here, leaving the locks as
    // they are.
    if (!player_data.isObject() || !player_data[state].isObject())
        return;
    // A malformed list is logged instead of stopping the level's start.
    try {
        Utils::LoadMap(player_data[state]["locked_items"], control->lockedItems);
    } catch (const std::exception& error) {
        LogExceptionLine(error, "LevelInitializerComponent::Initialize: ");
    }
    // The arrow menu selects "arrow" here once it exists.
}

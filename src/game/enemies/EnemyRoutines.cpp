/*
 * Offers free functions for work that enemies have in common, from finding level objects to
 * stepping against walls, glow textures, damage and animation starts. The functions that depend on
 * the level look its objects up by name on every call and keep no pointer between calls, so a
 * changed level is picked up by itself. When such an object or component is missing they fall back
 * to a plain result, such as an empty list, false or an unchanged position. The others work only
 * on the arguments they are given.
 */
#include "game/enemies/EnemyRoutines.h"

#include "app/Application.h"
#include "engine/Engine.h"
#include "game/level/LevelDataStorageComponent.h"
#include "graphics/AnimationComponent.h"
#include "graphics/GlowRenderableComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Texture.h"
#include "graphics/TextureCollection.h"
#include "objects/Component.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/CollisionSystem.h"
#include "physics/TileMapComponent.h"

#include <algorithm>
#include <cmath>

namespace {

// A motion smaller than this on an axis counts as standing still, and no rays are cast for that
// axis.
constexpr float kNoMotion = 1e-5f;

std::shared_ptr<TileMapComponent> FindTileMap(const char* name) {
    const std::shared_ptr<Entity> map = Factory::FindObject(name);
    return map ? map->GetComponent<TileMapComponent>() : nullptr;
}

} // namespace

std::vector<std::weak_ptr<Entity>>& GetDynamicCollideObjects() {
    const std::shared_ptr<Entity> storage = Factory::FindObject("LevelDataStorage");
    const auto component = storage ? storage->GetComponent<LevelDataStorageComponent>() : nullptr;
    if (!component) {
        // The function returns a reference, so the empty list has to outlive the call. It is
        // cleared each time so that entries a caller added to it do not show up in the next call.
        static std::vector<std::weak_ptr<Entity>> none;
        none.clear();
        return none;
    }
    std::vector<std::weak_ptr<Entity>>& list = component->dynamicCollideObjects;
    // The component's own list is pruned in place, so what a caller adds to it stays. Erasing
    // moves entries, so do not call this again inside a loop over the returned list.
    std::erase_if(list, [](const std::weak_ptr<Entity>& entry) { return entry.expired(); });
    return list;
}

bool IsPlayerInCity() {
    // The application is asked for only once it is known to exist.
    if (!Application::Exists())
        return false;
    const std::string state = Application::getInstance().getCurrentStateName();
    if (state == "Level5" || state == "Level6")
        return true;
    if (state != "Level4")
        return false;
    const std::shared_ptr<TileMapComponent> city = FindTileMap("CityTilemap");
    const std::shared_ptr<Entity> player = Factory::FindObject("red_davide");
    const auto collider = player ? player->GetComponent<CollisionComponent>() : nullptr;
    const CollisionSystem* collision = Engine::find<CollisionSystem>();
    // In "Level4" anything missing, be it map, player, collider or collision system, counts as
    // outside the city.
    return city && collider && collision && collision->TestTileMap(city, collider);
}

Vector2 MoveWithTileMapCollision(const Vector2& newPosition, const Vector2& oldPosition,
                                 const std::shared_ptr<Entity>& entity) {
    const auto transform = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return newPosition;
    // The result starts from where the entity stands now, not from newPosition: the two positions
    // only give the direction and the length of the rays.
    Vector2 result = transform->transform.get().translation;
    const std::shared_ptr<TileMapComponent> map = FindTileMap("TileMap");
    if (!map)
        return result;
    const Vector2 motion = newPosition - oldPosition;
    const Vector2 size = transform->transform.get().scale;
    // Corners: left top, left bottom, right bottom, right top.
    const auto corners = transform->getCorners();
    const float top = corners[0].y;
    const float bottom = corners[1].y;
    const float left = corners[0].x;
    const float right = corners[2].x;
    Vector2 hit;
    // Of the five rays per axis, the outer two (along the box's edges) would catch the cells the box
    // merely touches; only the middle three stop it. A later hit overrides an earlier one.
    if (std::fabs(motion.x) >= kNoMotion) {
        // The ray runs from the old centre to one full size beyond the new one. With an old x of
        // 100, a motion of 5 and a width of 20 it ends at 125; a hit at 112 puts the centre at
        // 102, so the right edge touches the cell.
        const float reach =
            motion.x > 0.0f ? oldPosition.x + motion.x + size.x : oldPosition.x + motion.x - size.x;
        for (int k = 1; k <= 3; ++k) {
            // The rays lie at a quarter, half and three quarters of the height: a box from 40 down
            // to 0 is probed at 30, 20 and 10.
            const float y = top + (bottom - top) * static_cast<float>(k) / 4.0f;
            if (map->RayCast(Vector2(oldPosition.x, y), Vector2(reach, y), &hit))
                result.x = motion.x > 0.0f ? hit.x - size.x * 0.5f : hit.x + size.x * 0.5f;
        }
    }
    if (std::fabs(motion.y) >= kNoMotion) {
        const float reach =
            motion.y > 0.0f ? oldPosition.y + motion.y + size.y : oldPosition.y + motion.y - size.y;
        // These rays spread over the box's present corners; a correction just made to result.x
        // does not shift them.
        for (int k = 1; k <= 3; ++k) {
            const float x = left + (right - left) * static_cast<float>(k) / 4.0f;
            if (map->RayCast(Vector2(x, oldPosition.y), Vector2(x, reach), &hit))
                result.y = motion.y > 0.0f ? hit.y - size.y * 0.5f : hit.y + size.y * 0.5f;
        }
    }
    return result;
}

void UpdateGlowTexture(TextureCollection& textures, const std::string& key, GlowRenderableComponent& glow,
                       const AnimationComponent& animation) {
    // The collection is asked first, so the name is built and looked up only while the key has no
    // texture. A failed lookup is not remembered and is tried again on the next call.
    std::shared_ptr<Texture> texture = textures.getTexture(key);
    if (!texture) {
        const std::shared_ptr<Texture> sheet = animation.getCurrentTexture();
        const std::string name = sheet ? sheet->GetName() : std::string();
        if (!name.empty()) {
            texture = GraphicsSystem::getTexture(name + "_glow");
            if (texture)
                textures.AddTexture(key, texture);
        }
    }
    if (texture)
        glow.SetGlowTexture(texture);
    // Without a texture only the flag changes; the glow keeps the texture it was last given.
    glow.render_glow = texture != nullptr;
}

void ForEachDescendant(ObjectHierarchyComponent& hierarchy,
                       const std::function<void(const std::shared_ptr<Entity>&)>& operation, bool recursive) {
    hierarchy.ForEachChild(operation, recursive);
}

// Exactly 0 counts as nothing left: 30 less 30 returns true, and 10 less 25 returns true with
// health at 0 instead of -15. Further hits on an enemy already at 0 return true again, so a caller
// that must react once has to remember the death itself.
bool DamageCountdown(int& health, int damage) {
    health -= damage;
    if (health > 0)
        return false;
    health = 0;
    return true;
}

// The search is case-sensitive and finds "arrow" anywhere in the name, while the exception needs
// the exact name: "dash_arrow2" would strike.
bool IsStrikingArrow(const Entity& other) {
    const std::string& name = other.getName();
    return name.find("arrow") != std::string::npos && name != "dash_arrow";
}

// The name is set first because getCurrentAnimation depends on it, and play is set after Restart
// so that the caller's choice has the last word.
void StartAnimation(AnimationComponent& animation, const std::string& name, bool play, bool loop) {
    animation.currentAnimation = name;
    animation.loop = loop;
    animation.Restart();
    animation.play = play;
    animation.ApplyAnimationTexture(animation.getCurrentAnimation());
}

void Deactivate(const std::shared_ptr<Component>& component) {
    if (component)
        component->SetActive(false);
}

#pragma once
// Routines the enemies share and the player and its arrows use too: the level's moving
// colliders, the city test and a step corrected against the tile map.
#include "foundation/Color.h"
#include "foundation/Vector2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AnimationComponent;
class Component;
class Entity;
class GlowRenderableComponent;
class ObjectHierarchyComponent;
class TextureCollection;

// The dynamic colliders of the object "LevelDataStorage", expired entries dropped. A level
// without that object has none: the list returned then is an empty one of its own.
std::vector<std::weak_ptr<Entity>>& GetDynamicCollideObjects();

// "Level5" and "Level6"; in "Level4" while "red_davide" touches a solid cell of "CityTilemap".
bool IsPlayerInCity();

// Where the entity ends when it moves its box from the old to the new position, each axis stopped
// flush at the first solid cell of "TileMap"; the entity itself is not moved. An axis that does
// not move, or one whose rays hit nothing, keeps the entity's current coordinate.
Vector2 MoveWithTileMapCollision(const Vector2& newPosition, const Vector2& oldPosition,
                                 const std::shared_ptr<Entity>& entity);

// Gives the glow the "_glow" texture of the animation's current sheet, found once by name and then
// kept in the collection under the key; without one the glow is switched off.
void UpdateGlowTexture(TextureCollection& textures, const std::string& key, GlowRenderableComponent& glow,
                       const AnimationComponent& animation);

// Each child in order, and with recursive its descendants before the next child.
void ForEachDescendant(ObjectHierarchyComponent& hierarchy,
                       const std::function<void(const std::shared_ptr<Entity>&)>& operation, bool recursive);

// Health less the damage; true, with the health set to 0, when nothing is left.
bool DamageCountdown(int& health, int damage);

// What strikes an enemy as an arrow: any name holding "arrow" but the dash arrow, which passes.
bool IsStrikingArrow(const Entity& other);

// Plays the named sheet from its first frame and puts its texture on the renderable.
void StartAnimation(AnimationComponent& animation, const std::string& name, bool play, bool loop);

// Switches the component off; nothing without one.
void Deactivate(const std::shared_ptr<Component>& component);

// The ends of the enemies' fades: a sprite's own colours, and gone. Inline, so that they are made
// before any object of a file that includes this one.
inline const Color kEnemyWhite(255, 255, 255, 255);
inline const Color kEnemyClear(0, 0, 0, 0);

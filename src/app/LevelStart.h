#pragma once
// What starts every game state after its scene: levels get collision and their standing objects
// (level initialiser, control tower, dandelions, screen insects, pause menu, FPS text); menus and
// other screens get neither.
#include <memory>
#include <string>

class Entity;

// atoi of the state name after its first five characters ("Level3" gives 3); 0 for a name that
// short or whose rest does not start with a number. A number beyond int saturates.
int LevelNumber(const std::string& stateName);
// Numbers 14 and below (and names without a number) are levels; 15 and above are screens.
bool IsLevelState(const std::string& stateName);

// Runs after every state's scene load, restarts included.
void LevelStartHook();

// The FPS text made by the last level start; empty before the first level.
std::weak_ptr<Entity>& FpsTextReference();
// Whether the FPS text is shown; kept from one level to the next.
bool& FpsTextVisible();

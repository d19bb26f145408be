#pragma once
// The white disc of an archer's death: it grows each update until it fills the view, then goes.
#include <memory>

class Entity;

// Grows the flash by 1.6 (whatever the frame's length) and destroys it once it is taller than
// 300; nothing for an empty flash.
void GrowDeathFlash(const std::shared_ptr<Entity>& flash);

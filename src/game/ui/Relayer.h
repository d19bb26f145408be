#pragma once
// Objects a screen makes after its scene has loaded: their resources are bound again and their
// renderable joins its layer anew, at the end of the list, so it draws over what was there.
#include <memory>

class Entity;

// Nothing for an empty entity; only the resources for one without renderable.
void ReloadAndRelayer(const std::shared_ptr<Entity>& entity);

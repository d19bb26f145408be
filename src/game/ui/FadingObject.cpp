/*
 * Looks the shared fade entity up by name on every call and keeps no pointer, creating it on a
 * miss; an empty entity gives an empty fade.
 */
#include "game/ui/FadingObject.h"

#include "graphics/FadingComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

std::shared_ptr<Entity> FindOrMakeFadingObject() {
    if (std::shared_ptr<Entity> fading = Factory::FindObject("FadingObject"))
        return fading;
    return Factory::CreateArchetype("FadingObject", true);
}

std::shared_ptr<FadingComponent> FadingOf(const std::shared_ptr<Entity>& fading) {
    return fading ? fading->GetComponent<FadingComponent>() : nullptr;
}

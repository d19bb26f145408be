#include "game/ui/Relayer.h"

#include "graphics/RenderableComponent.h"
#include "graphics/SpriteLayer.h"
#include "objects/Entity.h"

void ReloadAndRelayer(const std::shared_ptr<Entity>& entity) {
    if (!entity)
        return;
    entity->ReloadResources();
    const auto renderable = entity->GetComponent<RenderableComponent>();
    if (!renderable)
        return;
    const std::shared_ptr<SpriteLayer> layer = renderable->getSpriteLayer();
    renderable->SetSpriteLayer(std::shared_ptr<SpriteLayer>());
    renderable->SetSpriteLayer(layer);
}

#include "game/ui/PauseGameComponent.h"

#include "objects/Entity.h"
#include "objects/Factory.h"

PauseGameComponent::PauseGameComponent() : StateMachineComponent("PauseGameComponent") {}

std::shared_ptr<IClonable> PauseGameComponent::Clone() const {
    return CloneOf(*this);
}

bool PauseGameComponent::IsGamePaused() {
    const std::shared_ptr<Entity> menu = Factory::FindObject("Menu_pause");
    const auto pause = menu ? menu->GetComponent<PauseGameComponent>() : nullptr;
    return pause && pause->paused;
}

#include "game/ambient/PropReactionComponent.h"

#include "foundation/Log.h"
#include "game/ambient/PropReactionSystemComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

namespace {

// The program's one way to the system: no search among live objects.
std::weak_ptr<PropReactionSystemComponent>& SystemReference() {
    static std::weak_ptr<PropReactionSystemComponent> reference;
    return reference;
}

// A system whose object has been destroyed is on its way out; props must not join it.
bool IsLive(const std::shared_ptr<PropReactionSystemComponent>& system) {
    if (!system)
        return false;
    const std::shared_ptr<Entity> owner = system->getOwner();
    return owner && owner->isAlive();
}

} // namespace

std::shared_ptr<PropReactionSystemComponent> PropReactionComponent::FindPropSystem() {
    std::shared_ptr<PropReactionSystemComponent> system = SystemReference().lock();
    return IsLive(system) ? system : nullptr;
}

std::shared_ptr<PropReactionSystemComponent> PropReactionComponent::GetPropSystem() {
    if (std::shared_ptr<PropReactionSystemComponent> system = FindPropSystem())
        return system;
    const std::shared_ptr<Entity> object = Factory::CreateArchetype("PropReactionSystem", true);
    if (!object)
        return nullptr;
    std::shared_ptr<PropReactionSystemComponent> system = object->GetComponent<PropReactionSystemComponent>();
    if (!system) {
        // An object that cannot serve would only be made again by the next prop.
        object->Destroy();
        return nullptr;
    }
    SystemReference() = system;
    return system;
}

void PropReactionComponent::RegisterProp() {
    const std::shared_ptr<PropReactionSystemComponent> system = GetPropSystem();
    if (!system) {
        const std::shared_ptr<Entity> owner = getOwner();
        GetLogStream() << "WARNING PropReactionComponent::RegisterProp: no PropReactionSystemComponent, "
                       << getTypeName() << " of " << (owner ? owner->getName() : std::string("nobody"))
                       << " stays still." << std::endl;
        return;
    }
    system->AddProp(getSelfAs<PropReactionComponent>());
}

void PropReactionComponent::Terminate() {
    // Only the reference, never a lookup that makes a system: in a teardown the system object
    // may already be gone, and a new one would be made while objects are torn down.
    if (const std::shared_ptr<PropReactionSystemComponent> system = SystemReference().lock())
        system->RemoveProp(getSelfAs<PropReactionComponent>());
}

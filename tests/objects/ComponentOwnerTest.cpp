#include "objects/Component.h"

#include "ObjectTestSupport.h"
#include "objects/Entity.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace objtest;

namespace {

// The lookup answers what the owner's own GetComponent answers, and nothing before the component
// has an owner or once that owner is gone.
TEST(ComponentOwnerTest, GetOwnerComponentFollowsTheOwner) {
    auto probe = std::make_shared<Probe>();
    probe->setSelf(probe);
    EXPECT_EQ(probe->GetOwnerComponent<TransformComponent>(), nullptr);

    auto entity = std::make_shared<Entity>();
    entity->setSelf(entity);
    auto transform = std::make_shared<TransformComponent>();
    transform->setSelf(transform);
    entity->AddComponent(probe);
    entity->AddComponent(transform);
    EXPECT_EQ(probe->GetOwnerComponent<TransformComponent>(), transform);
    EXPECT_EQ(probe->GetOwnerComponent<Probe>(), probe);
    EXPECT_EQ(probe->GetOwnerComponent<ObjectHierarchyComponent>(), nullptr);

    entity.reset();
    EXPECT_EQ(probe->getOwner(), nullptr);
    EXPECT_EQ(probe->GetOwnerComponent<TransformComponent>(), nullptr);
}

} // namespace

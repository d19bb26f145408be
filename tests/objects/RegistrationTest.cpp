/*
 * Checks a table of class names against the Factory: each name must find a creator, the created
 * object must be of exactly the paired class, and components must report the same name. There is
 * no fixture, so each test calls RegisterCreators itself.
 */
#include "objects/EventComponent.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

#include "ObjectTestSupport.h"
#include "foundation/TypeInfo.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// A type_info cannot be copied, so the entry holds a reference; the object behind typeid lives
// until the program ends.
struct Registered {
    const char* name;
    const std::type_info& type;
};

// Every class registered so far by the start-up tables, under its exact class name.
const Registered kRegistered[] = {
    {"Entity", typeid(Entity)},
    {"TransformComponent", typeid(TransformComponent)},
    {"EventComponent", typeid(EventComponent)},
    {"ObjectHierarchyComponent", typeid(ObjectHierarchyComponent)},
};

TEST(RegistrationTest, EveryRegisteredNameCreatesAnObjectOfThatClass) {
    Factory::RegisterCreators();
    for (const Registered& entry : kRegistered) {
        std::shared_ptr<Creator> creator = Factory::FindCreator(entry.name);
        ASSERT_NE(creator, nullptr) << entry.name;
        std::shared_ptr<IPersistable> object = creator->Create();
        ASSERT_NE(object, nullptr) << entry.name;
        // Applied to a reference to a polymorphic object, typeid gives the class actually created,
        // not IPersistable.
        const IPersistable& created = *object;
        EXPECT_EQ(TypeInfo::get(typeid(created)).getName(), TypeInfo::get(entry.type).getName());
        EXPECT_EQ(TypeInfo::get(typeid(created)).getName(), std::string("class ") + entry.name);
    }
}

TEST(RegistrationTest, ComponentsNameThemselvesByTheirRegistrationName) {
    Factory::RegisterCreators();
    for (const Registered& entry : kRegistered) {
        // A null result skips the entry instead of failing, so the table may also list classes
        // that are not components.
        if (auto component = Factory::CreateObject<Component>(entry.name)) {
            EXPECT_EQ(component->getTypeName(), entry.name);
        }
    }
}

} // namespace

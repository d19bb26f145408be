/*
 * Checks the records that describe a type by name and by an id hashed from that name. A record can
 * be reached from a template argument or from a runtime type, and both must lead to the same
 * object, so addresses are compared as well as contents.
 */
#include "foundation/TypeInfo.h"

#include <gtest/gtest.h>

#include <sstream>

namespace probe {
class Base {
public:
    // The virtual destructor makes the class polymorphic. Without it, typeid on a Base reference
    // would name Base even when the object is a Derived.
    virtual ~Base() = default;
};
class Derived : public Base {};
} // namespace probe
class PlainProbe {};

TEST(TypeInfoTest, Fnv1aMatchesPublishedVectors) {
    struct Case {
        const char* text;
        std::uint32_t hash;
    };
    const Case cases[] = {{"", 0x811C9DC5u}, {"a", 0xE40C292Cu}, {"foobar", 0xBF9CF968u}};
    for (const Case& c : cases)
        EXPECT_EQ(Fnv1a(c.text), c.hash) << c.text;
}

TEST(TypeInfoTest, NamesReadAsTheyDoInSceneFiles) {
    // Class names carry the "class " prefix and any namespace, while a built-in type has its bare
    // name.
    EXPECT_STREQ(TypeInfo::get<PlainProbe>().name, "class PlainProbe");
    EXPECT_STREQ(TypeInfo::get<probe::Derived>().name, "class probe::Derived");
    EXPECT_STREQ(TypeInfo::get<int>().name, "int");
}

TEST(TypeInfoTest, IdIsTheHashOfTheNameAndTheRecordIsShared) {
    const TypeInfo& info = TypeInfo::get<PlainProbe>();
    EXPECT_EQ(info.id, Fnv1a(info.name));
    EXPECT_EQ(&info, &TypeInfo::get<PlainProbe>());
    EXPECT_EQ(TypeInfo::Hash(typeid(PlainProbe)), info.id);
    EXPECT_NE(TypeInfo::get<probe::Base>().id, TypeInfo::get<probe::Derived>().id);
}

TEST(TypeInfoTest, DynamicPathGivesTheRecordOfTheStaticPath) {
    probe::Derived derived;
    const probe::Base& base = derived;
    EXPECT_EQ(&TypeInfo::get(typeid(base)), &TypeInfo::get<probe::Derived>());
}

TEST(TypeInfoTest, PrintsExactlyTheName) {
    std::ostringstream out;
    out << TypeInfo::get<PlainProbe>();
    EXPECT_EQ(out.str(), "class PlainProbe");
}

/*
 * Checks that a labelled property moves its value through JSON in two ways. The editor way finds
 * or writes a member named by the label inside an object, while persistence loads and saves the
 * bare value and leaves the key to the caller. One struct holds a property of each tested type, so
 * both ways can be run over the same list and compared by what the editor way writes.
 */
#include "foundation/Property.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PropertyTest, EditorReadUsesTheLabel) {
    struct Case {
        const char* json;
        bool read;
        float value;
    } cases[] = {
        {R"({"Time to descend": 2.5})", true, 2.5f},  {R"({})", false, 1.0f},
        {R"({"time_to_descend": 2.5})", false, 1.0f}, // the owner's key is not the label
        {R"({"Time to descend": null})", true, 0.0f}, {"null", false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Property<float> p("Time to descend", 1.0f);
        // The result says whether the label was found, not whether the value changed. A present
        // null counts as read and gives 0, while an absent member or a null document returns false
        // and keeps 1.
        EXPECT_EQ(p.ReadEditable(ParseJson(c.json)), c.read);
        EXPECT_EQ(p.get(), c.value);
    }
}

TEST(PropertyTest, EditorWriteCreatesOrReplacesOnlyItsMember) {
    Property<float> p("Time to descend", 2.5f);
    // This starts as a JSON null, so the write also has to turn it into an object.
    Json::Value object;
    p.WriteEditable(object);
    EXPECT_EQ(object, ParseJson(R"({"Time to descend": 2.5})"));

    object = ParseJson(R"({"Time to descend": 9, "Other": "kept"})");
    p.WriteEditable(object);
    EXPECT_EQ(object, ParseJson(R"({"Time to descend": 2.5, "Other": "kept"})"));
}

TEST(PropertyTest, PersistenceUsesTheBareValue) {
    Property<int> count("Count", 4);
    count.Load(Json::Value::nullSingleton());
    EXPECT_EQ(count.get(), 4);
    count.Load(ParseJson("-3"));
    EXPECT_EQ(count.get(), -3);
    EXPECT_EQ(count.Save(), Json::Value(-3));
    EXPECT_EQ(count.Save().type(), Json::intValue);

    Property<std::string> name("Name", "old");
    // The object is const on purpose: a const lookup of a missing key gives jsoncpp's shared null
    // singleton, while a non-const lookup would insert the key. Both loads below see a null, yet
    // the missing one keeps "old" and the present one clears the text.
    const Json::Value object = ParseJson(R"({"name": null})");
    name.Load(object["missing"]);
    EXPECT_EQ(name.get(), "old");
    name.Load(object["name"]);
    EXPECT_EQ(name.get(), "");

    Property<Color> tint("Color", Color());
    tint.Load(ParseJson("null")); // a present null: a colour stays as it is
    EXPECT_EQ(tint.get(), Color());
    Property<Vector2> offset("Offset", Vector2(4, 4));
    offset.Load(ParseJson("null")); // ... while a vector reads (0, 0)
    EXPECT_EQ(offset.get(), Vector2(0, 0));
}

// One property of every instance, under labels that sort in this order.
struct AllKinds {
    Property<bool> b{"B", false};
    Property<Color> c{"C", Color()};
    Property<float> f{"F", 0.0f};
    Property<int> i{"I", 0};
    Property<std::string> s{"S", ""};
    Property<Transform> t{"T", Transform()};
    Property<unsigned> u{"U", 0u};
    Property<Vector2> v{"V", Vector2()};

    // Gives each property through both of its interfaces. The pointers lead into this object, so
    // they are valid only while it lives. The order is fixed, which lets values saved by position
    // from one instance be loaded by position into another.
    std::vector<std::pair<IEditable*, IPersistable*>> All() {
        return {{&b, &b}, {&c, &c}, {&f, &f}, {&i, &i}, {&s, &s}, {&t, &t}, {&u, &u}, {&v, &v}};
    }
    Json::Value WriteAll() {
        Json::Value editor;
        for (const auto& [editable, persistable] : All()) {
            editable->WriteEditable(editor);
        }
        return editor;
    }
};

TEST(PropertyTest, EveryInstanceRoundTripsThroughBothKeySchemes) {
    AllKinds original;
    original.b.get() = true;
    original.c.get() = Color(1, 2, 3, 4);
    original.f.get() = 1.25f;
    original.i.get() = -7;
    original.s.get() = "text";
    original.t.get() = Transform({1, 2}, {3, 4}, 45);
    original.u.get() = 7u;
    original.v.get() = Vector2(5, 6);

    const Json::Value editor = original.WriteAll();
    EXPECT_EQ(Compact(editor),
              R"({"B":true,"C":{"a":4,"b":3,"g":2,"r":1},"F":1.25,"I":-7,"S":"text",)"
              R"("T":{"orientation":45.0,"scale":[3.0,4.0],"translation":[1.0,2.0]},"U":7,"V":[5.0,6.0]})");
    // The compact text cannot show the number kinds, so they are checked apart: 7u has to stay
    // unsigned and -7 signed.
    EXPECT_EQ(editor["U"].type(), Json::uintValue);
    EXPECT_EQ(editor["I"].type(), Json::intValue);
    EXPECT_EQ(editor["F"].type(), Json::realValue);

    AllKinds editorRead;
    for (const auto& [editable, persistable] : editorRead.All()) {
        EXPECT_TRUE(editable->ReadEditable(editor));
    }
    // Comparing the rewritten JSON covers all the properties at once, without a comparison for
    // each type.
    EXPECT_EQ(editorRead.WriteAll(), editor);

    Json::Value persisted;
    for (const auto& [editable, persistable] : original.All()) {
        persisted.append(persistable->Save());
    }
    AllKinds loaded;
    Json::ArrayIndex index = 0;
    for (const auto& [editable, persistable] : loaded.All()) {
        // Persisted values carry no label, so position alone pairs them: element 0 goes to b and
        // element 7 to v.
        persistable->Load(persisted[index++]);
    }
    EXPECT_EQ(loaded.WriteAll(), editor);
}

TEST(PropertyTest, TransformEditorReadChangesOnlyTheGivenParts) {
    const Transform start({10, 20}, {2, 3}, 15);
    struct Case {
        const char* json;
        Transform expected;
    } cases[] = {
        {R"({"Transform": {"orientation": 90}})", Transform({10, 20}, {2, 3}, 90)},
        {R"({"Transform": {"translation": [1, 2]}})", Transform({1, 2}, {2, 3}, 15)},
        {R"({"Transform": {"scale": [4]}})", Transform({10, 20}, {4, 4}, 15)},
        {R"({"Transform": {}})", start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The parsed object is kept in a const local because the reference taken below points into
        // it, and because a const lookup adds no member.
        const Json::Value object = ParseJson(c.json);
        Property<Transform> editorRead("Transform", start);
        EXPECT_TRUE(editorRead.ReadEditable(object));
        EXPECT_EQ(editorRead.get().translation, c.expected.translation);
        EXPECT_EQ(editorRead.get().scale, c.expected.scale);
        EXPECT_EQ(editorRead.get().orientation, c.expected.orientation);

        // The persistence load of the same member resets what it lacks.
        Property<Transform> fullLoad("Transform", start);
        const Json::Value& given = object["Transform"];
        fullLoad.Load(given);
        // For {"orientation": 90} the editor read keeps translation (10, 20) and scale (2, 3),
        // while the full load leaves both at (0, 0) and sets only the orientation to 90.
        EXPECT_EQ(fullLoad.get().translation,
                  given.isMember("translation") ? c.expected.translation : Vector2());
        EXPECT_EQ(fullLoad.get().scale, given.isMember("scale") ? c.expected.scale : Vector2());
        EXPECT_EQ(fullLoad.get().orientation, given.isMember("orientation") ? c.expected.orientation : 0.0f);
    }

    Property<Transform> absent("Transform", start);
    // The only key here differs from the label "Transform", so nothing is read and the start value
    // stays.
    EXPECT_FALSE(absent.ReadEditable(ParseJson(R"({"class TransformComponent": {}})")));
    EXPECT_EQ(absent.get().scale, start.scale);
}

TEST(PropertyTest, CopySharesTheLabel) {
    const char* label = "Initial Health";
    Property<unsigned> original(label, 3);
    Property<unsigned> copy = original;
    // Changing the copy to 5 must leave the original at 3: the value belongs to each property.
    copy.get() = 5;
    EXPECT_EQ(copy.label, label);
    EXPECT_EQ(original.get(), 3u);
}

} // namespace

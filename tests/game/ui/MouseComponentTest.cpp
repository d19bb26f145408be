// The game's cursor as others show and hide it, and the control type's say in it.
#include "game/ui/MouseComponent.h"
#include "app/ControlType.h"
#include "game/ui/PauseGameComponent.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include <gtest/gtest.h>

namespace {

// Hands the component its own shared pointer before the entity takes it, and returns it so that a
// test can set its fields directly instead of loading them.
template <class T> std::shared_ptr<T> Add(const std::shared_ptr<Entity>& entity) {
    auto component = std::make_shared<T>();
    component->setSelf(component);
    entity->AddComponent(component);
    return component;
}

// Registers the entity under its name with the Factory, so whoever makes one must destroy it as
// well; TearDown does that for mouse and menu.
std::shared_ptr<Entity> Live(const std::string& name) {
    auto entity = std::make_shared<Entity>();
    entity->setSelf(entity);
    entity->setName(name);
    Factory::AddObject(entity);
    return entity;
}

class MouseComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        mouse = Live("Mouse");
        cursor = Add<MouseComponent>(mouse);
        renderable = Add<RenderableComponent>(mouse);
    }
    void TearDown() override {
        // menu stays null in a test without a pause menu, hence the check. Destroy comes first,
        // ReleaseDestroyed then clears what was marked.
        for (const auto& entity : {mouse, menu})
            if (entity)
                entity->Destroy();
        Factory::ReleaseDestroyed();
        // The control type is global and would carry over into the next test.
        ControlType = kControlUnknown;
    }

    std::shared_ptr<Entity> mouse;
    std::shared_ptr<Entity> menu;
    std::shared_ptr<MouseComponent> cursor;
    std::shared_ptr<RenderableComponent> renderable;
};

TEST_F(MouseComponentTest, ALockOrAStillMouseKeepsTheCursorHiddenUnlessForced) {
    struct Case {
        bool locked;
        bool stillTooLong;
        bool visible;
        bool value;
        bool force;
        bool shown;
    };
    // Read a row as lock, stillness, cursor before, request, force, cursor after. Row three asks a
    // locked, shown cursor to hide and it stays shown; row four forces the same request and it
    // hides. Stillness blocks only showing: row five stays hidden, row six still hides.
    const Case cases[] = {
        {false, false, true, false, false, false}, {false, false, false, true, false, true},
        {true, false, true, false, false, true},   {true, false, true, false, true, false},
        {false, true, false, true, false, false},  {false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        cursor->locked = c.locked;
        // Set by hand, this stands for a countdown that has run out, so no time has to pass.
        cursor->hideCountdown.ready = c.stillTooLong;
        cursor->visible = c.visible;
        // Both flags start equal, so the checks below catch a request that changes just one of
        // them.
        renderable->setVisible(c.visible);
        cursor->SetVisible(c.value, c.force);
        EXPECT_EQ(cursor->visible, c.shown);
        EXPECT_EQ(renderable->visible.get(), c.shown);
    }
}

TEST_F(MouseComponentTest, ThePadHidesTheCursorAndAPauseForcesItThroughALock) {
    ControlType = kControlKeyboardMouse;
    SetControlType(kControlController);
    EXPECT_FALSE(renderable->visible.get());
    SetControlType(0);
    EXPECT_TRUE(renderable->visible.get());

    cursor->locked = true;
    SetControlType(kControlController);
    EXPECT_TRUE(renderable->visible.get()) << "locked and no pause";

    menu = Live("Menu_pause");
    Add<PauseGameComponent>(menu)->paused = true;
    // The type is already the controller from the locked case. Going through the keyboard first
    // makes the next call a real change again.
    SetControlType(kControlKeyboardMouse);
    SetControlType(kControlController);
    EXPECT_FALSE(renderable->visible.get()) << "the pause forces it";
    // Forcing passes the lock without ending it.
    EXPECT_TRUE(cursor->locked);
}

TEST(MouseLoadTest, OnlyTheHideTimeIsRead) {
    MouseComponent cursor;
    Json::Value value;
    // An "active" entry of false must leave the component active.
    value["Component"]["active"] = false;
    cursor.Load(value);
    EXPECT_TRUE(cursor.active);
    EXPECT_EQ(cursor.hideCountdown.duration, 0.0f);
    value["mouse_show_cd"] = 2.0;
    cursor.Load(value);
    EXPECT_EQ(cursor.hideCountdown.duration, 2.0f);
}

} // namespace

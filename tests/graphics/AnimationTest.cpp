/*
 * Tests sheet animations from the loaded record to the drawn sprite. An animation resource holds
 * the grid, frame times and sheet; a component maps short slot names to such resources, steps
 * through the current one and hands its sheet to the renderable. Time passes when a renderable or
 * the whole graphics system is updated, so the tests choose the steps and then compare frame,
 * timer, flags and callback counts. Resources must be added before the sprite that names them is
 * made.
 */
#include "AnimationTestSupport.h"

#include "foundation/events/LogicUpdateEvent.h"
#include "platform/Random.h"

#include <set>
#include <vector>

namespace {

TEST_F(AnimationTest, FrameTimesAndFrameSizeComeFromTheRecordAndTheSheet) {
    AddTexture("sheet", {255, 255, 255, 255}, 16);
    struct Case {
        const char* times;
        unsigned frames;
        std::vector<float> expected;
    };
    // A single time is repeated for all frames. Two or more are taken by position: missing ones
    // become 0, as in the third frame of the second case, and surplus ones are dropped. No times
    // at all gives zeros.
    const Case cases[] = {
        {"[0.1]", 8, std::vector<float>(8, 0.1f)},
        {"[0.1, 0.2]", 3, {0.1f, 0.2f, 0.0f}},
        {"[0.1, 0.2, 0.3, 0.4]", 2, {0.1f, 0.2f}},
        {"", 2, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        // Looks at the returned resource itself, so it does not matter that the cases share one
        // name.
        EXPECT_EQ(AddAnimation("a", 1, 1, c.frames, c.times)->getFrameTimes(), c.expected);
    }

    // The 16 pixel sheet split into 4 columns and 2 rows gives frames of 4 x 8.
    const std::shared_ptr<Animation> grid = AddAnimation("grid", 2, 4, 8, "[0.1]", "sheet");
    EXPECT_EQ(grid->getTexture(), GraphicsSystem::getTexture("sheet"));
    EXPECT_FLOAT_EQ(grid->getFrameSize().x, 4.0f);
    EXPECT_FLOAT_EQ(grid->getFrameSize().y, 8.0f);
    // A sheet that cannot be found leaves the frame size at zero.
    const Vector2 none = AddAnimation("lost", 2, 4, 8, "[0.1]", "no_such_sheet")->getFrameSize();
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    const Vector2 noRows = AddAnimation("flat", 0, 4, 0, "")->getFrameSize();
    EXPECT_EQ(noRows.y, 0.0f) << "no division by an empty grid";

    const Json::Value saved = grid->Save();
    EXPECT_EQ(saved["time_array"].size(), 8u) << "never collapsed to one time";
    EXPECT_EQ(saved["texturemap"].asString(), "sheet");
    // The key is left out when no texture was bound, even though the record had named one.
    EXPECT_FALSE(AddAnimation("unbound", 1, 1, 1, "[1]", "no_such_sheet")->Save().isMember("texturemap"));
}

TEST_F(AnimationTest, TheTextureTableLoadsItsAnimationsAfterItsTextures) {
    WriteSolidPng(Folder() + "sheet.png", 16, 8, {255, 255, 255, 255});
    const std::string table =
        WriteFile("textures.json", "{\"Textures\": {\"Texture\": [[\"T_sheet\", \"" + Folder() +
                                       "sheet.png\"]]}, \"Animations\": {\"Animation\": [{\"name\": "
                                       "\"T_anim\", \"rows\": 1, \"cols\": 2, \"frames\": 2, \"time_array\": "
                                       "[0.2], \"texturemap\": \"T_sheet\"}]}}");
    EXPECT_EQ(graphics->LoadAllTextues(table, false), 1);
    const std::shared_ptr<Animation> animation = GraphicsSystem::getAnimation("T_anim");
    ASSERT_TRUE(animation);
    // 16 pixels over 2 columns. A width other than zero also proves the order of loading, because
    // an animation loaded before its sheet would have found no texture to measure.
    EXPECT_FLOAT_EQ(animation->getFrameSize().x, 8.0f);
    // The total of 1 relies on the fixture having freed the animations of earlier tests.
    EXPECT_NE(LogText().find("Animations loaded: 1\nTotal Animations in memory: 1\n"), std::string::npos);
}

// One animated sprite per case, stepped through its renderable as the layer steps it.
TEST_F(AnimationTest, SteppingFollowsSpeedLoopDirectionAndTheEnd) {
    // The lists dts and framesAfter run in parallel, one frame index per update. The remaining
    // values describe the component after the last update, with timer being the time left over.
    struct Case {
        const char* name;
        unsigned frames;
        std::string component; // the AnimationComponent record, slot "a" added
        bool backward;
        std::vector<float> dts;
        std::vector<int> framesAfter;
        bool playing;
        bool finished;
        int callbacks;
        float timer;
        std::function<void(AnimationComponent&)> prepare = {};
    };
    const auto leaveOnFrameSix = [](AnimationComponent& component) {
        // A change of animation without a restart leaves the index past the shorter one.
        component.currentAnimation = "long";
        // Accepted because "long" has frames 0 to 7. With the three-frame "a" current, the index 6
        // would be refused, so the current name is switched around this call.
        component.setCurrentFrame(6);
        component.currentAnimation = "a";
    };
    // An update adds dt times speed to the timer and moves on by one frame at most, taking the
    // frame time off. With speed 2 and 0.5 s, the timer goes to 1.0, then 0.9 after the step; the
    // second update makes it 1.9, then 1.8, while the frame has gone from 0 to 2. Reaching the end
    // of a loop clears the timer instead, so the surplus of the 0.15 s step is gone at the end of
    // that case.
    const std::vector<Case> cases = {
        {"speed 2, one step per update", 4, "\"speed\": 2, \"loop\": true", false, {0.05f, 0.05f, 0.05f},
         {1, 2, 3}, true, false, 0, 0.0f},
        {"speed 2, surplus kept", 4, "\"speed\": 2, \"loop\": true", false, {0.5f, 0.5f}, {1, 2}, true, false,
         0, 1.8f},
        {"non-looping end", 4, "\"speed\": 1, \"loop\": false, \"destroy_at_end\": true", false,
         {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {1, 2, 3, 3, 3}, false, true, 1, 0.0f},
        {"a loop calls back at every wrap", 2, "\"speed\": 1, \"loop\": true", false, {0.1f, 0.15f, 0.1f, 0.1f},
         {1, 0, 1, 0}, true, false, 2, 0.0f},
        {"backward", 5, "\"speed\": 1, \"loop\": false", true, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
         {3, 2, 1, 0, 0}, false, true, 1, 0.0f},
        {"forward past the end", 3, "\"speed\": 1, \"loop\": false", false, {0.1f}, {2}, false, true, 1,
         0.1f, leaveOnFrameSix},
        {"backward past the end", 3, "\"speed\": 1, \"loop\": false", true, {0.1f}, {1}, true, false, 0, 0.0f,
         leaveOnFrameSix},
        {"no frames", 0, "\"speed\": 1, \"loop\": false", false, {0.1f}, {0}, false, true, 1, 0.1f},
        {"no frames, backward", 0, "\"speed\": 1, \"loop\": false", true, {0.1f}, {0}, false, true, 1, 0.1f},
        {"no speed", 4, "\"loop\": true", false, {0.1f, 0.1f, 0.1f}, {0, 0, 0}, true, false, 0, 0.0f},
        {"no loop", 2, "\"speed\": 1", false, {0.1f, 0.1f, 0.1f}, {1, 1, 1}, false, true, 1, 0.0f},
        {"not playing", 4, "\"speed\": 1, \"loop\": true, \"play\": false", false, {0.1f}, {0}, false, false,
         0, 0.0f},
    };
    // Eight frames, so that index 6 exists here but not in the three-frame cases.
    AddAnimation("anim_long", 1, 8, 8, "[0.1]");
    AddLayer("Layer", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored again under the same name for each case, before the sprite is made, so slot "a"
        // resolves to this case's frame count. The grid keeps one column when there are no frames.
        AddAnimation("anim", 1, c.frames == 0 ? 1 : c.frames, c.frames, "[0.1]");
        const std::shared_ptr<Entity> entity = MakeAnimated(
            c.name, "Layer", {}, "{\"first_anim\": \"a\", \"animations\": [[\"a\", \"anim\"], [\"long\", "
                                 "\"anim_long\"]], " + c.component + "}");
        // The lookups by name and the release of destroyed objects further down work on the
        // factory's list, so the sprite must be in it.
        Factory::AddObject(entity);
        const std::shared_ptr<AnimationComponent> animation = AnimationOf(entity);
        ASSERT_TRUE(animation);
        if (c.backward) {
            animation->forward = false;
            // Restarting after the direction is set puts the component on its last frame: with 5
            // frames it begins at 4, and the first step gives 3.
            animation->Restart();
        }
        if (c.prepare)
            c.prepare(*animation);
        int calls = 0;
        // The callback refers to a local of this loop pass; the sprite is destroyed at the end of
        // the same pass.
        animation->AddCallBack("a", MakeCallBack([&calls] { ++calls; }));
        std::vector<int> seen;
        for (float dt : c.dts) {
            // Stepped through the renderable and not the component. An index past the end is first
            // pulled back to the last frame: forward, 6 becomes 2 and the animation finishes at
            // once; backward, it becomes 2 and steps on to 1.
            RenderableOf(entity)->Update(LogicUpdateEvent(dt, 0));
            seen.push_back(animation->getCurrFrame());
        }
        EXPECT_EQ(seen, c.framesAfter);
        EXPECT_EQ(animation->play, c.playing);
        EXPECT_EQ(animation->finished, c.finished);
        EXPECT_EQ(calls, c.callbacks);
        EXPECT_NEAR(animation->getFrameTimer(), c.timer, 1e-5);
        // Finishing alone does not remove a sprite; the record must also ask for it, as the
        // non-looping case does.
        const bool destroyed = animation->getDestroyAtEnd() && c.finished;
        EXPECT_EQ(Factory::FindObject(c.name) != nullptr, true) << "kept until the end of the frame";
        // Destruction is deferred to this call, which is why the object could still be found just
        // before it.
        Factory::ReleaseDestroyed();
        EXPECT_EQ(Factory::FindObject(c.name) == nullptr, destroyed);
        // Removes the sprites that survived their case, so they do not pile up in the shared
        // layer.
        entity->Destroy();
        Factory::ReleaseDestroyed();
    }
}

TEST_F(AnimationTest, AnInactiveComponentHoldsItsFrameAndARandomStartStaysInRange) {
    AddLayer("Layer", 0);
    AddAnimation("ten", 1, 10, 10, "[0.1]");
    AddAnimation("huge", 1, 1, 40000, "[0.1]");
    std::set<int> starts;
    // With a fixed seed the 200 draws are the same on each run. Even for an arbitrary seed, the
    // chance of missing one of ten evenly drawn frames is below one in ten million.
    platform::SeedRandom(12345);
    for (int draw = 0; draw < 200; ++draw) {
        const auto entity = MakeAnimated("r", "Layer", {}, "{\"first_anim\": \"a\", \"animations\": [[\"a\", "
                                                           "\"ten\"], [\"b\", \"huge\"]], \"random_frame\": true}");
        const int frame = AnimationOf(entity)->getCurrFrame();
        EXPECT_GE(frame, 0);
        EXPECT_LE(frame, 9);
        starts.insert(frame);
    }
    EXPECT_EQ(starts.size(), 10u) << "every frame can start";
    const auto huge = MakeAnimated("h", "Layer", {}, "{\"first_anim\": \"b\", \"animations\": [[\"b\", "
                                                     "\"huge\"]], \"random_frame\": true}");
    EXPECT_LT(AnimationOf(huge)->getCurrFrame(), 40000);

    const auto entity = MakeAnimated(
        "i", "Layer", {}, "{\"Component\": {\"active\": false}, \"first_anim\": \"a\", \"animations\": [[\"a\", "
                          "\"ten\"]], \"speed\": 1, \"loop\": true}");
    // 0.5 s is five frame times, so an active component would have moved. The timer must stay at 0
    // as well, or the time would be made up once the component is switched on.
    RenderableOf(entity)->Update(LogicUpdateEvent(0.5f, 0));
    EXPECT_EQ(AnimationOf(entity)->getCurrFrame(), 0);
    EXPECT_EQ(AnimationOf(entity)->getFrameTimer(), 0.0f);
}

TEST_F(AnimationTest, ChangingTheAnimationGivesTheRenderableItsSheet) {
    AddLayer("Layer", 0);
    AddTexture("plain", {0, 0, 255, 255});
    AddTexture("sheet", {255, 0, 0, 255});
    AddAnimation("sheet_anim", 1, 2, 2, "[0.1]", "sheet");
    AddAnimation("no_sheet", 1, 2, 2, "[0.1]", "");
    // No first animation is named, so the sprite starts with its own texture and a later change of
    // sheet is visible.
    const auto entity =
        MakeAnimated("e", "Layer", {}, "{\"animations\": [[\"s\", \"sheet_anim\"], [\"n\", \"no_sheet\"]]}",
                     "plain");
    const std::shared_ptr<AnimationComponent> animation = AnimationOf(entity);
    const std::shared_ptr<RenderableComponent> renderable = RenderableOf(entity);
    EXPECT_EQ(renderable->getTexture(), GraphicsSystem::getTexture("plain"));

    animation->ChangeAnimation("n", false, true);
    EXPECT_EQ(renderable->texture_name.value, "plain") << "an animation without a sheet keeps the texture";
    // The second argument sets loop and the third sets play, which is why the component loops but
    // stands still afterwards.
    animation->ChangeAnimation("s", true, false);
    EXPECT_EQ(renderable->getTexture(), GraphicsSystem::getTexture("sheet"));
    EXPECT_EQ(renderable->texture_name.value, "sheet");
    EXPECT_TRUE(animation->loop);
    EXPECT_FALSE(animation->play);

    // A slot pointed at another resource; a missing one only renames the slot.
    animation->SetAnimation("s", "no_sheet");
    // Pointing the current slot at another resource takes effect at once, without another
    // ChangeAnimation.
    EXPECT_EQ(animation->getCurrentAnimation(), GraphicsSystem::getAnimation("no_sheet"));
    animation->SetAnimation("s", "missing");
    EXPECT_EQ(animation->getAnimations().at("s").resourceName, "missing");
    // The slot now holds the missing name, but the animation in use remains the last one that was
    // found.
    EXPECT_EQ(animation->getCurrentAnimation(), GraphicsSystem::getAnimation("no_sheet"));
    animation->setCurrentFrame(1);
    EXPECT_EQ(animation->getCurrFrame(), 1);
    // Two frames mean indices 0 and 1, so 2 is ignored and the index stays where it was.
    animation->setCurrentFrame(2);
    EXPECT_EQ(animation->getCurrFrame(), 1) << "only frames of the animation";
}

TEST_F(AnimationTest, SaveThenLoadKeepsSlotsSpeedAndLoop) {
    AnimationComponent original;
    original.Load(ParseJsonText("{\"first_anim\": \"b\", \"speed\": 2.5, \"loop\": true, \"play\": false, "
                                "\"animations\": [[\"b\", \"res_b\"], [\"a\", \"res_a\"]]}"));
    const Json::Value saved = original.Save();
    AnimationComponent copy;
    // Loaded into a fresh component, so slots, speed and loop can only come from the saved record.
    // Neither the play flag nor the first animation makes the trip: play reads true although the
    // original had false.
    copy.Load(saved);
    ASSERT_EQ(copy.getAnimations().size(), 2u);
    EXPECT_EQ(copy.getAnimations().at("a").resourceName, "res_a");
    EXPECT_EQ(copy.getAnimations().at("b").resourceName, "res_b");
    EXPECT_FLOAT_EQ(copy.speed, 2.5f);
    EXPECT_TRUE(copy.loop);
    EXPECT_TRUE(copy.play);
    EXPECT_EQ(copy.currentAnimation, "");
    EXPECT_EQ(saved["animations"][0][0].asString(), "a") << "in slot-name order";
}

// An end callback runs inside the layer's pass; the player's death spawns its explosion from one.
TEST_F(AnimationTest, ACallbackMayAddObjectsToTheLayerBeingDrawnAndCallbacksToItsList) {
    AddLayer("Layer", 0);
    AddAnimation("once", 1, 1, 1, "[0.1]");
    const auto entity = MakeAnimated(
        "dying", "Layer", {}, "{\"first_anim\": \"a\", \"animations\": [[\"a\", \"once\"]], \"speed\": 1, "
                              "\"loop\": true}",
        "", 5);
    const std::shared_ptr<AnimationComponent> animation = AnimationOf(entity);
    // Keeps the sprites made inside the callback alive, so they still count as renderables of the
    // layer after the pass.
    std::vector<std::shared_ptr<Entity>> spawned;
    int calls = 0;
    int added = 0;
    // Captures by reference, so the component's own callback list does not hold a shared pointer
    // back to the component. The locals it uses are declared earlier and outlive the calls below.
    animation->AddCallBack("a", MakeCallBack([&] {
                               ++calls;
                               // Below and above the animated sprite in the draw order.
                               spawned.push_back(MakeSprite("below", "Layer", {}, {10, 10}, "", 0));
                               spawned.push_back(MakeSprite("above", "Layer", {}, {10, 10}, "", 9));
                               animation->AddCallBack("a", MakeCallBack([&added] { ++added; }));
                           }));
    // 0.2 s is past the single 0.1 s frame, so the loop wraps and the callback runs. Inserting a
    // sprite below moves the animated one a place further along the draw order, and the pass must
    // not come upon it a second time.
    graphics->Update(LogicUpdateEvent(0.2f, 0));
    EXPECT_EQ(calls, 1) << "the animated sprite is stepped once per pass";
    EXPECT_EQ(added, 1) << "a callback added during the walk runs in it";
    EXPECT_EQ(graphics->getSpriteLayer("Layer")->getRenderables().size(), 3u);
    graphics->Update(LogicUpdateEvent(0.2f, 1));
    EXPECT_EQ(calls, 2);
    // The second wrap adds another pair: 1 + 2 + 2.
    EXPECT_EQ(graphics->getSpriteLayer("Layer")->getRenderables().size(), 5u);
}

} // namespace

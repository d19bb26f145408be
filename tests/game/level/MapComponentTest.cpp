/*
 * Checks that a map sign changes its sprite's texture as contacts with the player start and end.
 * Each test builds a sign from JSON, sends it collision events directly, without a physics pass,
 * and reads back the name of the texture shown. The sign starts with a third texture, different
 * from its on and off ones, so an ignored contact can be told from one that switched it off.
 */
#include "game/level/MapComponent.h"

#include "game/GameTestSupport.h"
#include "graphics/RenderableComponent.h"
#include "physics/CollisionEvent.h"

namespace {

class MapComponentTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AddLayer("M_Layer", 0);
        AddTexture("M_on", {255, 255, 0, 255});
        AddTexture("M_off", {40, 40, 40, 255});
        AddTexture("M_authored", {0, 0, 255, 255});
    }

    // The off texture's name is a parameter so that a test can pass an empty one.
    std::shared_ptr<Entity> MakeSign(const std::string& off = "M_off") {
        return MakeEntity("map_sign",
                          "{\"TransformComponent\": " + TransformText({}) +
                              ", \"MapComponent\": {\"on_texture\": \"M_on\", \"off_texture\": \"" + off +
                              "\"}, " + SpriteText("M_Layer", "M_authored") + "}");
    }
    template <class E>
    static void Contact(const std::shared_ptr<Entity>& sign, const std::shared_ptr<Entity>& other) {
        E event;
        event.other = other;
        sign->SendEvent(event);
    }
    // An empty result means that the sprite has no texture.
    static std::string Shown(const std::shared_ptr<Entity>& sign) {
        const auto texture = sign->GetComponent<RenderableComponent>()->getTexture();
        return texture ? texture->GetName() : "";
    }
};

TEST_F(MapComponentTest, LightsWhileThePlayerStandsAtItAndIgnoresOthers) {
    const auto sign = MakeSign();
    const auto player = MakeEntity("red_davide", "{\"TransformComponent\": " + TransformText({}) + "}");
    const auto arrow = MakeEntity("arrow", "{\"TransformComponent\": " + TransformText({}) + "}");
    EXPECT_EQ(Shown(sign), "M_authored");

    Contact<CollisionStartedEvent>(sign, arrow);
    // A contact may carry no entity; the sign must ignore it without dereferencing it.
    Contact<CollisionStartedEvent>(sign, nullptr);
    EXPECT_EQ(Shown(sign), "M_authored");
    // The second round starts from the off texture instead of the authored one, proving that the
    // sign lights again.
    for (int round = 0; round < 2; ++round) {
        Contact<CollisionStartedEvent>(sign, player);
        EXPECT_EQ(Shown(sign), "M_on");
        Contact<CollisionEndedEvent>(sign, arrow);
        EXPECT_EQ(Shown(sign), "M_on");
        Contact<CollisionEndedEvent>(sign, player);
        EXPECT_EQ(Shown(sign), "M_off");
    }
}

TEST_F(MapComponentTest, AnEmptyNameClearsTheSprite) {
    const auto sign = MakeSign("");
    const auto player = MakeEntity("red_davide", "{\"TransformComponent\": " + TransformText({}) + "}");
    Contact<CollisionStartedEvent>(sign, player);
    Contact<CollisionEndedEvent>(sign, player);
    EXPECT_EQ(Shown(sign), "");
    // The stored name must be cleared too, not just the texture in use.
    EXPECT_EQ(sign->GetComponent<RenderableComponent>()->texture_name.value, "");
}

} // namespace

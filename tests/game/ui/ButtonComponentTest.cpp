// Menu buttons in the real game on the player fixture: the highlighted look and back, as kept by
// the renderable and as drawn.
#include "game/ui/ButtonComponent.h"
#include "graphics/RenderableComponent.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "../player/PlayerDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// No texture reads as an empty name, so a check on it fails with a readable message instead of
// following a null pointer.
std::string TextureOf(const RenderableComponent& renderable) {
    const std::shared_ptr<Texture> texture = renderable.getTexture();
    return texture ? texture->GetName() : "";
}

Vector2 ScaleOf(const RenderableComponent& renderable) {
    return renderable.getOffsetTransform().scale;
}

// The whole sequence runs inside the script's call on frame 2 and then quits the game. The other
// frames return at once, so one button is made and the steps build on each other's state.
TEST(ButtonComponentTest, HighlightingGrowsTheOffsetScaleAndSwitchesThePictureBothWaysOnce) {
    PlayerDriver driver;
    driver.script = [](int frame) {
        if (frame != 2)
            return;
        const std::shared_ptr<Entity> entity = Factory::CreateArchetypeAt("menu_button", Vector2());
        const auto button = entity->GetComponent<ButtonComponent>();
        const auto renderable = entity->GetComponent<RenderableComponent>();
        // Another picture is put on first, so that finding "btn_play" afterwards shows that
        // Initialize set it and that it was not simply left from the archetype.
        renderable->SetTexture("btn_exit");
        button->Initialize();
        EXPECT_EQ(TextureOf(*renderable), "btn_play");
        EXPECT_EQ(ScaleOf(*renderable), Vector2(2, 1));
        EXPECT_TRUE(button->IsSelectable());

        button->Highlight();
        EXPECT_TRUE(button->is_highlighted);
        // A tenth is added on both axes: 2 * 1.1 = 2.2 and 1 * 1.1 = 1.1. The uneven start scale
        // would show up axes that were mixed up.
        EXPECT_FLOAT_EQ(ScaleOf(*renderable).x, 2.2f);
        EXPECT_FLOAT_EQ(ScaleOf(*renderable).y, 1.1f);
        EXPECT_EQ(TextureOf(*renderable), "btn_play_hl");
        // Another look set by other code stays through a second highlight.
        renderable->SetTexture("btn_exit");
        button->Highlight();
        EXPECT_EQ(TextureOf(*renderable), "btn_exit");

        // Copied while lit, when the renderable's scale is (2.2, 1.1): the copy has to carry the
        // stored normal scale (2, 1), not take it from the present look.
        const auto copy = std::static_pointer_cast<ButtonComponent>(button->Clone());
        EXPECT_TRUE(copy->is_highlighted);
        EXPECT_EQ(copy->normal_scale, Vector2(2, 1));
        EXPECT_EQ(copy->highlighted_scale, button->highlighted_scale);
        EXPECT_EQ(copy->name, "play");
        EXPECT_EQ(copy->belonging_menu, "main_menu");

        button->Unhighlight();
        EXPECT_FALSE(button->is_highlighted);
        EXPECT_EQ(ScaleOf(*renderable), Vector2(2, 1)) << "exactly the scale it started with";
        EXPECT_EQ(TextureOf(*renderable), "btn_play");
        renderable->SetTexture("btn_exit");
        button->Unhighlight();
        EXPECT_EQ(TextureOf(*renderable), "btn_exit") << "a normal button leaves the look alone";

        // Being pickable is a condition of its own: the button still has its renderable and is not
        // highlighted, yet it can no longer be chosen.
        renderable->pickable = false;
        EXPECT_FALSE(button->IsSelectable());
        PlayerDriver::Quit();
    };
    driver.Run("Level1");
}

// Built by hand without the factory or a running game, so the entity and the button are each given
// their own pointer before they are joined.
TEST(ButtonComponentTest, WithoutARenderableAButtonCannotBeChosenOrLit) {
    auto entity = std::make_shared<Entity>();
    entity->setSelf(entity);
    auto button = std::make_shared<ButtonComponent>();
    button->setSelf(button);
    entity->AddComponent(button);
    button->Initialize();
    EXPECT_FALSE(button->IsSelectable());
    button->Highlight();
    EXPECT_FALSE(button->is_highlighted);
    // Highlight refused to set the flag, so it is forced here to get Unhighlight past a button
    // that is already normal. Without a renderable that call changes nothing either, and the flag
    // stays on.
    button->is_highlighted = true;
    button->Unhighlight();
    EXPECT_TRUE(button->is_highlighted);
}

TEST(ButtonComponentTest, TheNamesAreReadAndAMissingOneIsEmpty) {
    ButtonComponent button;
    Json::Value value;
    value["belonging_menu"] = "pause_menu";
    value["highlight_texture"] = "btn_resume_hl";
    // An "active" of false nested under "Component" is expected to have no effect: the button is
    // still active after Load.
    value["Component"]["active"] = false;
    button.Load(value);
    EXPECT_EQ(button.belonging_menu, "pause_menu");
    EXPECT_EQ(button.name, "");
    EXPECT_EQ(button.highlight_texture, "btn_resume_hl");
    EXPECT_EQ(button.unhighlight_texture, "");
    EXPECT_TRUE(button.active);
}

// The button's plate is stone grey, its highlighted plate mana cyan.
bool IsCyan(const std::array<unsigned char, 4>& pixel) {
    return pixel[2] > 150 && pixel[1] > 150 && pixel[0] < 120;
}
// Allows up to 7 either way on each channel, so blue lies between 67 and 81. IsCyan wants blue
// above 150, so no pixel can pass both tests.
bool IsGrey(const std::array<unsigned char, 4>& pixel) {
    return std::abs(pixel[0] - 60) < 8 && std::abs(pixel[1] - 63) < 8 && std::abs(pixel[2] - 74) < 8;
}

// The normal look is sampled on frame 50, the highlight comes on 51 and the lit look is sampled on
// 52, so the first sample cannot catch the highlight. The lambdas only store what they see in the
// locals they capture; the checks follow once Run has returned.
TEST(ButtonComponentTest, LitTheButtonShowsItsHighlightPictureATenthLarger) {
    PlayerDriver driver;
    std::shared_ptr<ButtonComponent> button;
    // 320 x 80 normal, 352 x 88 lit: x 165 lies between the two right edges, inside the lit
    // plate's face.
    std::array<unsigned char, 4> normalCentre{}, normalBeyond{}, litCentre{}, litBeyond{};
    const Vector2 centre{0, 20};
    const Vector2 beyond{165, 20};
    driver.script = [&](int frame) {
        if (frame == 2) {
            button =
                Factory::CreateArchetypeAt("menu_button", Vector2(0, 20))->GetComponent<ButtonComponent>();
            button->Initialize();
        }
        if (frame == 51)
            button->Highlight();
        if (frame == 53)
            PlayerDriver::Quit();
    };
    driver.drawn = [&](int frame) {
        if (frame == 50) {
            // Taken 140 left of the centre, which is 20 inside the normal plate's left edge at
            // -160, so the point lies on the plate in both looks.
            normalCentre = PlayerDriver::PixelAt(centre + Vector2(-140, 0));
            normalBeyond = PlayerDriver::PixelAt(beyond);
        }
        if (frame == 52) {
            litCentre = PlayerDriver::PixelAt(centre + Vector2(-140, 0));
            litBeyond = PlayerDriver::PixelAt(beyond);
        }
    };
    driver.Run("Level1");
    EXPECT_TRUE(IsGrey(normalCentre))
        << int(normalCentre[0]) << " " << int(normalCentre[1]) << " " << int(normalCentre[2]);
    // The normal plate ends at x 160, so the point at 165 must show neither plate colour yet.
    // Without this check, cyan there later would not prove that the button grew.
    EXPECT_FALSE(IsGrey(normalBeyond) || IsCyan(normalBeyond));
    EXPECT_TRUE(IsCyan(litCentre)) << int(litCentre[0]) << " " << int(litCentre[1]) << " "
                                   << int(litCentre[2]);
    EXPECT_TRUE(IsCyan(litBeyond)) << int(litBeyond[0]) << " " << int(litBeyond[1]) << " "
                                   << int(litBeyond[2]);
}

} // namespace

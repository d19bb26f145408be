#pragma once
// A menu button: the menu it belongs to and its name there pick the action its menu runs; it
// switches its renderable between the normal look and a highlighted one (another texture, the
// renderable's own offset scale 1.1 times larger).
#include "foundation/Vector2.h"
#include "objects/Component.h"

#include <memory>
#include <string>

class RenderableComponent;

class ButtonComponent : public Component {
public:
    ButtonComponent();
    ButtonComponent(const ButtonComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // The four names; a missing key reads empty. "active" is not read.
    void Load(const Json::Value& value) override;
    // Shows the normal texture and takes the renderable's offset scale as the normal size.
    void Initialize() override;

    // Both do nothing when already in that look, or without a renderable.
    void Highlight();
    void Unhighlight();
    // The renderable's pickable flag; a button without a renderable cannot be chosen.
    bool IsSelectable() const;

    std::string belonging_menu;
    std::string name;
    std::string highlight_texture;
    std::string unhighlight_texture;
    bool is_highlighted = false;
    Vector2 normal_scale;
    Vector2 highlighted_scale;

private:
    void ShowLook(const Vector2& scale, const std::string& texture);
};

#pragma once
// A renderable that draws a string in one of the loaded fonts, a textured quad per character
// through the "Text" mesh. Other components change the string by assigning `text`.
#include "graphics/RenderableComponent.h"

#include <memory>
#include <string>

class Font;

class SpriteTextComponent : public RenderableComponent {
public:
    SpriteTextComponent();
    SpriteTextComponent(const SpriteTextComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    // {"RenderableComponent": base, "text", "font_name"}; the font is looked up at once.
    void Load(const Json::Value& value) override;
    // "font_name" is "nullptr" without a font.
    Json::Value Save() const override;
    // No on-screen test, no texture matrix and no flip: program, blend mode, matrix, colour and
    // the glyphs. Nothing without a font, a mesh or the owner's transform.
    void Draw(const Matrix3& view) override;

    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;

    std::shared_ptr<Font> getFont() const { return font.lock(); }

    Property<std::string> text{"text", std::string()};

private:
    std::weak_ptr<Font> font;
};

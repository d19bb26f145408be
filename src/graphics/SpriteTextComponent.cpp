/*
 * Keeps a string and a weakly held font, and turns them into one text draw. Load resolves the font
 * by name, and Save writes back the name of the font actually held. Because font and mesh are
 * weak, each Draw locks them afresh and quits when either has gone.
 */
#include "graphics/SpriteTextComponent.h"

#include "graphics/Font.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/Renderer.h"

SpriteTextComponent::SpriteTextComponent() : RenderableComponent("SpriteTextComponent") {}

std::shared_ptr<IClonable> SpriteTextComponent::Clone() const {
    return CloneOf(*this);
}

void SpriteTextComponent::Load(const Json::Value& value) {
    RenderableComponent::Load(value["RenderableComponent"]);
    text.value = value["text"].asString();
    font = GraphicsSystem::getFont(value["font_name"].asString());
}

Json::Value SpriteTextComponent::Save() const {
    Json::Value value(Json::objectValue);
    value["RenderableComponent"] = RenderableComponent::Save();
    value["text"] = text.value;
    const std::shared_ptr<Font> held = font.lock();
    // The literal word goes into the record, and Load passes it to the font lookup like any other
    // name.
    value["font_name"] = held ? held->GetName() : std::string("nullptr");
    return value;
}

void SpriteTextComponent::Draw(const Matrix3& view) {
    const std::shared_ptr<Font> heldFont = font.lock();
    const std::shared_ptr<Mesh> heldMesh = mesh.lock();
    if (!heldFont || !heldMesh)
        return;
    // Without a place of its own the text would draw at the offset alone, wherever that is.
    if (transformComponent.expired())
        return;
    // The rightmost matrix acts first: the renderable's own transform, then the view.
    const Matrix3 object = view * getRenderTransform().GetMatrix();
    Renderer::setProgram(program.lock());
    Renderer::setBlendMode(blendMode);
    Renderer::setUniform(Renderer::ObjMtx, object);
    Renderer::setUniform(Renderer::ObjColor, color.value);
    heldFont->RenderText(text.value, *heldMesh);
}

bool SpriteTextComponent::ReadEditable(const Json::Value& object) {
    // Both read results are dropped and the answer is false whatever was read. Draw takes
    // text.value afresh on each call, so a new string needs no further step.
    RenderableComponent::ReadEditable(object);
    text.ReadEditable(object);
    return false;
}

void SpriteTextComponent::WriteEditable(Json::Value& object) const {
    RenderableComponent::WriteEditable(object);
    text.WriteEditable(object);
}

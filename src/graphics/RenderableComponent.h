#pragma once
// Makes its entity visible: a coloured, textured mesh drawn with a program inside one sprite layer.
// It registers with no system: it joins its layer's list, and the layer updates and draws it every
// frame. Mesh, program, texture and layer are held weakly and found again by name when they go.
// The base of every drawable component.
#include "foundation/Color.h"
#include "foundation/Property.h"
#include "foundation/Transform.h"
#include "objects/Component.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

class AnimationComponent;
class Camera;
class Mesh;
class Program;
class SpriteLayer;
class Texture;
class TransformComponent;

class RenderableComponent : public Component, public IPrintable {
public:
    RenderableComponent();
    explicit RenderableComponent(const std::string& typeName);
    // Copies everything, the weak references included.
    RenderableComponent(const RenderableComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    // Caches the owner's animation component and transform.
    void Initialize() override;
    // Joins the layer's list at its sorted place; nothing without a live layer.
    void Register() override;
    void Unregister() override;
    // Finds the layer and the texture again by name when they have gone.
    void ReloadResources() override;
    // Advances the cached animation component while it is active and draws on this renderable.
    void Update(const LogicUpdateEvent& event) override;
    // Nothing without a mesh or a transform, or off screen; V is the layer's view matrix.
    virtual void Draw(const Matrix3& view);
    // The texture-coordinate matrix: the sheet cell of the animation's current frame, the
    // identity without a current animation (active or not).
    virtual void SetTextureTransform();
    // Extra geometry of derived renderables, drawn after the mesh.
    virtual void PostDraw() {}
    // True when drawing the mesh with this program would change no pixel.
    bool ChangesNoPixel(const std::shared_ptr<Program>& drawing) const;

    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    // Owner name, z order and texture name, in columns.
    void Print(std::ostream& os) const override;

    std::shared_ptr<Mesh> getMesh() const { return mesh.lock(); }
    std::shared_ptr<Program> getProgram() const { return program.lock(); }
    std::shared_ptr<Texture> getTexture() const { return texture.lock(); }
    std::shared_ptr<SpriteLayer> getSpriteLayer() const { return spriteLayer.lock(); }
    std::shared_ptr<Camera> getCamera() const;
    // The owner's world transform composed with the offset transform.
    Transform getRenderTransform() const;

    void SetTexture(const std::string& name);
    void SetTexture(std::shared_ptr<Texture> value);
    void SetSpriteLayer(const std::string& name);
    // Moves this renderable, and every renderable below it in the hierarchy, into the layer.
    void SetSpriteLayer(std::shared_ptr<SpriteLayer> layer);
    void SetMesh(const std::string& name);
    void SetMesh(std::shared_ptr<Mesh> value) { mesh = value; }
    void setZOrder(int order);
    void setVisible(bool value) { visible.value = value; }
    // Whether a screen point, mapped through the layer's camera, lies strictly inside the owner's
    // box (its world transform without the offset).
    bool IsPointInside(const Vector2& point) const;

    std::uint8_t getBlendMode() const { return blendMode; }
    void setBlendMode(std::uint8_t mode) { blendMode = mode; }
    const Transform& getOffsetTransform() const { return offset; }
    void setOffsetTransform(const Transform& value) { offset = value; }

    Property<int> flip_axis{"flip_axis", 0};
    Property<int> z_order{"z_order", 0};
    Property<Color> color{"color", Color()};
    Property<std::string> texture_name{"texture_name", std::string()};
    Property<std::string> layer_name{"layer_name", std::string("Layer0")};

protected:
    std::uint8_t blendMode = 0;

public:
    Property<bool> visible{"visible", true};
    bool pickable = true;

protected:
    Transform offset;
    std::weak_ptr<TransformComponent> transformComponent;
    std::weak_ptr<Mesh> mesh;
    std::weak_ptr<Program> program;
    std::weak_ptr<Texture> texture;
    std::weak_ptr<SpriteLayer> spriteLayer;
    std::weak_ptr<AnimationComponent> animationComponent;
};

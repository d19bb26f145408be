/*
 * Draws a field of drifting, turning sprites that follows the main camera by a factor. Initialize
 * fits the field to the tile map, builds its quad and gets a render texture; GenerateParticles
 * then scatters particles over the area set there. Each update moves the field, steers particles
 * back when they leave the inner area and turns them. Drawing takes two passes: the particles go
 * into the texture, and the texture is then repeated across the field's quad.
 */
#include "graphics/AmbientParticlesComponent.h"

#include "engine/Engine.h"
#include "foundation/Utils.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Camera.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/RenderTexture.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"
#include "objects/TransformComponent.h"
#include "physics/ShapeTests.h"
#include "platform/Random.h"

#include <cmath>

namespace {

constexpr float kDirectionTime = 2.5f;
constexpr float kTurnBackTime = 2.0f;
constexpr float kRotationTime = 3.0f;
// Both the render texture's size in pixels and the space the particles live in. That space is
// centred on 0, so x runs from -1344 to 1344 and y from -756 to 756.
const Vector2 kAreaSize(2688.0f, 1512.0f);

// Scales a draw to an angle in radians: 32767 gives about 6.283, one full turn. Cosine and sine of
// one angle make a unit vector, so the particle's speed alone sets its pace.
Vector2 RandomDirection() {
    const float angle = static_cast<float>(platform::Random()) / 5215.0298f;
    return Vector2(std::cos(angle), std::sin(angle));
}

// The same scaling in degrees: a draw of 32767 gives about 360.
float RandomDegrees() {
    return static_cast<float>(platform::Random()) / 91.01945f;
}

// Avoids dividing by a length near zero. A zero result makes a particle stand still until its
// heading changes.
Vector2 NormalizedOrZero(const Vector2& value) {
    const float length = value.Length();
    return std::fabs(length) <= 1e-5f ? Vector2() : value * (1.0f / length);
}

void SetWrapMode(GLint mode) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

} // namespace

AmbientParticlesComponent::AmbientParticle::AmbientParticle() {
    Target();
}

// The copied curves still point at the other particle's fields, so Target() must aim them at this
// one's. The vector copies particles when it grows, and without this their curves would write into
// freed memory.
AmbientParticlesComponent::AmbientParticle::AmbientParticle(const AmbientParticle& other)
    : transform(other.transform), texture(other.texture), color(other.color), direction(other.direction),
      speed(other.speed), directionCurve(other.directionCurve), rotationCurve(other.rotationCurve),
      turnedBack(other.turnedBack) {
    Target();
}

// Assignment copies the curves' targets as well, so it ends with the same re-aiming as the copy
// constructor.
AmbientParticlesComponent::AmbientParticle&
AmbientParticlesComponent::AmbientParticle::operator=(const AmbientParticle& other) {
    transform = other.transform;
    texture = other.texture;
    color = other.color;
    direction = other.direction;
    speed = other.speed;
    directionCurve = other.directionCurve;
    rotationCurve = other.rotationCurve;
    turnedBack = other.turnedBack;
    Target();
    return *this;
}

// The curves write straight into direction and orientation through these pointers, which hold only
// as long as the particle stays at its address.
void AmbientParticlesComponent::AmbientParticle::Target() {
    directionCurve.setTarget(&direction);
    rotationCurve.setTarget(&transform.orientation);
}

AmbientParticlesComponent::AmbientParticlesComponent() : RenderableComponent("AmbientParticlesComponent") {}

std::shared_ptr<IClonable> AmbientParticlesComponent::Clone() const {
    return CloneOf(*this);
}

void AmbientParticlesComponent::Initialize() {
    RenderableComponent::Initialize();
    // Without a tile map the field keeps its own scale and shows its texture once.
    repeat = Vector2(1.0f, 1.0f);
    const std::shared_ptr<Entity> map = Factory::FindObject("TileMap");
    const auto mapPlacement = map ? map->GetComponent<TransformComponent>() : nullptr;
    const auto placement = transformComponent.lock();
    if (mapPlacement) {
        const Vector2 mapScale = mapPlacement->transform.get().scale;
        if (placement)
            placement->transform.get().scale = mapScale * 1.5f;
        // A map of 3840 by 2160 gives a field of 5760 by 3240 and a repeat of 2 by 2, so one copy
        // of the texture covers 2880 by 1620.
        repeat = Vector2(mapScale.x / 1920.0f, mapScale.y / 1080.0f);
    }
    // Comes after repeat is settled, because the quad's texture coordinates are made from it.
    BuildMesh();
    renderTexture = GraphicsSystem::getOrMakeRenderTexture(kTextureName, static_cast<int>(kAreaSize.x),
                                                           static_cast<int>(kAreaSize.y));
    areaSize = kAreaSize;
}

void AmbientParticlesComponent::BuildMesh() {
    // Asked quietly: the first field of a run finds none.
    const auto storage = ResourceManager::getInstance().FindStorage<Mesh>(false);
    std::shared_ptr<Mesh> quad =
        storage ? std::dynamic_pointer_cast<Mesh>(storage->Get(kMeshName)) : std::shared_ptr<Mesh>();
    const bool stored = quad != nullptr;
    if (!quad)
        quad = std::make_shared<Mesh>();
    // A stored quad is rebuilt too, since repeat may differ with another map. AddTriangle names no
    // mesh, so its calls must stay between this line and Upload.
    quad->StartBuildingMesh();
    const float u = repeat.x;
    const float v = repeat.y;
    const std::uint32_t c = kOpaqueWhite;
    // Coordinates above 1 repeat the texture, which works only under the wrap mode set in
    // SetTextureTransform.
    Mesh::AddTriangle({-0.5f, -0.5f, c, 0, 0}, {0.5f, -0.5f, c, u, 0}, {0.5f, 0.5f, c, u, v});
    Mesh::AddTriangle({0.5f, 0.5f, c, u, v}, {-0.5f, 0.5f, c, 0, v}, {-0.5f, -0.5f, c, 0, 0});
    quad->Upload();
    // The component's own pointer is weak, so a new quad is handed to the mesh store to outlive
    // this function.
    if (!stored)
        GraphicsSystem::AddMesh(kMeshName, quad);
    mesh = quad;
}

void AmbientParticlesComponent::GenerateParticles(unsigned count, const Min_Max<Vector2>& scale,
                                                  const Min_Max<float>& speed, const Min_Max<Color>& color,
                                                  const std::vector<std::string>& textures) {
    particles.resize(count);
    const Vector2 half = areaSize * 0.5f;
    for (AmbientParticle& particle : particles) {
        particle.transform.scale = scale.GetRandom();
        // Bounded: a field too small for its particles takes the last draw.
        for (int draw = 0; draw < 1000; ++draw) {
            // Positions are drawn from the whole area, but IsInArea tests against a smaller one,
            // so draws near the edge are rejected and tried again.
            particle.transform.translation = Utils::GetRandomVector2(-half, half);
            if (IsInArea(particle))
                break;
        }
        particle.directionCurve.AddKeyFrame(RandomDirection(), RandomDirection(), kDirectionTime);
        particle.speed = speed.GetRandom();
        particle.color = color.GetRandom();
        // An empty list gives no texture.
        particle.texture = textures.empty() ? std::shared_ptr<Texture>()
                                            : GraphicsSystem::getTexture(Utils::GetRandomElement(textures));
        particle.rotationCurve.AddKeyFrame(RandomDegrees(), RandomDegrees(), kRotationTime);
    }
}

// The particle's scale goes into the test, so its size counts as well as its centre. The area
// passed is 0.45 of the full one, 1209.6 by 680.4, around the centre.
bool AmbientParticlesComponent::IsInArea(const AmbientParticle& particle) const {
    return AabbVsAabb(particle.transform.translation, particle.transform.scale, Vector2(), areaSize * 0.45f);
}

void AmbientParticlesComponent::Update(const LogicUpdateEvent& event) {
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    const std::shared_ptr<Camera> camera = graphics ? graphics->getCamera("MainCamera") : nullptr;
    const auto placement = transformComponent.lock();
    // Without the main camera the field stays where it is.
    if (camera && placement) {
        const Vector2 position = camera->getPosition();
        // With a factor of 0.5, a camera at x = 400 puts the field at x = 200.
        placement->transform.get().translation =
            Vector2(position.x * moveFactor.x, position.y * moveFactor.y);
    }
    const float dt = event.dt;
    for (AmbientParticle& particle : particles) {
        Interpolator<Vector2>& heading = particle.directionCurve;
        heading.Update(dt);
        // A mix of two unit vectors is shorter than either: halfway between (1, 0) and (0, 1) lies
        // (0.5, 0.5), of length 0.71. Normalizing keeps the speed even through a turn.
        particle.direction = NormalizedOrZero(particle.direction);
        if (heading.isFinished()) {
            particle.turnedBack = false;
            // The next turn starts from the present heading, so the path has no kink.
            heading.SetFirstFrame(particle.direction, RandomDirection(), kDirectionTime, false);
            heading.Restart();
        }
        // The flag lets a turn back run its full time instead of being restarted on each update
        // spent outside. It is cleared when that heading ends, and a particle still outside is
        // then sent back again.
        if (!particle.turnedBack && !IsInArea(particle)) {
            particle.turnedBack = true;
            // The centre is 0, so the negated position points at it: from (1200, 0) the heading
            // becomes (-1, 0). Equal start and end keep it straight for the whole time.
            particle.direction = NormalizedOrZero(-particle.transform.translation);
            heading.SetFirstFrame(particle.direction, particle.direction, kTurnBackTime, false);
            heading.Restart();
        }
        particle.transform.translation += particle.direction * (particle.speed * dt);
        Interpolator<float>& turn = particle.rotationCurve;
        turn.Update(dt);
        if (turn.isFinished() && !turn.frames.empty()) {
            // The single frame is reused from the present orientation, so the rotation goes on
            // without a jump. The test for empty frames above guards this access.
            turn.frames[0].start = particle.transform.orientation;
            turn.frames[0].end = RandomDegrees();
            turn.setActive(true);
        }
    }
}

void AmbientParticlesComponent::Draw(const Matrix3&) {
    // Clearing to full transparency leaves the gaps between particles see-through when the texture
    // is laid over the scene.
    Renderer::setClearColor(Color(0, 0, 0, 0));
    drawnArea.BindAndClear(renderTexture.lock());
    Renderer::setProgram(program.lock());
    Renderer::setTexture(texture.lock());
    Renderer::setUniform(Renderer::FlipTexture, 0);
    Renderer::setBlendMode(blendMode);
    if (const std::shared_ptr<Mesh> quad = GraphicsSystem::getMesh("Quad")) {
        for (const AmbientParticle& particle : particles) {
            Renderer::setTexture(particle.texture.lock());
            const Matrix3 placement = particle.transform.GetMatrix();
            Renderer::setUniform(Renderer::ObjMtx, placement);
            drawnArea.AddQuad(placement);
            Renderer::setUniform(Renderer::ObjColor, particle.color);
            quad->Bind();
            quad->Draw();
        }
    }
    // The texture must stop being the target before the second pass reads it: OpenGL leaves
    // sampling from a texture that is being drawn into undefined.
    Renderer::setRenderTarget(nullptr);

    const std::shared_ptr<Mesh> field = mesh.lock();
    if (!field)
        return;
    // Placed by the owner alone: the field slides with the camera through its own update.
    Renderer::setProgram(program.lock());
    Renderer::setUniform(Renderer::ObjMtx, getRenderTransform().GetMatrix());
    // Bound before SetTextureTransform, which changes the wrap mode of whichever texture is bound.
    Renderer::setTexture(renderTexture.lock());
    Renderer::setUniform(Renderer::ObjColor, color.value);
    Renderer::setUniform(Renderer::FlipTexture, flip_axis.value);
    Renderer::setBlendMode(blendMode);
    SetTextureTransform();
    field->Bind();
    field->Draw();
    PostDraw();
}

void AmbientParticlesComponent::SetTextureTransform() {
    // Only a bound texture's wrap mode may change: without one the next texture would inherit it.
    if (renderTexture.lock())
        SetWrapMode(GL_REPEAT);
}

// OpenGL keeps the wrap mode with the texture, so the repeat would outlast this draw unless it
// were set back here.
void AmbientParticlesComponent::PostDraw() {
    if (renderTexture.lock())
        SetWrapMode(GL_CLAMP_TO_EDGE);
}

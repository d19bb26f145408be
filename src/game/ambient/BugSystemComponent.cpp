/*
 * Moves a swarm as plain records and draws them with one shared mesh. Initialize fixes the centre
 * and fills the list, Update then steers and moves the bugs, and Draw only reads their transforms.
 * A bug flies along its heading, bent by a pull that grows until it comes near its target; then
 * target, speed and pull start afresh.
 */
#include "game/ambient/BugSystemComponent.h"

#include "foundation/Color.h"
#include "foundation/JsonUtils.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "graphics/Mesh.h"
#include "graphics/Renderer.h"
#include "graphics/RendererCulling.h"
#include "objects/Entity.h"
#include "objects/TransformComponent.h"
#include "platform/Random.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

// Dividing by it would send the bugs to infinity.
bool IsUsableDivisor(float value) {
    return std::isfinite(value) && std::fabs(value) > 0.00001f;
}

} // namespace

void BugSystemComponent::Load(const Json::Value& value) {
    RenderableComponent::Load(value["RenderableComponent"]);
    Utils::LoadMinMax("speed", speed, value);
    Utils::LoadValue(value["bug_scale"], bug_scale);
    Utils::LoadValue(value["circle_max_radius"], circle_radius.value);
    Utils::LoadValue(value["bug_number"], bug_number.value);
    const float distance = value["distance_to_change"].asFloat();
    // Kept squared so that Update can compare it with LengthSquared without a root: 30 is stored
    // as 900. A missing key reads as 0, which replaces the default, and Update's strict test then
    // never picks a new target.
    change_distance_sq = distance * distance;
}

bool BugSystemComponent::ReadEditable(const Json::Value& object) {
    // Both reads are done before the results are joined, since || on the calls would skip the
    // radius once the number had changed. A new number shows only after Initialize; a new radius
    // counts from the next target picked.
    const bool number = bug_number.ReadEditable(object);
    const bool radius = circle_radius.ReadEditable(object);
    return number || radius;
}

void BugSystemComponent::WriteEditable(Json::Value& object) const {
    bug_number.WriteEditable(object);
    circle_radius.WriteEditable(object);
}

Vector2 BugSystemComponent::NewTarget() const {
    // Draws run from 0 to 32767, so k spans 0.35 to about 1.0 and a spans 0 to about 6.283, a full
    // turn in radians.
    const float k = static_cast<float>(platform::Random()) / 50410.77f + 0.35f;
    const float a = static_cast<float>(platform::Random()) / 5215.03f;
    return center + Vector2(std::cos(a), std::sin(a)) * (k * circle_radius.value);
}

void BugSystemComponent::Initialize() {
    RenderableComponent::Initialize();
    const std::shared_ptr<TransformComponent> own = GetOwnerComponent<TransformComponent>();
    // The centre must be set before the loop, as NewTarget measures from it. Without a transform
    // it keeps its former value.
    if (own)
        center = own->transform.value.translation;
    bugs.assign(bug_number.value, Bug());
    for (Bug& bug : bugs) {
        bug.transform.translation = center;
        bug.transform.scale = bug_scale;
        // 32767 / 91.01945 is about 360, so the starting headings cover the full circle in
        // degrees.
        bug.transform.orientation = static_cast<float>(platform::Random()) / 91.01945f;
        bug.target = NewTarget();
        bug.speed = speed.GetRandom();
    }
}

float BugSystemComponent::Pull(float dt) const {
    if (bugs.empty())
        return 0.0f;
    const Bug& first = bugs.front();
    const float radius = circle_radius.value;
    const float scale = first.transform.scale.x / 30.0f;
    if (!IsUsableDivisor(radius) || !IsUsableDivisor(scale))
        return 0.0f;
    // With speed 100, radius 200 and an x scale of 30 this is 0.2 * dt. A larger radius or scale
    // weakens the pull.
    return dt * 0.01f * first.speed * 40.0f / radius / scale;
}

void BugSystemComponent::Update(const LogicUpdateEvent& event) {
    const float dt = event.dt;
    // Taken once before the loop, so the whole swarm gets the same value even if the first bug
    // draws a new speed below.
    const float pull = Pull(dt);
    for (Bug& bug : bugs) {
        bug.turn += pull;
        const float o = bug.transform.orientation * kPi / 180.0f;
        const Vector2 heading(std::cos(o), std::sin(o));
        const Vector2 toTarget = bug.target - bug.transform.translation;
        const Vector2 step = (heading + toTarget.GetNormalized() * (bug.turn * dt)) * (bug.speed * dt);
        bug.transform.translation += step;
        bug.transform.orientation = std::atan2(step.y, step.x) * 180.0f / kPi;
        // toTarget was measured before the move, so nearness is judged from where the bug began
        // the frame. The default 1000 means about 31.6 units.
        if (change_distance_sq > toTarget.LengthSquared()) {
            bug.turn = 1.0f;
            bug.target = NewTarget();
            bug.speed = speed.GetRandom();
        }
    }
}

void BugSystemComponent::Draw(const Matrix3& view) {
    const std::shared_ptr<Mesh> heldMesh = getMesh();
    if (!heldMesh)
        return;
    const std::shared_ptr<TransformComponent> own = GetOwnerComponent<TransformComponent>();
    if (!own)
        return;
    Transform bounds = own->getWorldTransform();
    // The test square is centred on the owner and sized from the radius: 200 gives a scale of 5000
    // both ways.
    bounds.scale = Vector2(25.0f * circle_radius.value, 25.0f * circle_radius.value);
    if (!Renderer::IsOnScreen(bounds, view))
        return;
    Renderer::setProgram(getProgram());
    Renderer::setTexture(texture.lock());
    Renderer::setUniform(Renderer::ObjColor, color.value);
    for (const Bug& bug : bugs) {
        Renderer::setUniform(Renderer::ObjMtx, view * bug.transform.GetMatrix());
        heldMesh->Bind();
        heldMesh->Draw();
    }
}

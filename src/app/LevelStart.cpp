/*
 * Prepares the game for the state just entered, depending on whether its name counts as a level.
 * LevelStartHook switches the lights layer, culling and collision to match, and for a level
 * creates the standing objects and the FPS text. The reference and the visibility flag for that
 * text live in function-local statics, which the debug keys share: they find the text through the
 * one and change the other.
 */
#include "app/LevelStart.h"

#include "app/Application.h"
#include "app/ComponentLookup.h"
#include "engine/Engine.h"
#include "foundation/Vector2.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/LightSpriteLayer.h"
#include "graphics/RendererCulling.h"
#include "graphics/SpriteTextComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/TransformComponent.h"
#include "physics/CollisionSystem.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr const char* kStandingObjects[] = {"LevelInitializer", "ControlTower", "DandelionSystem",
                                            "ScreenInsectSystem", "Menu_pause"};

void SetUpFpsText(const std::shared_ptr<Entity>& text) {
    if (!text)
        return;
    if (const auto component = text->GetComponent<SpriteTextComponent>()) {
        component->SetSpriteLayer("HUDLayer");
        component->color.value = Color(255, 0, 0, 255);
        // The largest int, so no other z-order can be higher.
        component->setZOrder(2147483647);
        component->setVisible(FpsTextVisible());
    } else {
        static std::weak_ptr<Entity> warned;
        WarnOnce(warned, text, "LevelStartHook", "the \"SpriteText\" object has no SpriteTextComponent.");
    }
    const auto transform = text->GetComponent<TransformComponent>();
    if (!transform) {
        static std::weak_ptr<Entity> warned;
        WarnOnce(warned, text, "LevelStartHook", "the \"SpriteText\" object has no TransformComponent.");
        return;
    }
    transform->transform.get().scale = Vector2(0.3f, 0.3f);
}

} // namespace

int LevelNumber(const std::string& stateName) {
    // The first five characters are skipped without being compared. "Level12" gives 12, and so
    // would any other five letters before it; "Level" alone leaves an empty rest, which reads as
    // 0.
    if (stateName.size() < 5)
        return 0;
    // atoi's reading (spaces, a sign, digits), but a number beyond int saturates instead of being
    // undefined.
    const long long value = std::strtoll(stateName.c_str() + 5, nullptr, 10);
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool IsLevelState(const std::string& stateName) {
    // "Level14" is a level and "Level15" is not. A name without a number gives 0 and so passes as
    // a level; a new screen therefore needs a number of 15 or more in its name.
    return LevelNumber(stateName) <= 14;
}

std::weak_ptr<Entity>& FpsTextReference() {
    // A weak reference does not keep the text alive, so users must lock it and expect null.
    static std::weak_ptr<Entity> text;
    return text;
}

bool& FpsTextVisible() {
    static bool visible = false;
    return visible;
}

void LevelStartHook() {
    // Decided once from the current state's name, so that lights, culling and collision cannot
    // disagree.
    const bool level = IsLevelState(Application::getInstance().getCurrentStateName());
    // A screen after a level must not stay darkened by the level's lights.
    if (GraphicsSystem* graphics = Engine::find<GraphicsSystem>())
        if (const auto lights = graphics->getSpriteLayer<LightSpriteLayer>("LightsLayer"))
            lights->visible = level;
    // Off-screen objects are culled only in levels.
    Renderer::setCullingEnabled(level);
    CollisionSystem* collision = Engine::get<CollisionSystem>();
    if (!level) {
        collision->setActive(false);
        return;
    }
    collision->setActive(true);
    for (const char* name : kStandingObjects)
        Factory::CreateArchetype(name, true);

    // Near the top left corner of the virtual screen.
    const std::shared_ptr<Entity> text =
        Factory::CreateArchetypeAt("SpriteText", Vector2(1280.0f * -0.49f, 720.0f * 0.47f));
    // The text stands at about (-627, 338), while the corner of the virtual screen is at (-640,
    // 360). The reference is replaced at every level start, so the debug keys act on the new text.
    FpsTextReference() = text;
    SetUpFpsText(text);
}

/*
 * Sets up the arrow menu and keeps its choices between runs. Load reads the layout and the list of
 * arrows, and Initialize then builds the sprites from them, subscribes the handlers and registers
 * the states, so the data has to be loaded first. An arrow is known by its index in
 * arrowSelectionObjects, with -1 for none; currentIndex goes into checkpoint records and the fast
 * slots go into the save slot. Sprites, player and mana bar are held through weak pointers, so
 * code that touches them locks first and does nothing when the object is gone.
 */
#include "game/player/ArrowSelectionMenu.h"

#include "app/ControlType.h"
#include "app/InputEvents.h"
#include "engine/Engine.h"
#include "foundation/JsonUtils.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "game/level/CheckpointEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "game/player/PlayerDiesEvent.h"
#include "game/ui/SlotSelectionComponent.h"
#include "foundation/events/ListenerHandler.h"
#include "graphics/Animation.h"
#include "graphics/AnimationComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderToTextureLayer.h"
#include "graphics/RenderableComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "objects/ObjectHierarchyComponent.h"
#include "objects/TransformComponent.h"

#include <climits>

namespace {

// The stored form of -1. It lies above INT_MAX, so it can't be mistaken for a real index and
// ReadIndex turns it back into -1.
constexpr unsigned kEmptySlot = 4294967295u;
constexpr float kPi = 3.1415927f;

// A saved index: an unsigned number that fits an int, else empty (-1), so that neither a
// text nor a negative number throws.
int ReadIndex(const Json::Value& value) {
    if (!value.isUInt())
        return -1;
    const unsigned index = value.asUInt();
    // The limit is checked while the value is still unsigned, because a number above INT_MAX has
    // no equal int: 3 gives 3, 4294967295 gives -1.
    return index > static_cast<unsigned>(INT_MAX) ? -1 : static_cast<int>(index);
}

Json::UInt WriteIndex(int index) { return static_cast<Json::UInt>(index < 0 ? kEmptySlot : index); }

void Warn(const char* operation, const std::string& what) {
    GetLogStream() << "WARNING ArrowSelectionMenu::" << operation << ": " << what << std::endl;
}

// A "SpriteAnim" or "Sprite" object placed and drawn in the layer.
std::shared_ptr<Entity> MakeSprite(const char* archetype, const Vector2& position, const Vector2& scale,
                                   int zOrder, const std::string& texture, const std::string& layer) {
    // Callers keep the result in a weak_ptr, so the menu does not hold its sprites alive.
    const std::shared_ptr<Entity> sprite = Factory::CreateArchetype(archetype, true);
    if (!sprite)
        return nullptr;
    if (const auto transform = sprite->GetComponent<TransformComponent>())
        transform->transform.value = Transform(position, scale, 0.0f);
    if (const auto renderable = sprite->GetComponent<RenderableComponent>()) {
        renderable->setZOrder(zOrder);
        renderable->SetTexture(texture);
        renderable->SetSpriteLayer(layer);
    }
    // An object without an AnimationComponent skips this step. For the others "highlight" becomes
    // the current animation, which SetHighlighted later looks up to switch frames.
    if (const auto animation = sprite->GetComponent<AnimationComponent>()) {
        animation->SetAnimation("highlight", "arrow_menu_highlight");
        animation->ChangeAnimation("highlight", false, false);
    }
    return sprite;
}

// A null entity, or one without a renderable, is left alone, so callers can pass the result of
// lock() directly.
void SetVisible(const std::shared_ptr<Entity>& entity, bool visible) {
    if (const auto renderable = entity ? entity->GetComponent<RenderableComponent>() : nullptr)
        renderable->setVisible(visible);
}

// Any control type other than the controller gets the keyboard picture.
const char* BackgroundTexture(unsigned char controlType) {
    return controlType == kControlController ? "ArrowSelection_Buttons_Controller"
                                             : "ArrowSelection_Buttons_Keyboard";
}

} // namespace

void ArrowSelectionMenu::ArrowSelectionObject::Load(const Json::Value& value) {
    // A missing key reads as a null value, which JsonCpp converts to an empty string, so an
    // incomplete entry still loads.
    texture_name_bar = value["texture_name_bar"].asString();
    texture_name_menu = value["texture_name_menu"].asString();
    arrow_name = value["arrow_name"].asString();
}

Json::Value ArrowSelectionMenu::ArrowSelectionObject::Save() const {
    Json::Value value(Json::objectValue);
    // Only the names are stored; icon and plate are created anew by BuildRing.
    value["texture_name_bar"] = texture_name_bar;
    value["texture_name_menu"] = texture_name_menu;
    value["arrow_name"] = arrow_name;
    return value;
}

void ArrowSelectionMenu::ArrowSelectionObject::SetHighlighted(bool on) const {
    const std::shared_ptr<Entity> sprite = icon.lock();
    const auto animation = sprite ? sprite->GetComponent<AnimationComponent>() : nullptr;
    const auto sheet = animation ? animation->getCurrentAnimation() : nullptr;
    const unsigned frame = on ? 1u : 0u;
    // The frame is set only if the sheet has it: a sheet with a single frame stays on frame 0 when
    // highlighting is switched on.
    if (sheet && sheet->getFrames() > frame)
        animation->setCurrentFrame(frame);
}

ArrowSelectionMenu::ArrowSelectionMenu() : StateMachineComponent("ArrowSelectionMenu") {}

// The members are listed by hand, so a new field has to be added here too or a clone starts with
// its default. The copied weak pointers refer to the source's sprites until the clone's own
// Initialize builds its ring and slots.
ArrowSelectionMenu::ArrowSelectionMenu(const ArrowSelectionMenu& other)
    : StateMachineComponent(other), appearingTime(other.appearingTime), fullLayerScale(other.fullLayerScale),
      layerScale(other.layerScale), holdTimer(other.holdTimer), arrowZOrder(other.arrowZOrder),
      arrowScale(other.arrowScale), highlightedArrowScale(other.highlightedArrowScale),
      plateScale(other.plateScale), highlightedPlateScale(other.highlightedPlateScale),
      circleRadius(other.circleRadius), open(other.open), playerDead(other.playerDead), player(other.player),
      manaBar(other.manaBar), arrowIcon(other.arrowIcon), fastSelectionBackground(other.fastSelectionBackground),
      layerName(other.layerName), menuLayer(other.menuLayer),
      fastSelectionBackgroundTransform(other.fastSelectionBackgroundTransform), flash(other.flash),
      flashCounter(other.flashCounter), currentIndex(other.currentIndex), confirmedIndex(other.confirmedIndex),
      arrowSelectionObjects(other.arrowSelectionObjects), fastArrowSelectionScale(other.fastArrowSelectionScale),
      fastArrowSelectionPositions(other.fastArrowSelectionPositions), fastSlots(other.fastSlots) {}

void ArrowSelectionMenu::Load(const Json::Value& value) {
    // Shared by icon and plate, so both grow by the same ratio when highlighted. A missing key
    // reads as 0, which would shrink the highlighted arrow to nothing.
    const float factor = value["highlighted_size_scale_factor"].asFloat();
    Utils::LoadValue(value["quellon_scale"], plateScale);
    // The data gives sizes in the pictures' own proportions.
    plateScale = Vector2(plateScale.x * 2.3f, plateScale.y * 1.85f);
    // Derived after the proportions are applied: a "quellon_scale" of (1, 1) gives a plate of
    // (2.3, 1.85), and a factor of 2 gives a highlighted plate of (4.6, 3.7).
    highlightedPlateScale = plateScale * factor;
    Utils::LoadValue(value["arrow_z_order"], arrowZOrder);
    // Starts from a fresh vector so that no scale from an earlier load enters the multiplication
    // below.
    arrowScale = Vector2();
    Utils::LoadValue(value["arrow_scale"], arrowScale);
    arrowScale = Vector2(arrowScale.x * 3.0f, arrowScale.y * 2.21f);
    highlightedArrowScale = arrowScale * factor;
    circleRadius = value["circle_radius"].asFloat();
    layerName = value["layer_name"].asString();
    Utils::LoadValue(value["fast_arrow_select_bg_trans"], fastSelectionBackgroundTransform);
    fastSelectionBackgroundTransform.scale = Vector2(fastSelectionBackgroundTransform.scale.x * 9.54f,
                                                     fastSelectionBackgroundTransform.scale.y * 2.31f);
    // Compared in CheckTriggerUpdate with the summed dt, so it uses the same unit. With 0 the
    // first update already counts as a hold.
    holdTimer.duration = value["arrow_change_time"].asFloat();
    Utils::LoadValue(value["fast_arrow_selection_scale"], fastArrowSelectionScale);
    // Only four slots exist: further positions have nowhere to go.
    const Json::Value& positions = value["fast_arrow_selection_positions"];
    // A null entry keeps the position its slot already has, so the data can set a later slot
    // without setting the ones before it.
    if (positions.isArray())
        for (Json::ArrayIndex i = 0; i < positions.size() && i < fastArrowSelectionPositions.size(); ++i)
            if (!positions[i].isNull())
                Utils::ReadValue(positions[i], fastArrowSelectionPositions[i]);
    appearingTime = value["appearing_time"].asFloat();
    const Json::Value& objects = value["arrow_selection_objects"];
    // Replacing the whole list also drops the weak pointers of the previous objects. Anything but
    // an array gives an empty list, and then no index is valid.
    arrowSelectionObjects.assign(objects.isArray() ? objects.size() : 0u, ArrowSelectionObject());
    for (Json::ArrayIndex i = 0; i < arrowSelectionObjects.size(); ++i)
        arrowSelectionObjects[i].Load(objects[i]);
}

Json::Value ArrowSelectionMenu::Save() const {
    Json::Value value(Json::objectValue);
    value["arrow_z_order"] = arrowZOrder;
    value["arrow_scale"] = Utils::ToJson(arrowScale);
    value["circle_radius"] = static_cast<double>(circleRadius);
    value["layer_name"] = layerName;
    value["appearing_time"] = static_cast<double>(appearingTime);
    value["first_arrow_name"] = "arrow";
    Json::Value objects(Json::arrayValue);
    // The order is part of the meaning of saved data: checkpoint and fast slot indices count into
    // this list, so rearranging the arrows changes what an existing save selects.
    for (const ArrowSelectionObject& object : arrowSelectionObjects)
        objects.append(object.Save());
    value["arrow_selection_objects"] = objects;
    return value;
}

// The order of the steps matters. Player and mana bar are looked up before SetMenuOpen and
// HighlightArrow use them, and the ring exists before an arrow in it is highlighted.
void ArrowSelectionMenu::Initialize() {
    using M = ArrowSelectionMenu;
    kesh::ListenerHandler& listener = getOwner()->getEventListener();
    listener.Subscribe<M, const KeyDownEvent>(this, &M::OnKeyDown);
    listener.Subscribe<M, const KeyUpEvent>(this, &M::OnKeyUp);
    listener.Subscribe<M, const PlayerDiesEvent>(this, &M::OnPlayerDies);
    listener.Subscribe<M, const CheckpointTakenEvent>(this, &M::OnCheckpointTaken);
    listener.Subscribe<M, const CheckpointLoadEvent>(this, &M::OnCheckpointLoad);
    listener.Subscribe<M, const ControlTypeChangeEvent>(this, &M::OnControlTypeChange);
    // ChangeState finds the states by these names. Idle waits for input, CheckTrigger measures how
    // long the key is held, Active shows the ring, and Inactive shrinks it and hands over a
    // pending choice before returning to Idle.
    AddState(this, "Active", &M::ActiveEnter, &M::ActiveUpdate, &M::ActiveExit);
    AddState(this, "Inactive", &M::InactiveEnter, &M::InactiveUpdate, &M::InactiveExit);
    AddState(this, "CheckTrigger", &M::CheckTriggerEnter, &M::CheckTriggerUpdate, nullptr);
    AddState(this, "Idle", nullptr, &M::IdleUpdate, nullptr);
    SetInitialState("Idle");

    player = Factory::FindObject("red_davide");
    manaBar = Factory::FindObject("ManaBar");
    if (player.expired())
        Warn("Initialize", "no object \"red_davide\".");
    BuildRing();
    const std::shared_ptr<Entity> bar = manaBar.lock();
    const auto hierarchy = bar ? bar->GetComponent<ObjectHierarchyComponent>() : nullptr;
    arrowIcon = hierarchy ? hierarchy->FindChild("arrow_icon") : nullptr;
    // The flash is created only if the bar has an arrow icon, because it takes its place from that
    // icon. Otherwise flash stays empty and PlaySelectionFeedback returns early.
    if (const std::shared_ptr<Entity> icon = arrowIcon.lock()) {
        const auto transform = icon->GetComponent<TransformComponent>();
        flash = Factory::CreateArchetypeAt("player_die_flash",
                                           transform ? transform->getWorldTransform().translation : Vector2());
        if (const std::shared_ptr<Entity> shown = flash.lock()) {
            if (const auto renderable = shown->GetComponent<RenderableComponent>()) {
                renderable->SetSpriteLayer("HUDLayer");
                renderable->setVisible(false);
            }
            if (const auto flashTransform = shown->GetComponent<TransformComponent>())
                flashTransform->transform.value.scale = Vector2(120.0f, 120.0f);
        }
    } else {
        Warn("Initialize", "no \"ManaBar\" with an \"arrow_icon\".");
    }
    BindMenuLayer();
    SetupFastSelection();
    SetMenuOpen(false);
    // Takes effect only if arrow 0 is unlocked and is not the dash arrow. It sets currentIndex but
    // not confirmedIndex, so the choice reaches the player's control later, through InactiveUpdate
    // or another selection.
    HighlightArrow(0);
}

// Opening and closing write the scale of the layer itself. Without this reset a later
// BindMenuLayer could read a half-shrunk scale and take it for the full size.
void ArrowSelectionMenu::Terminate() {
    if (const auto layer = menuLayer.lock())
        layer->texture_transform.scale = fullLayerScale;
}

// Places the icons clockwise from the top. With five arrows the step is 72 degrees and the angles
// are 90, 18, -54, -126 and -198; the shift then moves the third to -50 and the fourth to -130.
// AngleToArrowIndex works with the unshifted angles, so a change to the start or direction here
// has to be made there too.
void ArrowSelectionMenu::BuildRing() {
    const std::size_t n = arrowSelectionObjects.size();
    if (n == 0)
        return;
    const float step = 360.0f / static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) {
        float degrees = 90.0f - static_cast<float>(i) * step;
        // The two lower icons are pushed apart a little.
        if (i == 2)
            degrees += 4.0f;
        else if (i == 3)
            degrees -= 4.0f;
        const float radians = degrees * kPi / 180.0f;
        const Vector2 position(circleRadius * math::Cos(radians), circleRadius * math::Sin(radians));
        ArrowSelectionObject& object = arrowSelectionObjects[i];
        object.icon = MakeSprite("SpriteAnim", position, arrowScale, arrowZOrder, object.texture_name_menu, layerName);
        // One z-order below the icon, so the plate stays behind it. RefreshArrowAvailability later
        // swaps the texture to show whether the arrow can be used.
        object.plate = MakeSprite("Sprite", position, plateScale, arrowZOrder - 1, "La_Piedra", layerName);
    }
}

void ArrowSelectionMenu::BindMenuLayer() {
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    const std::shared_ptr<RenderToTextureLayer> layer =
        graphics ? graphics->getSpriteLayer<RenderToTextureLayer>(layerName) : nullptr;
    // Without the layer menuLayer stays empty, and the methods that scale, move or show it skip
    // their work.
    if (!layer) {
        Warn("Initialize", "\"" + layerName + "\" is no render-to-texture layer.");
        return;
    }
    const std::shared_ptr<Camera> camera = layer->getCamera();
    const std::shared_ptr<Entity> cameraOwner = camera ? camera->getOwner() : nullptr;
    // The ring is laid out around the origin, so the layer's camera has to look there for the ring
    // to be centred in the texture.
    if (const auto transform = cameraOwner ? cameraOwner->GetComponent<TransformComponent>() : nullptr)
        transform->transform.value.translation = Vector2();
    layer->visible = false;
    menuLayer = layer;
    // Has to be read before the first animation step, since ApplyLayerScale overwrites this value.
    fullLayerScale = layer->texture_transform.scale;
    layerScale = Interpolator<Vector2>();
    layerScale.setActive(false);
    // A single key frame whose values are placeholders: ActiveEnter and InactiveEnter rewrite its
    // ends and time before each run.
    layerScale.AddKeyFrame(Vector2(), Vector2(), 0.0f);
    layerScale.setInterpFunction(4);
}

void ArrowSelectionMenu::SetupFastSelection() {
    const Transform& placement = fastSelectionBackgroundTransform;
    fastSelectionBackground = MakeSprite("Sprite", placement.translation, placement.scale, arrowZOrder - 1,
                                         BackgroundTexture(ControlType), layerName);
    // MakeSprite takes no orientation, so the one from the data is applied afterwards.
    if (const auto transform = fastSelectionBackground.lock()
                                   ? fastSelectionBackground.lock()->GetComponent<TransformComponent>()
                                   : nullptr)
        transform->transform.value.orientation = placement.orientation;
    for (std::size_t i = 0; i < fastSlots.size(); ++i) {
        fastSlots[i].arrowIndex = -1;
        fastSlots[i].icon = MakeSprite("SpriteAnim", fastArrowSelectionPositions[i], fastArrowSelectionScale,
                                       arrowZOrder, std::string(), layerName);
        // An icon stays hidden as long as its slot is empty; filling the slot shows it.
        SetVisible(fastSlots[i].icon.lock(), false);
    }
    // Comes last because it sets textures on the icons created in the loop above.
    LoadFastSelectionArrows();
}

void ArrowSelectionMenu::LoadFastSelectionArrows() {
    const Json::Value slot = SlotSelectionComponent::LoadCurrentSlot();
    if (!slot.isObject() || !slot.isMember("fast_selection_arrows"))
        return;
    const Json::Value& saved = slot["fast_selection_arrows"];
    if (!saved.isArray())
        return;
    // With five arrows, a saved [2, 4294967295, 9, 0] fills the first slot with arrow 2 and the
    // last with arrow 0. The empty mark and the index 9, which names no arrow, leave their slots
    // empty.
    for (Json::ArrayIndex i = 0; i < fastSlots.size() && i < saved.size(); ++i) {
        const int index = ReadIndex(saved[i]);
        if (!IsIndex(index))
            continue;
        fastSlots[i].arrowIndex = index;
        const std::shared_ptr<Entity> icon = fastSlots[i].icon.lock();
        SetVisible(icon, true);
        if (const auto renderable = icon ? icon->GetComponent<RenderableComponent>() : nullptr)
            renderable->SetTexture(arrowSelectionObjects[static_cast<std::size_t>(index)].texture_name_menu);
    }
}

void ArrowSelectionMenu::SaveFastSelectionArrows() const {
    // The whole save slot is read, one key is replaced and everything is written back, so the
    // other data in it survives. With no slot data to extend, nothing is written.
    Json::Value slot = SlotSelectionComponent::LoadCurrentSlot();
    if (!slot.isObject() || slot.empty())
        return;
    Json::Value indices(Json::arrayValue);
    for (const FastSlot& fast : fastSlots)
        indices.append(WriteIndex(fast.arrowIndex));
    slot["fast_selection_arrows"] = indices;
    SlotSelectionComponent::SaveCurrentSlot(slot);
}

// Puts the arrow into the first empty slot and saves at once. An unknown name or four full slots
// change nothing.
void ArrowSelectionMenu::AddFastSelectionArrow(const std::string& arrow_name) {
    std::size_t object = 0;
    while (object < arrowSelectionObjects.size() && arrowSelectionObjects[object].arrow_name != arrow_name)
        ++object;
    if (object == arrowSelectionObjects.size())
        return;
    for (FastSlot& fast : fastSlots) {
        if (fast.arrowIndex != -1)
            continue;
        fast.arrowIndex = static_cast<int>(object);
        const std::shared_ptr<Entity> icon = fast.icon.lock();
        if (const auto renderable = icon ? icon->GetComponent<RenderableComponent>() : nullptr) {
            renderable->SetTexture(arrowSelectionObjects[object].texture_name_menu);
            renderable->setVisible(true);
        }
        SaveFastSelectionArrows();
        return;
    }
}

void ArrowSelectionMenu::OnPlayerDies(const PlayerDiesEvent&) {
    // Set before the change of state: leaving Active calls SetMenuOpen(false), which must not push
    // a dead player's control into "Idle".
    playerDead = true;
    ChangeState("Inactive");
}

void ArrowSelectionMenu::OnCheckpointTaken(const CheckpointTakenEvent& event) {
    Json::Value record(Json::objectValue);
    // With no arrow chosen the empty mark is written, which OnCheckpointLoad reads back as -1.
    record["selected_arrow_index"] = WriteIndex(currentIndex);
    event.payload["arrow_selection_menu"] = record;
}

void ArrowSelectionMenu::OnCheckpointLoad(const CheckpointLoadEvent& event) {
    if (!event.payload || !event.payload->isObject())
        return;
    const Json::Value& record = (*event.payload)["arrow_selection_menu"];
    // A checkpoint without this record leaves the present selection as it is.
    if (record.isNull())
        return;
    // A malformed record counts as no selection. ApplySelection ignores -1, so the player's
    // control then keeps the arrow it has.
    currentIndex = record.isObject() ? ReadIndex(record["selected_arrow_index"]) : -1;
    ApplySelection(currentIndex);
    if (currentIndex != -1)
        PlaySelectionFeedback(false);
}

// The picture follows the type carried by the event, so it does not depend on whether the global
// ControlType has changed yet.
void ArrowSelectionMenu::OnControlTypeChange(const ControlTypeChangeEvent& event) {
    const std::shared_ptr<Entity> background = fastSelectionBackground.lock();
    if (const auto renderable = background ? background->GetComponent<RenderableComponent>() : nullptr)
        renderable->SetTexture(BackgroundTexture(event.newType));
}

bool ArrowSelectionMenu::IsIndex(int index) const {
    // The cast makes one comparison cover both ends: -1 becomes 4294967295, which is not below the
    // list's size.
    return static_cast<unsigned>(index) < arrowSelectionObjects.size();
}

// Looked up anew on each call, since the player may be gone. Callers have to handle null.
std::shared_ptr<PlayerControlComponent> ArrowSelectionMenu::Control() const {
    const std::shared_ptr<Entity> hero = player.lock();
    return hero ? hero->GetComponent<PlayerControlComponent>() : nullptr;
}

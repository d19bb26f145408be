#pragma once
// The choice of the arrow the bow shoots. Holding "change_arrow" opens a ring of arrow icons,
// drawn into a render-to-texture layer that grows around the hero; a tap or the wheel cycles.
// Four fast slots, kept in the save slot, hold arrows for one-key choice. The chosen arrow goes
// to the bow and to the mana bar's picture with a flash.
#include "foundation/CoolDown.h"
#include "foundation/Interpolator.h"
#include "foundation/Persistence.h"
#include "foundation/Transform.h"
#include "foundation/Vector2.h"
#include "objects/StateMachineComponent.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CheckpointLoadEvent;
class CheckpointTakenEvent;
class ControlTypeChangeEvent;
class Entity;
class KeyDownEvent;
class KeyUpEvent;
class PlayerControlComponent;
class PlayerDiesEvent;
class RenderToTextureLayer;

class ArrowSelectionMenu : public StateMachineComponent {
public:
    // One arrow of the ring.
    class ArrowSelectionObject : public IPersistable {
    public:
        void Load(const Json::Value& value) override;
        Json::Value Save() const override;
        // Frame 1 of the icon's sheet when on, frame 0 when off.
        void SetHighlighted(bool on) const;

        std::string texture_name_bar;
        std::string texture_name_menu;
        std::string arrow_name;
        std::weak_ptr<Entity> icon;
        std::weak_ptr<Entity> plate;
    };

    struct FastSlot {
        int arrowIndex = -1;
        std::weak_ptr<Entity> icon;
    };

    ArrowSelectionMenu();
    ArrowSelectionMenu(const ArrowSelectionMenu& other);

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    void Load(const Json::Value& value) override;
    Json::Value Save() const override;
    void Initialize() override;
    void Terminate() override;

    // States.
    void IdleUpdate();
    void CheckTriggerEnter();
    void CheckTriggerUpdate();
    void ActiveEnter();
    void ActiveUpdate();
    void ActiveExit();
    void InactiveEnter();
    void InactiveUpdate();
    void InactiveExit();

    // Event handlers.
    void OnKeyDown(const KeyDownEvent& event);
    void OnKeyUp(const KeyUpEvent& event);
    void OnPlayerDies(const PlayerDiesEvent& event);
    void OnCheckpointTaken(const CheckpointTakenEvent& event);
    void OnCheckpointLoad(const CheckpointLoadEvent& event);
    void OnControlTypeChange(const ControlTypeChangeEvent& event);

    // Selection.
    void PlaySelectionFeedback(bool flash);
    void SelectArrowByName(const std::string& arrow_name);
    void AddFastSelectionArrow(const std::string& arrow_name);
    void SaveFastSelectionArrows() const;
    bool IsArrowUnlocked(int index) const;
    bool IsArrowUnlocked(const std::string& name) const;
    bool RefreshArrowAvailability();
    bool CanOpenMenu();
    void HighlightArrow(int index);
    void ApplySelection(int index);
    void SelectNextArrow();
    void SelectPreviousArrow();
    void FastSelect(int slot);
    void SetMenuOpen(bool open);
    void SlideManaBar(bool open) const;
    int GetPointedArrowIndex() const;
    int AngleToArrowIndex(float degrees) const;
    void FollowPlayer();
    void HandleMouseWheel();

    float appearingTime = 0.3f;
    Vector2 fullLayerScale;
    Interpolator<Vector2> layerScale;
    CoolDown holdTimer;
    int arrowZOrder = 0;
    Vector2 arrowScale;
    Vector2 highlightedArrowScale;
    Vector2 plateScale;
    Vector2 highlightedPlateScale;
    float circleRadius = 100.0f;
    bool open = false;
    bool playerDead = false;
    std::weak_ptr<Entity> player;
    std::weak_ptr<Entity> manaBar;
    std::weak_ptr<Entity> arrowIcon;
    std::weak_ptr<Entity> fastSelectionBackground;
    std::string layerName;
    std::weak_ptr<RenderToTextureLayer> menuLayer;
    Transform fastSelectionBackgroundTransform;
    std::weak_ptr<Entity> flash;
    int flashCounter = 0;
    int currentIndex = -1;
    int confirmedIndex = -1;
    std::vector<ArrowSelectionObject> arrowSelectionObjects;
    Vector2 fastArrowSelectionScale;
    std::array<Vector2, 4> fastArrowSelectionPositions{};
    std::array<FastSlot, 4> fastSlots{};

private:
    // Whether the index names one of the arrow objects; negative indices name none.
    bool IsIndex(int index) const;
    std::shared_ptr<PlayerControlComponent> Control() const;
    // Shot allowed and mana enough: the hold then cycles instead of opening.
    bool IsAimingWithMana() const;
    void BuildRing();
    void BindMenuLayer();
    void SetupFastSelection();
    void LoadFastSelectionArrows();
    void PutCurrentInSlot(int slot);
    void StepFlashCounter();
    void ApplyLayerScale();
    // The player's translation in the view of its renderable's camera.
    bool PlayerInView(Vector2& view) const;
    // Cycles from the current index; the step maps a candidate to the next one.
    void Cycle(int (*step)(int candidate, int n));
};

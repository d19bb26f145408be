#pragma once
// A door: two halves, "Door_Top" and "Door_Bot", that slide apart to open and together to close.
// Closed, the door's own collider blocks the way; while it moves the halves' colliders take over.
// Sticky arrows stuck in it vanish as it opens, wall crawlers on it fall off, and a crawler that
// clings to it keeps it from closing.
#include "foundation/Interpolator.h"
#include "foundation/Property.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <memory>
#include <string>
#include <vector>

class CollisionEndedEvent;
class CollisionStartedEvent;
class Entity;
class TransformComponent;

// Sent to a wall crawler's own entity when the door it touches opens: it starts falling.
class DoorOpenedEvent : public kesh::Event {
public:
    std::weak_ptr<Entity> door;
};

class DoorComponent : public StateMachineComponent {
public:
    DoorComponent();
    DoorComponent(const DoorComponent& other);
    ~DoorComponent() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Initialize() override;

    // Opening again from where the movement stands: the elapsed time is kept.
    void Open(float time, bool playSound);
    // Closes over `time` seconds once no crawler clings to the door; `mode` picks the easing.
    void Close(float time, bool mode);
    void PlaySlamSound();
    // The switch told when a movement ends.
    void SetOpener(const std::shared_ptr<Entity>& entity);

    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCollisionEnded(const CollisionEndedEvent& event);
    void OnHalfCollisionEnded(const CollisionEndedEvent& event);

    bool isClosed() const { return closed; }
    bool isClosing() const { return closing; }
    float getOpenness() const { return openness; }
    float getClosingTime() const { return closingTime; }
    const Interpolator<float>& getInterpolator() const { return doorCurve; }
    const std::vector<std::weak_ptr<Entity>>& getTouching() const { return touching; }
    std::shared_ptr<Entity> getOpener() const { return opener.lock(); }

    Property<bool> cityDoor{"city_door", false};
    Property<bool> cityDoorFlipY{"city_door_flip_y", false};
    Property<Factory::CogPath> switchToDisable{"Switch to disable", Factory::CogPath()};

private:
    void MoveUpdate();
    void MoveExit();
    void TryClosingUpdate();
    void SetHalvesColliders(bool on);
    void SetHalvesGlow(bool on);
    void SetOwnCollider(bool on);
    void RestartParticles();
    void StartCurve(float from, float to, float time);
    const char* MoveSound() const;
    // The opener's switch, when it keeps this door open for good.
    bool OpenerStaysOpen() const;
    void TellOpener();
    void AddTouching(const std::shared_ptr<Entity>& entity);
    void RemoveTouching(const std::shared_ptr<Entity>& entity);
    void Warn(const std::string& missing);

    std::weak_ptr<TransformComponent> topTransform;
    std::weak_ptr<TransformComponent> bottomTransform;
    std::weak_ptr<Entity> topHalf;
    std::weak_ptr<Entity> bottomHalf;
    bool closing = false;
    bool closed = true;
    float closingTime = 0.0f;
    std::weak_ptr<Entity> opener;
    float openness = 0.0f;
    Interpolator<float> doorCurve;
    std::vector<std::weak_ptr<Entity>> touching;
    bool warned = false;
};

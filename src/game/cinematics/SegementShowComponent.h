#pragma once
// A look-out point: its sign lights while the hero stands in its area, and "show_segment" pressed
// there with the hero at rest takes the camera off him, zooms out and glides to a stretch of the
// level with the foreground and the mana bar hidden; the next press brings everything back.
#include "foundation/Property.h"
#include "objects/CogPath.h"
#include "objects/StateMachineComponent.h"

#include <memory>

class CollisionEndedEvent;
class CollisionPersistedEvent;
class CollisionStartedEvent;
class PrettyCameraBehaviorCMP;

class SegementShowComponent : public StateMachineComponent {
public:
    SegementShowComponent();
    SegementShowComponent(const SegementShowComponent& other);
    ~SegementShowComponent() override;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    Json::Value Save() const override { return Json::Value(); }
    bool ReadEditable(const Json::Value& object) override;
    void WriteEditable(Json::Value& object) const override;
    void Edit() override;
    void Initialize() override;
    // A show cut short gives the foreground back; the hero stays held.
    void Terminate() override;

    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCollisionPersisted(const CollisionPersistedEvent& event);
    void OnCollisionEnded(const CollisionEndedEvent& event);

    void SetSegmentShown(bool shown);
    bool isShowing() const { return showing; }

    Property<Factory::CogPath> pathObject{"path_object", Factory::CogPath()};
    Property<float> cameraSize{"camera_size", 1.4f};
    Property<float> interpTime{"camera_interp_time", 1.4f};
    float savedZoom = 1.4f;
    std::weak_ptr<PrettyCameraBehaviorCMP> camera;
    bool showing = false;

private:
    void ShowSegmentEnter();
    void BackFromSegmentEnter();
    void BackFromSegmentUpdate();
    void BackFromSegmentExit();
    void SetSignFrame(unsigned frame, unsigned framesNeeded);
    void ShowLayers(bool visible);
};

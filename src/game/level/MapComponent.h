#pragma once
// A map sign that lights up while the player stands at it: its sprite shows the on texture from
// the player's first contact and the off texture once the player leaves.
#include "objects/Component.h"

#include <memory>
#include <string>

class CollisionEndedEvent;
class CollisionStartedEvent;

class MapComponent : public Component {
public:
    MapComponent() : Component("MapComponent") {}
    MapComponent(const MapComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override { return CloneOf(*this); }
    // "on_texture", "off_texture"; a missing key keeps the name.
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    void Initialize() override;

    std::string on_texture;
    std::string off_texture;

private:
    void OnCollisionStarted(const CollisionStartedEvent& event);
    void OnCollisionEnded(const CollisionEndedEvent& event);
    void Show(const std::string& texture);
};

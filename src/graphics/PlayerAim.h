#pragma once
// What the camera asks of the object it follows to look ahead along a shot: whether it is aiming,
// whether it has mana enough to shoot, and the aim's direction. The player's control component
// implements it; the camera finds it on the followed entity with Entity::GetComponent.
class IPlayerAim {
public:
    virtual ~IPlayerAim() = default;

    // Set while the aiming state runs.
    virtual bool IsAiming() const = 0;
    virtual bool HasEnoughMana() = 0;
    // Radians, counter-clockwise from the x axis.
    virtual float GetAimAngle() = 0;
};

#pragma once
// The mana bar as the camera's cinematic bars move it: out of view while the bars are in. The
// mana component implements it; the camera finds it on the object "ManaBar" with
// Entity::GetComponent.
class IManaBar {
public:
    virtual ~IManaBar() = default;

    // True slides the bar out of view, false brings it back.
    virtual void SlideOut(bool out) = 0;
};

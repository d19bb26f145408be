#pragma once
// The black full-screen fade shared by the screens: the first live "FadingObject", made from its
// archetype when there is none.
#include <memory>

class Entity;
class FadingComponent;

// Empty only when the archetype cannot be made either.
std::shared_ptr<Entity> FindOrMakeFadingObject();
// Its fade; empty without object or fade.
std::shared_ptr<FadingComponent> FadingOf(const std::shared_ptr<Entity>& fading);

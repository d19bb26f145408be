#include "game/ui/SlotSelectionComponent.h"

Json::Value SlotSelectionComponent::LoadCurrentSlot() {
    return Json::Value();
}

void SlotSelectionComponent::SaveCurrentSlot(const Json::Value&) {}

void SlotSelectionComponent::UnlockLevel(unsigned) {}

/*
 * Loads and saves a mana amount on top of the base collectable's data, and passes it to the mana
 * bar on collection.
 */
#include "game/level/ManaCollectableCMP.h"

#include "foundation/JsonUtils.h"
#include "game/level/PickupSupport.h"
#include "game/player/ManaComponent.h"

ManaCollectableCMP::ManaCollectableCMP() : CollectableComponent("ManaCollectableCMP") {}

void ManaCollectableCMP::Load(const Json::Value& value) {
    CollectableComponent::Load(value);
    // Cleared first, so reloading without the key leaves 0, not the old amount.
    rechargeAmount = 0;
    Utils::LoadValue(value["recharge_amount"], rechargeAmount);
}

Json::Value ManaCollectableCMP::Save() const {
    Json::Value out = CollectableComponent::Save();
    out["recharge_amount"] = rechargeAmount;
    return out;
}

void ManaCollectableCMP::OnCollected() {
    if (const auto mana = FindManaBar())
        CreditMana(*mana, rechargeAmount);
}

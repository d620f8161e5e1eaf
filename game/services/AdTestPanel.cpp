/*
 * Writes a test ad's details, remaining time and reward text into labels, skipping those not set.
 */
#include "game/services/AdTestPanel.h"

#include <cmath>

namespace Velqor {

void AdTestPanel::Present(const std::string& aKind, const std::string& aPlace) {
    if (title) title->SetText("TEST AD: " + aKind);
    if (place) place->SetText("place: " + aPlace);
    if (reward) reward->SetText("");
}

void AdTestPanel::SetRemaining(float aSeconds) {
    // Rounds up: 4.2 shows as 5, and negatives show as 0.
    if (countdown) countdown->SetText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, aSeconds)))));
}

void AdTestPanel::SetReward(const std::string& aText) {
    if (reward) reward->SetText(aText);
}

} // namespace Velqor

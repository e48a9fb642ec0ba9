/*
 * Clears the static login state in place; resetForTests() goes through reset() on a temporary
 * instance, then sets the fields that need another value for tests.
 */
#include "common/ClientConfig.h"

namespace velloran {

void ClientConfig::reset() {
    guest = false;
    enableTournaments = false;
    serverTimeDiff = 0;
    player.reset();
    latestResultV2 = nullptr;
    coinPromotions.clear();
    diamondPromotions.clear();
    xpLevels.clear();
    bonusAmounts.clear();
    mergeAccounts = false;
}

void ClientConfig::resetForTests() {
    ClientConfig().reset();
    guest = true;
    serverUrl.clear();
    desktopClient = false;
}

}  // namespace velloran

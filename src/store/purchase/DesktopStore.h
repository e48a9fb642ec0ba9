#pragma once

#include <map>
#include <string>

#include "platform/ext/InAppPurchase.h"

namespace velloran {

// The desktop build's own store: the twelve coin products at fixed US dollar prices, receipts
// signed with the deployment settings' store signing key. Installed by the desktop entry point,
// so that the desktop build buys coins the real way (the game server credits them).
class DesktopStore {
public:
    static std::map<std::string, pf::ext::DesktopInAppPurchase::Price> priceList();
    static void install(const std::string& signingKey);
};

}  // namespace velloran

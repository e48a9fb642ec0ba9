/*
 * Chooses between the platform and the local facade by whether a store extension is installed, and
 * holds the one instance in a shared slot.
 */
#include "common/DebugConsole.h"
#include "common/Util.h"
#include "platform/ext/InAppPurchase.h"
#include "store/purchase/IPurchaseFacade.h"
#include "store/purchase/MockPurchaseFacade.h"
#include "store/purchase/PurchaseFacade.h"

namespace velloran {

namespace {

// A function-local static, built on first use, so it does not depend on the initialisation order
// of other statics.
std::shared_ptr<IPurchaseFacade>& facade() {
    static std::shared_ptr<IPurchaseFacade> made;
    return made;
}

}  // namespace

std::shared_ptr<IPurchaseFacade> PurchaseFacadeFactory::getPurchaseFacade() {
    std::shared_ptr<IPurchaseFacade>& made = facade();
    // The choice sticks: a store installed after this point is not noticed until the slot is
    // reset.
    if (made) return made;
    DebugConsole& console = DebugConsole::getInstance();
    if (std::shared_ptr<pf::ext::InAppPurchase> store = pf::ext::InAppPurchase::instance()) {
        // The devices' stores and the desktop build's own store all go the real way: the game
        // server credits the purchase.
        console.debug(Util::isIOS() ? "ios" : Util::isAndroid() ? "android" : "desktop store");
        made = std::make_shared<PurchaseFacade>(std::move(store));
    } else {
        console.debug("mock");
        made = std::make_shared<MockPurchaseFacade>();
    }
    return made;
}

void PurchaseFacadeFactory::resetForTests() {
    facade().reset();
}

void PurchaseFacadeFactory::setForTests(std::shared_ptr<IPurchaseFacade> made) {
    // Passing null has the same effect as a reset.
    facade() = std::move(made);
}

}  // namespace velloran

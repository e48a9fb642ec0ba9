#pragma once

#include <memory>

namespace velloran {

class ProtectedNumber;

// The coin balance the app shows and spends, as masked numbers. Replies that carry a new balance
// replace the masked number rather than change it, so a component must take the balance from
// here again (or follow updateBalance) instead of keeping the pointer. Class-level state.
class Balance {
public:
    // The balance shown and spent; 0 at start. Never null.
    static std::shared_ptr<ProtectedNumber>& currentBalance();
    // The balance when the record was loaded, or after a purchase; 0 at start. Never null.
    static std::shared_ptr<ProtectedNumber>& sessionBalance();

    // Tests only: both back to fresh masked zeros.
    static void resetForTests();
};

}  // namespace velloran

/*
 * Keeps the two balance slots as function-local statics and hands them out by reference, so a
 * caller can put a new masked number in place; a slot left null is refilled on the next access.
 */
#include "player/Balance.h"

#include "common/ProtectedNumber.h"

namespace velloran {

std::shared_ptr<ProtectedNumber>& Balance::currentBalance() {
    static std::shared_ptr<ProtectedNumber> balance = std::make_shared<ProtectedNumber>();
    if (!balance) {
        balance = std::make_shared<ProtectedNumber>();
    }
    return balance;
}

std::shared_ptr<ProtectedNumber>& Balance::sessionBalance() {
    static std::shared_ptr<ProtectedNumber> balance = std::make_shared<ProtectedNumber>();
    if (!balance) {
        balance = std::make_shared<ProtectedNumber>();
    }
    return balance;
}

void Balance::resetForTests() {
    currentBalance() = std::make_shared<ProtectedNumber>();
    sessionBalance() = std::make_shared<ProtectedNumber>();
}

}  // namespace velloran

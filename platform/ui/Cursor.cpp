/*
 * Remembers whether a hand cursor is wanted and calls the installed handler only when that
 * changes.
 */
#include "platform/ui/Cursor.h"

namespace pf::ui {

std::function<void(bool)>& Cursor::handler() {
    static std::function<void(bool)> fn;
    return fn;
}

bool& Cursor::state() {
    static bool hand = false;
    return hand;
}

void Cursor::setHandler(std::function<void(bool hand)> fn) {
    handler() = std::move(fn);
}

void Cursor::request(bool hand) {
    if (state() == hand) return;
    state() = hand;
    // Without a handler the change is only recorded.
    if (handler()) handler()(hand);
}

bool Cursor::hand() {
    return state();
}

}  // namespace pf::ui

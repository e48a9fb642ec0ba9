#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "common/JsonValue.h"
#include "common/RecordTypes.h"

namespace velloran {

// The state block "v2" that any server reply may carry: tournaments, keep-alive, the promotion
// event, pending level-up bonuses, gifts and jackpots. The call envelope applies it before the
// caller sees the reply; every reply with a block sets the whole state again (a key left out
// switches its feature off).
//
// What the block hands to parts that live above the core services goes through hooks, which
// those parts install when they start: the boot graph tells whether start-up is done (until then
// the gifts of a block are dropped), the promotion module builds its event record, and the level
// keeper stores the pending bonuses.
class StateBlock {
public:
    struct Hooks {
        std::function<bool()> startupDone;  // UpstartSignals.done has been dispatched
        std::function<std::shared_ptr<PlayerEvent>(const pf::json::Value&)> makePlayerEvent;
        std::function<void(const pf::json::Value&)> storeLevelUpBonus;  // LevelController.levelUpBonus
    };

    static void install(Hooks hooks);
    // Sets the start-up hook alone, leaving the others as they are.
    static void setStartupDone(std::function<bool()> startupDone);
    // Tests only: removes every hook.
    static void reset();

    // A key is present when its value is neither missing, null, false, 0 nor an empty text.
    static bool isPresent(const pf::json::Value& block, std::string_view key);
    // Whether a reply carries a block to apply: a non-empty object under "v2".
    static bool hasBlock(const pf::json::Value& reply);

    // Applies the block, in order: latest block, tournaments, keep-alive, event, level-up bonuses,
    // gifts, jackpots.
    static void apply(const pf::json::Value& block);
};

}  // namespace velloran

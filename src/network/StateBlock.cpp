/*
 * Turns the state block of a server reply into changes of ClientConfig and dispatches of
 * SlotSignals. hasBlock tells whether a reply has something to apply, and apply then walks through
 * the features, using isPresent to decide between on and off. Work for other modules goes through
 * one process-wide set of hooks, each of which may be empty and is tested before it is called.
 */
#include "network/StateBlock.h"

#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "events/PlayerEvent.h"
#include "platform/core/CallbackGuard.h"
#include "platform/json/Numbers.h"

#include <utility>

namespace velloran {

namespace {

StateBlock::Hooks& hooks() {
    static StateBlock::Hooks installed;
    return installed;
}

}  // namespace

// Replaces the whole set: a hook left empty in newHooks is removed, including a start-up hook set
// earlier through setStartupDone.
void StateBlock::install(Hooks newHooks) {
    hooks() = std::move(newHooks);
}

void StateBlock::setStartupDone(std::function<bool()> startupDone) {
    hooks().startupDone = std::move(startupDone);
}

void StateBlock::reset() {
    hooks() = Hooks{};
}

bool StateBlock::isPresent(const pf::json::Value& block, std::string_view key) {
    if (!block.is_object()) {
        return false;
    }
    const auto it = block.find(key);
    if (it == block.end() || it->is_null()) {
        return false;
    }
    if (it->is_boolean()) {
        return it->get<bool>();
    }
    if (it->is_number()) {
        return it->get<double>() != 0;
    }
    if (it->is_string()) {
        return !it->get_ref<const std::string&>().empty();
    }
    // Arrays and objects count as present even when empty, so [] or {} switches a feature on. So
    // does the text "0", since only an empty text is absent.
    return true;
}

bool StateBlock::hasBlock(const pf::json::Value& reply) {
    if (!reply.is_object()) {
        return false;
    }
    const auto it = reply.find("v2");
    return it != reply.end() && it->is_object() && !it->empty();
}

void StateBlock::apply(const pf::json::Value& block) {
    // Stored before the signals go out, so listeners that read latestResultV2 see the block being
    // applied.
    ClientConfig::latestResultV2 = block;

    // Each step runs guarded: a listener that throws is reported, and the rest of the block is
    // still applied.
    pf::core::guarded([&] {
        if (isPresent(block, "tournamentsEnabled")) {
            // Dispatched only on a change from off to on. The flag is set afterwards, so listeners
            // still read the old value, and an exception leaving the dispatch keeps the flag off
            // for the next block to try again.
            if (!ClientConfig::enableTournaments) {
                SlotSignals::enableTournaments.dispatch();
            }
            ClientConfig::enableTournaments = true;
            if (isPresent(block, "tournamentResults")) {
                SlotSignals::tournamentResults.dispatch(block["tournamentResults"]);
            }
        } else {
            if (ClientConfig::enableTournaments) {
                SlotSignals::disableTournaments.dispatch();
            }
            ClientConfig::enableTournaments = false;
        }
    });

    pf::core::guarded([&] {
        // Unlike tournaments, no earlier state is compared: every block dispatches enable or
        // disable again, so listeners must bear repeats. A delay of 0 counts as absent and sends
        // no update.
        if (isPresent(block, "keepAliveEnabled")) {
            SlotSignals::enableKeepAlive.dispatch();
            if (isPresent(block, "keepAliveWifiDelay")) {
                SlotSignals::updateKeepAliveWifiDelay.dispatch(
                    pf::json::toNumber(block["keepAliveWifiDelay"]));
            }
        } else {
            SlotSignals::disableKeepAlive.dispatch();
        }
    });

    pf::core::guarded([&] {
        if (isPresent(block, "event")) {
            const Hooks& installed = hooks();
            std::shared_ptr<PlayerEvent> event;
            // Without an installed factory the record is built by PlayerEvent::fromJson.
            event = installed.makePlayerEvent ? installed.makePlayerEvent(block["event"])
                                              : PlayerEvent::fromJson(block["event"]);
            SlotSignals::event.dispatch(event);
        } else {
            SlotSignals::noEvent.dispatch();
        }
    });

    pf::core::guarded([&] {
        if (isPresent(block, "levelUpBonus") && hooks().storeLevelUpBonus) {
            hooks().storeLevelUpBonus(block["levelUpBonus"]);
        }
    });

    pf::core::guarded([&] {
        if (isPresent(block, "rewards")) {
            // A missing start-up hook counts as not done, so rewards are dropped then too.
            const bool startupDone = hooks().startupDone && hooks().startupDone();
            if (startupDone) {
                SlotSignals::rewardData.dispatch(block["rewards"]);
            }
        }
    });

    pf::core::guarded([&] {
        if (isPresent(block, "jackpotsV2")) {
            SlotSignals::jackpotData.dispatch(block["jackpotsV2"]);
        }
    });
}

}  // namespace velloran

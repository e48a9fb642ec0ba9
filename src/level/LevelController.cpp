/*
 * Keeps the running XP total and derives the level, the progress and the player's promotion values
 * from it. An updateXP signal enters addXP(), which calls calculate() and progressOf(), announces
 * a rise through levelUp and ends in publishProgress(). The class listens to its own levelUp
 * signal, and that is how reportLevel() sends the new level to the server. Replies come back
 * later, store or clear the pending bonuses and are passed on over the bus.
 */
#include "level/LevelController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "network/requests/CollectLevelUpBonusRequest.h"
#include "network/requests/UpdateLevelRequest.h"
#include "platform/core/CallbackGuard.h"
#include "platform/json/Json.h"
#include "player/Player.h"

namespace velloran {

namespace {

// NaN marks a threshold that doesn't exist. It compares unequal to everything, itself included, so
// test it with std::isnan.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The signed index lets callers pass count - 1 or a level past the end and get the fallback
// instead of a bad read.
double entryAt(const std::vector<double>& list, int64_t index, double fallback) {
    return index >= 0 && index < static_cast<int64_t>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                                   : fallback;
}

std::string numberText(double value) {
    return pf::json::stringify(value);
}

}  // namespace

LevelController::LevelController() {
    if (instance_) {
        throw std::logic_error("Singleton can only be accessed through LevelController.getInstance()");
    }
    connections_ += SlotSignals::updateXP.add([this](double xp) { addXP(xp); });
    connections_ += SlotSignals::levelUp.add([this](double, double) { reportLevel(); });
    connections_ += SlotSignals::collectLevelUpBonus.add([this](const pf::json::Value&) { collect(); });
    connections_ += SlotSignals::syncNextLevelBonus.add([this] { publishProgress(); });
}

LevelController::~LevelController() = default;

LevelController& LevelController::getInstance() {
    if (!instance_) {
        instance_ = std::make_unique<LevelController>();
    }
    return *instance_;
}

void LevelController::resetInstance() {
    instance_.reset();
}

// Leaves lastResult_, progress_ and the pending bonuses as they are and publishes nothing; the
// next addXP() replaces the first two.
void LevelController::reset() {
    xp_ = 0;
    currentLevel_ = 1;
    firstDetermination_ = true;
}

// The level is the number of thresholds reached, so xpLevels has to be in ascending order. With
// thresholds {0, 100, 300}, bonuses {0, 50, 80}, 350 XP and current level 1, the count is 3, the
// bonus 50 + 80 = 130, the current threshold 300 and the next one NaN.
LevelData LevelController::calculate(double totalXp, int32_t currentLevel,
                                     const std::vector<double>& xpLevels,
                                     const std::vector<double>& bonusAmounts) {
    int32_t count = 0;
    double bonus = 0;
    for (std::size_t i = 0; i < xpLevels.size(); ++i) {
        if (xpLevels[i] <= totalXp) {
            ++count;
            if (count > currentLevel) {
                bonus += entryAt(bonusAmounts, static_cast<int64_t>(i), 0);
            }
        }
    }
    // Level 0 (below the first threshold) requires nothing; past the last there is no next one.
    return LevelData(count, bonus, count == 0 ? 0 : entryAt(xpLevels, count - 1, kNone),
                     entryAt(xpLevels, count, kNone));
}

double LevelController::progressOf(double totalXp, const LevelData& data) {
    const double from = data.getXpRequired();
    const double to = data.getNextXpRequired();
    if (std::isnan(to)) {
        return 1;
    }
    // Catches an unknown start and two equal or falling thresholds, where the division below would
    // fail or turn negative.
    if (std::isnan(from) || !(to > from)) {
        return totalXp >= to ? 1 : 0;
    }
    // With thresholds 100 and 300, 150 XP gives 50 / 200 = 0.25. std::clamp lets NaN through,
    // hence the separate check.
    const double share = (totalXp - from) / (to - from);
    return std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
}

void LevelController::addXP(double xp) {
    xp_ += xp;
    const LevelData data = calculate(xp_, currentLevel_, ClientConfig::xpLevels, ClientConfig::bonusAmounts);
    const int32_t level = data.getLevel();
    const std::shared_ptr<Player>& player = ClientConfig::player;

    // The stored level only rises here; a negative xp lowers xp_ but not currentLevel_. A jump
    // over several levels makes one announcement with the summed bonus.
    if (level > currentLevel_) {
        DebugConsole::getInstance().debug("levelUp level:" + std::to_string(level) + " bonus" +
                                          numberText(data.getBonus()));
        // Set before levelUp goes out, because reportLevel() runs on that signal and reads
        // currentLevel_ rather than the signal's arguments.
        currentLevel_ = level;
        // Before the player is published (the shell's UI set-up may feed the record's XP early)
        // there is no record to update and nothing to announce.
        if (!firstDetermination_ && player) {
            pf::core::guarded([&] {
                player->level = level;
                SlotSignals::levelUp.dispatch(level, data.getBonus());
            });
        }
    }
    DebugConsole::getInstance().debug("current level: " + std::to_string(currentLevel_));
    // From here on level rises are announced. The first call just places the player: a saved total
    // worth level 12 sets the level without twelve levels' worth of bonus being reported.
    firstDetermination_ = false;
    lastResult_ = data;
    progress_ = progressOf(xp_, data);

    if (player) {
        // The first entry at or below the level wins, so the list has to run from the highest
        // level down. At level 30, entries for 50, 20 and 1 give the value of 20; in ascending
        // order the entry for 1 would win.
        for (const Promotion& promotion : ClientConfig::diamondPromotions) {
            if (promotion.level <= level) {
                player->pickBaseLine = promotion.value;
                break;
            }
        }
        for (const Promotion& promotion : ClientConfig::coinPromotions) {
            if (promotion.level <= level) {
                // A value of 1 or less is ignored, and an unchanged one sends no updateDiscount.
                // The search ends at this entry either way, so a lower one can't step in.
                if (promotion.value > 1 && promotion.value != player->getCoinMultiplier()) {
                    player->setCoinMultiplier(promotion.value);
                    SlotSignals::updateDiscount.dispatch();
                }
                break;
            }
        }
    }
    publishProgress();
}

void LevelController::publishProgress() {
    // Before the first calculation there is no result to publish, so an early syncNextLevelBonus
    // is ignored.
    if (!lastResult_) {
        return;
    }
    const std::vector<double>& bonuses = ClientConfig::bonusAmounts;
    // Level n pays bonusAmounts[n - 1], so index currentLevel_ is the bonus of the next level: at
    // level 3, index 3 belongs to level 4 and index 4 to level 5. Past the end of the table both
    // are 0.
    SlotSignals::updateNextLevelBonus.dispatch(currentLevel_, entryAt(bonuses, currentLevel_, 0),
                                               progress_.value_or(0), xp_, lastResult_->getNextXpRequired(),
                                               entryAt(bonuses, static_cast<int64_t>(currentLevel_) + 1, 0));
}

void LevelController::reportLevel() {
    // The callback captures nothing and looks up instance_ when the reply arrives, since the
    // controller may have been destroyed meanwhile. The bonus list is dispatched even then.
    UpdateLevelRequest().exec(currentLevel_, xp_).then([](const pf::json::Value& reply) {
        const pf::json::Value list = reply.value("levelUpBonus", pf::json::Value::array());
        if (instance_) {
            instance_->levelUpBonus_ = list;
        }
        SlotSignals::levelUpBonus.dispatch(list);
    });
}

void LevelController::collect() {
    CollectLevelUpBonusRequest().exec().then([](const pf::json::Value& reply) {
        if (instance_) {
            // Emptied before the signals below go out, so their listeners don't find bonuses that
            // have already been collected.
            instance_->levelUpBonus_ = pf::json::Value::array();
        }
        // A reply without a new balance leaves the shown balance alone rather than zeroing it.
        if (const auto xfeed = reply.find("xfeed"); xfeed != reply.end() && !xfeed->is_null()) {
            SlotSignals::updateCurrentBalance.dispatch(
                std::make_shared<ProtectedNumber>(ProtectedNumber::fromJson(*xfeed)));
        }
        SlotSignals::levelUpBonusCollected.dispatch(reply.value("bonus", pf::json::Value::array()));
    });
}

}  // namespace velloran

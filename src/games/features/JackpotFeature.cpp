/*
 * Follows a game's jackpot, shows its amount on a banner clip and in the paytable, and claims it
 * when a jackpot rule wins. Server data gives a factor; applyData() stores it and updateAmount()
 * multiplies it by the bet into jackpotAmount_, which the display and the claim share. Over a
 * spin, calculateOutcome() clears the last outcome, evaluateOutcome() records the new one and
 * claims, and postSpinActions() celebrates only what was claimed. The clip, the data and the
 * paytable item may arrive in any order, so each step copes with the others being absent.
 */
#include "games/features/JackpotFeature.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "asset/GameSymbol.h"
#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/NumberCounter.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/Util.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paylines/LineResult.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "games/common/topbanner/TopBannerClip.h"
#include "network/requests/ClaimJackpotRequest.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Sprite.h"
#include "platform/json/Fields.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"
#include "player/Player.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

// Marks a factor or amount not yet known. NaN fails every ordered comparison, which is why the
// range tests below are written as negations.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A factor text longer than this is no decimal number a server sends.
constexpr std::size_t kMaxFactorText = 64;

// The decimal value of a factor text; NaN when it is not one whole decimal number.
double decimalOf(const std::string& text) {
    if (text.empty() || text.size() > kMaxFactorText) {
        return kNaN;
    }
    // strtod sets errno on a range error but does not clear it, so an old error would reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, which refuses "12abc"; the range check
    // refuses "1e999" and the finite check "inf".
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) {
        return kNaN;
    }
    return value;
}

void warn(const std::string& message) {
    DebugConsole::getInstance().warn("jackpot: " + message);
}

}  // namespace

// The application signals are joined here and not in setSignals(), so the factor and the game's
// name are tracked before a hub or clip exists. The counter gets this object as its target and
// reports through setValueCallback() and resetCallback().
JackpotFeature::JackpotFeature(Params params)
    : params_(std::move(params)),
      totalJackpot_(kNaN),
      jackpotAmount_(kNaN),
      numberCounter_(std::make_unique<NumberCounter>(*this)),
      claimJackpotRequest_(std::make_unique<ClaimJackpotRequest>()) {
    appConnections_ += SlotSignals::gameLoaded.add([this](const std::string& game) {
        // Must be set before applyData(), which ignores data while no game is known.
        game_ = game;
        const pf::json::Value& block = ClientConfig::latestResultV2;
        if (block.is_object()) {
            if (const pf::json::Value* data = pf::json::find(block, "jackpotsV2")) {
                applyData(*data);
            }
        }
    });
    appConnections_ += SlotSignals::jackpotData.add([this](const pf::json::Value& data) { applyData(data); });
    // A new bet changes the amount at once; passing false for count makes the figure jump instead
    // of run.
    appConnections_ += SlotSignals::betLevelChanged.add([this](double) { updateAmount(true, false); });
}

JackpotFeature::~JackpotFeature() {
    // Both the layer cycle and the message call are stopped here too, for a feature dropped
    // without destroy().
    layerCycle_.cancel();
    message_.cancel();
    if (numberCounter_) {
        numberCounter_->destroy();
    }
}

void JackpotFeature::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    connections_.disconnectAll();
    if (!signals) {
        return;
    }
    connections_ += signals->slotMachineConfig.add([this](const std::shared_ptr<ISlotMachineConfig>& config) {
        if (config) {
            choosePayoutItem(*config);
        }
    });
    connections_ += signals->topBannerClipUsedInFeature.add(
        [this](const std::shared_ptr<TopBannerClip>& clip, const std::shared_ptr<GameSymbol>& symbol) {
            if (clip && symbol && clip->resourceName == params_.graphicsName && symbol->getArmature()) {
                takeClip(symbol->getArmature());
            }
        });
}

void JackpotFeature::choosePayoutItem(const ISlotMachineConfig& config) {
    payoutTableItem_.reset();
    if (const auto items = config.payoutTableLayout()) {
        for (const std::shared_ptr<PayoutTableItem>& item : *items) {
            if (item && item->payoutTableIndex() == params_.paytableIndex) {
                payoutTableItem_ = item;  // the last one counts
            }
        }
    }
    // The amount may have been known before the paytable was, so the chosen item is filled in at
    // once.
    if (payoutTableItem_ && !std::isnan(jackpotAmount_)) {
        payoutTableItem_->setText(NumberFormatUtil::format(jackpotAmount_));
    }
}

void JackpotFeature::takeClip(const std::shared_ptr<pf::skel::Armature>& armature) {
    // Stops the cycle and hides the old clip's layers while animationLayers_ still refers to them.
    stopLayers();
    armature_ = armature;
    if (const auto slot = armature->getSlot(JACKPOT_TEXT_SLOT)) {
        // The label is made once and moved to each later clip. labelText_ holds what the counter
        // last reported, so a label made late still starts with the right figure.
        if (!jackpotLabel_) {
            jackpotLabel_ = ThemedLabel::create();
            jackpotLabel_->setStyleName(Util::getFontStyle(params_.fontType,
                                                           params_.fontSize / SizeConfig::DIALOG_SCALE_FACTOR,
                                                           params_.fontColor, params_.fontAlignment));
            jackpotLabel_->setText(labelText_);
        }
        jackpotLabel_->setWidth(slot->display()->width());
        slot->display()->addChild(jackpotLabel_);
    } else {
        warn("the clip \"" + params_.graphicsName + "\" has no slot \"" + JACKPOT_TEXT_SLOT + "\"");
    }
    animationLayers_.clear();
    // Layers are numbered from 1 without gaps: the first missing number ends the list, as does
    // MAX_LAYERS.
    for (int32_t n = 1; n <= MAX_LAYERS; ++n) {
        const auto layer = armature->getSlot(params_.animationLayerName + std::to_string(n));
        if (!layer) {
            break;
        }
        animationLayers_.push_back(layer);
    }
    // animationTime covers one pass through the layers: 2 seconds over 4 layers light each for
    // 0.5. No layers give 0, which postSpinActions() takes as no animation.
    animationTimeStep_ =
        animationLayers_.empty() ? 0 : params_.animationTime / static_cast<double>(animationLayers_.size());
    // This second call hides the layers of the new clip, which were unknown at the first.
    stopLayers();
}

void JackpotFeature::applyData(const pf::json::Value& data) {
    if (!game_ || !data.is_object()) {
        return;  // the last state block is applied when the game loads
    }
    // The data is keyed by game name and carries the factor as text; an absent or empty entry
    // keeps the previous amount.
    const pf::json::Value* entry = pf::json::find(data, *game_);
    if (!entry || !entry->is_string() || entry->get<std::string>().empty()) {
        return;
    }
    const double factor = decimalOf(entry->get<std::string>());
    if (std::isnan(factor)) {
        warn("the jackpot factor of " + *game_ + " is not a decimal number");
        return;
    }
    totalJackpot_ = factor;
    // After a jackpot win the new amount is stored but not shown, so the won figure stays on view
    // until calculateOutcome() refreshes it at the next spin.
    updateAmount(!outcomeIsJackpot(), true);
}

void JackpotFeature::updateAmount(bool show, bool count) {
    // Also stops bet changes that come before the first data, when the factor is still NaN.
    if (!(totalJackpot_ > 0)) {
        return;
    }
    // The factor is a multiple of the bet: 1500.26 at a bet of 20 is 30005.2, shown and claimed as
    // 30005.
    const double amount = std::round(BetLevelConfig::getBetLevelAmount() * totalJackpot_);
    if (!(amount >= 0 && amount <= MAX_AMOUNT)) {
        warn("a jackpot of " + std::to_string(amount) + " coins is out of range; the amount stays");
        return;
    }
    jackpotAmount_ = amount;
    if (show) {
        updateDisplay(count);
    }
}

void JackpotFeature::updateDisplay(bool count) {
    if (std::isnan(jackpotAmount_) || !numberCounter_) {
        return;
    }
    // Counting needs a figure to start from, so the first amount appears at once instead of
    // running up from 0. The paytable text below goes straight to the final amount.
    numberCounter_->updateValue(jackpotAmount_, count && numberCounter_->getValue() != 0, params_.countSpeed,
                                0);
    if (payoutTableItem_) {
        payoutTableItem_->setText(NumberFormatUtil::format(jackpotAmount_));
    }
}

bool JackpotFeature::outcomeIsJackpot() const {
    return hasOutcome_ && outcomeJackpot_;
}

void JackpotFeature::setValueCallback(double value) {
    // Kept even without a label, for takeClip() to use later.
    labelText_ = NumberFormatUtil::format(value);
    if (jackpotLabel_) {
        jackpotLabel_->setText(labelText_);
    }
}

void JackpotFeature::resetCallback() {
    labelText_.clear();
    if (jackpotLabel_) {
        jackpotLabel_->setText(labelText_);
    }
}

std::shared_ptr<ReelMatrix> JackpotFeature::calculateOutcome(std::shared_ptr<ReelMatrix> matrix) {
    // Ends the previous win's light show and clears its flags, then shows any amount held back
    // meanwhile. The matrix is passed through unchanged.
    stopLayers();
    hasOutcome_ = false;
    outcomeJackpot_ = false;
    claimed_ = false;
    updateDisplay(true);
    return matrix;
}

double JackpotFeature::evaluateOutcome(const LineResult& outcome, const ScatterResult*,
                                       const std::vector<int32_t>&, const std::vector<ReelPosition>*,
                                       const IPayLine*) {
    hasOutcome_ = true;
    // A result that does not carry the jackpot flag counts as no jackpot.
    outcomeJackpot_ = outcome.jackpot.value_or(false);
    if (!outcomeJackpot_) {
        return 0;
    }
    const double bet = BetLevelConfig::getBetLevelAmount();
    // The bet is a divisor below, and the claim needs both an amount and a game; without them
    // claimed_ stays false and postSpinActions() does not celebrate.
    if (std::isnan(jackpotAmount_) || !(bet > 0) || !game_) {
        warn(
            "a jackpot rule won while no jackpot amount is known; it pays its own factor and claims nothing");
        return 0;
    }
    const Player* player = ClientConfig::player.get();
    // Claims the same jackpotAmount_ that the returned factor is built from, so the claim and the
    // payout agree. Without a player the request goes out with no session id.
    claimJackpotRequest_->exec(jackpotAmount_, player ? player->sessionID() : std::optional<std::string>(),
                               *game_);
    claimed_ = true;
    // Returns only what is missing from the rule's own factor. A jackpot of 30000 at a bet of 20
    // is a factor of 1500; if the rule has 500, this gives 1000.
    return jackpotAmount_ / bet - outcome.winFactor;
}

double JackpotFeature::postSpinActions() {
    if (!outcomeIsJackpot() || !claimed_) {
        return 0;
    }
    stopLayers();
    DebugConsole::getInstance().debug("jackpot won: " + NumberFormatUtil::format(jackpotAmount_) + " coins");
    if (!animationLayers_.empty() && animationTimeStep_ > 0) {
        animationIndex_ = 0;
        // The first layer is lit directly and the timer carries on from the second.
        lightNextLayer();
        layerCycle_ =
            pf::anim::FrameClock::main().repeatCall([this] { lightNextLayer(); }, animationTimeStep_);
    }
    // A message still waiting from an earlier win is dropped, so only one is pending.
    message_.cancel();
    message_ = pf::anim::FrameClock::main().delayCall([] { SlotSignals::showMessage.dispatch(WON_MESSAGE); },
                                                      MESSAGE_DELAY);
    return 0;
}

void JackpotFeature::lightNextLayer() {
    for (const auto& layer : animationLayers_) {
        layer->hide();
    }
    if (animationLayers_.empty()) {
        return;
    }
    // The index is wrapped before use, not after the increment, so it may rest one past the end
    // between calls: three layers light as 0, 1, 2, 0.
    if (animationIndex_ >= animationLayers_.size()) {
        animationIndex_ = 0;
    }
    animationLayers_[animationIndex_]->show();
    ++animationIndex_;
}

void JackpotFeature::stopLayers() {
    // The cycle is cancelled before hiding, or its next tick would light a layer again.
    layerCycle_.cancel();
    for (const auto& layer : animationLayers_) {
        layer->hide();
    }
}

void JackpotFeature::destroy() {
    // Timers and listeners capture this and touch the label, layers and paytable item, so they are
    // cut before those are released.
    layerCycle_.cancel();
    message_.cancel();
    appConnections_.disconnectAll();
    connections_.disconnectAll();
    if (numberCounter_) {
        // The counter is stopped but not freed, and the destructor calls its destroy() again, so
        // that call has to bear repeating.
        numberCounter_->destroy();
    }
    if (jackpotLabel_) {
        // The label is taken off the clip before it is disposed, so the clip does not keep a
        // disposed child.
        jackpotLabel_->removeFromParent();
        jackpotLabel_->dispose();
        jackpotLabel_.reset();
    }
    animationLayers_.clear();
    armature_.reset();
    payoutTableItem_.reset();
    NeutralFeature::destroy();
}

}  // namespace velloran

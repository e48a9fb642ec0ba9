/*
 * Lays out a scaled banner and turns label names into animations on its logo and diamonds. build
 * works in units that the banner's own scale multiplies, so the centring divides screen lengths by
 * that scale. play either starts an animation at once or hands it to later, which keeps a handle
 * for reset to cancel and a token that stops a late call from touching a banner that is gone.
 */
#include "games/greyjasper/TopBanner.h"

#include <algorithm>
#include <utility>

#include "asset/GameSymbol.h"
#include "common/FrameClockUtil.h"
#include "common/SizeConfig.h"
#include "games/greyjasper/Assets.h"
#include "games/handbuilt/HandBuiltBannerArt.h"
#include "platform/display/Sprite.h"

namespace velloran::greyjasper {

namespace {

constexpr double kTileStep = 512;
constexpr double kTextX = 119;
constexpr double kTextY = 60;
constexpr double kGroupDrop = 5;

}  // namespace

TopBanner::TopBanner(std::shared_ptr<SlotMachineSignals> signals)
    : HandBuiltTopBanner({{Assets::TOP_BANNER_ASSET_NAME, Assets::TopBannerAsset}}, nullptr,
                         std::move(signals)) {
    setScale(SizeConfig::UI_SCALE_FACTOR);
}

TopBanner::~TopBanner() {
    // The token goes first, so a delayed call that still ran would find it revoked and leave the
    // members alone.
    alive_.revoke();
    calls_.disconnectAll();
}

void TopBanner::build() {
    const double s = SizeConfig::UI_SCALE_FACTOR;
    const double longSide = SizeConfig::getLongSide();
    const double h = SizeConfig::TOP_BAR_HEIGHT * s;
    const std::string bundle = Assets::TOP_BANNER_ASSET_NAME;
    const auto me = self();
    // Rows every 512 x s while below H leave the one row y = 0; columns every 512 units.
    for (const HandBuiltBannerArt::Point& at :
         HandBuiltBannerArt::tileGrid(kTileStep * s, kTileStep, h, longSide)) {
        if (std::shared_ptr<Asset> tile = still(Assets::BACKGROUND_TILE, bundle, me)) {
            tile->add(at.x, at.y);
        }
    }
    group_ = pf::display::Sprite::create();
    if (std::shared_ptr<Asset> text = still(Assets::TWOX_TEXT, bundle, group_)) {
        text->add(kTextX, kTextY);
    }
    diamonds_ = animated(Assets::DIAMONDS, bundle, group_);
    if (diamonds_) {
        diamonds_->add(0, 0, "idle");
    }
    // Measured after the text and the diamonds are in the group, since its size comes from them.
    const double groupWidth = group_->width();
    const double groupHeight = group_->height();
    const double groupY = SizeConfig::TOP_BAR_HEIGHT / 2.0 - groupHeight / 2 + kGroupDrop;
    // With a long side of 2000, a scale of 2 and a group 300 wide, x is 500 - 150 = 350; the
    // banner's scale turns that into 700 to 1300 on screen, centred on 1000.
    group_->setPosition(longSide / s / 2 - groupWidth / 2, groupY);
    addChild(group_);
    logo = animated(Assets::LOGO, bundle, me);
    if (logo) {
        const double logoHeight = logo->sprite() ? logo->sprite()->height() : 0;
        // The logo shares the group's vertical centre; with no sprite its height counts as 0.
        logo->add(SizeConfig::GAME_WIDTH / 2.0 / s, groupY + groupHeight / 2 - logoHeight / 2, "idle");
    }
    finish(SizeConfig::GAME_WIDTH / s, SizeConfig::TOP_BAR_HEIGHT);
}

void TopBanner::later(double seconds, std::string state, int32_t playTimes) {
    const pf::core::LivenessToken alive = alive_.token();
    pending_.push_back(calls_.keep(FrameClockUtil::delayCall(
        [this, alive, state = std::move(state), playTimes] {
            // The token is tested before diamonds_, because reading a member needs a living
            // banner.
            if (alive && diamonds_) {
                diamonds_->playChild(state, "diamonds", playTimes, playTimes);
            }
        },
        seconds)));
    // Calls that ran or were cancelled need no handle.
    std::erase_if(pending_, [](const pf::anim::DelayedCall& call) { return !call.pending(); });
}

std::size_t TopBanner::pendingCalls() const {
    return static_cast<std::size_t>(std::count_if(
        pending_.begin(), pending_.end(), [](const pf::anim::DelayedCall& call) { return call.pending(); }));
}

void TopBanner::cancelPending() {
    for (pf::anim::DelayedCall& call : pending_) {
        call.cancel();
    }
    pending_.clear();
}

void TopBanner::reset() {
    // Cancelled before idle starts, or a waiting call could replace idle afterwards.
    cancelPending();
    if (diamonds_) {
        diamonds_->play("idle");
    }
}

void TopBanner::play(const std::string& label, int32_t playTimes) {
    if (label == "welcome") {
        if (logo) {
            logo->playChild("welcome", "logo", playTimes, playTimes);
        }
        later(WELCOME_DELAY, "welcome", playTimes);
    } else if (label == "winSmall") {
        if (diamonds_) {
            diamonds_->playChild("winSmall", "diamonds", playTimes, playTimes);
        }
    } else if (label == "winMedium" || label == "winBig") {
        later(WIN_DELAY, "winMedium", playTimes);
    }
}

}  // namespace velloran::greyjasper

/*
 * Runs one type of win celebration from trigger to cleanup. create() loads the particle bundles,
 * connects the trigger and builds the picture and the counter, so it has to come before any
 * celebration. A trigger enters startBigWin(), which starts the bounce, sound, count and pop-up
 * and sets two timers: one for the particle showers, one for endSteps() when the duration is over.
 * endSteps() fades the picture, and faded() removes the pop-up and lets the next trigger in.
 * Timers and tweens are kept in members so that the destructor can stop them.
 */
#include "components/bigwin/BigWinWidget.h"

#include <cmath>
#include <utility>
#include <vector>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/bigwin/BigWinCounter.h"
#include "components/bigwin/BigWinParticleConfig.h"
#include "components/bigwin/BigWinSoundPlayer.h"
#include "particlesystem/ParticleAnimation.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/skel/Factory.h"
#include "platform/skel/TextureAtlas.h"
#include "platform/ui/PopUpManager.h"

namespace velloran {

namespace {

// The heights are in reference units and are multiplied by the scale factor where they are used.
constexpr double kPictureY = 290;
constexpr double kCounterY = 360;
constexpr double kShowerY = 360;
constexpr double kStarY = 300;
// In seconds; the diamond shower is also shortened by it, so that it ends with the others.
constexpr double kDiamondDelay = 2;

// An unreadable or undecodable picture is logged and gives null; the celebration then runs without
// it.
std::shared_ptr<pf::display::Texture> pictureOf(const EmbeddedAsset& asset) {
    const pf::core::Result<std::string> bytes = asset.bytes();
    if (!bytes.ok()) {
        DebugConsole::getInstance().warn("BigWinWidget: " + bytes.error());
        return nullptr;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.value().data());
    auto texture = pf::display::Texture::fromImageBytes({data, bytes.value().size()});
    if (!texture.ok()) {
        DebugConsole::getInstance().warn("BigWinWidget: " + texture.error());
        return nullptr;
    }
    return texture.value();
}

// Takes the pointer by reference so that the caller's member is emptied as well; an empty one is
// accepted.
void removeTween(std::shared_ptr<pf::anim::Tween>& tween) {
    if (tween) {
        pf::anim::FrameClock::main().remove(tween);
        tween.reset();
    }
}

}  // namespace

BigWinWidget::BigWinWidget(double scaleFactor)
    : scaleFactor_(scaleFactor),
      offsetX_(static_cast<int>(SizeConfig::STAGE_WIDTH / 2.0)),
      maxScaleY_(1 * scaleFactor),
      bounceScaleY_(0.97 * scaleFactor),
      coinShowerSprite_(pf::display::Sprite::create()),
      bigWinSoundPlayer_(std::make_unique<BigWinSoundPlayer>()) {
    coinShowerSprite_->setName("coinShowerSprite");
    coinShowerSprite_->setTouchable(false);
    // Added before the picture and the counter, which makes it the lowest of the three children,
    // with the particles behind the win.
    addChild(coinShowerSprite_);
}

BigWinWidget::~BigWinWidget() {
    // The trigger, timers and tweens call back into this object, so they are stopped before
    // anything they use is released. The effects go before the loader whose atlases they were made
    // from.
    connections_.disconnectAll();
    showers_.cancel();
    diamonds_.cancel();
    end_.cancel();
    removeTween(bigWinTween_);
    removeTween(scaleBounceTween_);
    removeTween(counterScaleTween_);
    removeTween(fadeTween_);
    bigWinCoinShower_.reset();
    starExplosion_.reset();
    diamondShower_.reset();
    if (loader_) loader_->destroy();
}

void BigWinWidget::create(const std::string& type) {
    type_ = type;
    setName(isMega() ? "megaWinWidget" : "bigWinWidget");
    std::vector<std::shared_ptr<AssetBundle>> bundles{
        std::make_shared<AssetBundle>(COIN_ASSET_NAME, CoinAnimation),
        std::make_shared<AssetBundle>(STAR_ASSET_NAME, StarAnimation),
        std::make_shared<AssetBundle>(DIAMOND_ASSET, DiamondAnimation)};
    // Connected before loading begins, so the parsed signal finds its handler in place.
    bundlesParsed_.addOnce([this] { onBundlesParsed(); });
    loader_ = std::make_shared<AssetBundleLoader>(std::move(bundles), scaleFactor_, bundlesParsed_);
    loader_->loadAssets();

    auto& trigger = isMega() ? SlotSignals::megaWinTrigger : SlotSignals::bigWinTrigger;
    // Each widget hears the trigger of its own type alone, so a big and a mega widget can exist
    // side by side.
    connections_ += trigger.add([this](double amount) { startBigWin(amount); });
    coinShowerConfigClass_ = isMega() ? mega_win_coin_shower : big_win_coin_shower;

    bigWinSprite_ = pf::display::Sprite::create();
    bigWinSprite_->setName("bigWinSprite");
    bigWinSprite_->setTouchable(false);
    // Without a texture the sprite stays empty but still exists, so the tweens and the fade need
    // no special case.
    if (auto texture = pictureOf(isMega() ? mega_win : big_win)) {
        picture_ = pf::display::Image::create(texture);
        bigWinSprite_->addChild(picture_);
        // The pivot in the middle makes the picture grow and pulse around its centre: a width of
        // 400 gives a pivot x of 200.
        bigWinSprite_->setPivotX(picture_->width() / 2);
        bigWinSprite_->setPivotY(picture_->height() / 2);
    }
    bigWinSprite_->setX(offsetX_);
    bigWinSprite_->setY(kPictureY * scaleFactor_);
    // Zero scale keeps the picture out of sight until a celebration starts; faded() returns it to
    // this state.
    bigWinSprite_->setScaleX(0);
    bigWinSprite_->setScaleY(0);
    addChild(bigWinSprite_);

    bigWinCounter_ = std::make_shared<BigWinCounter>(offsetX_, scaleFactor_);
    bigWinCounter_->setY(kCounterY * scaleFactor_);
    bigWinCounter_->setTouchable(false);
    addChild(bigWinCounter_);
}

std::shared_ptr<ParticleAnimation> BigWinWidget::makeEffect(const char* bundle, const char* atlasName,
                                                            const std::string& frames, int last,
                                                            const EmbeddedAsset& config,
                                                            bool starVariance) const {
    // Every failure below is logged with the configuration's path and gives null. startShowers()
    // tests each effect, so a broken one costs its own shower and not the celebration.
    auto fail = [&](const std::string& why) -> std::shared_ptr<ParticleAnimation> {
        DebugConsole::getInstance().error("BigWinWidget: no effect " + config.relativePath() + ": " + why);
        return nullptr;
    };
    const std::shared_ptr<pf::skel::Factory> factory = loader_->getFactory(bundle);
    if (!factory) return fail(std::string("bundle ") + bundle + " is not loaded");
    factory->setTextureScale(scaleFactor_);
    const std::shared_ptr<pf::skel::TextureAtlas> atlas = factory->getTextureAtlas(atlasName);
    if (!atlas) return fail(std::string("bundle ") + bundle + " has no atlas " + atlasName);
    const auto text = config.bytes();
    if (!text) return fail(text.error());
    std::optional<BigWinParticleConfig::Point> variance;
    if (starVariance) {
        // Given in pixels, since BigWinParticleConfig does not scale this pair. At scale 0.5 a
        // mega win spreads the stars by 200 and 50, a big win by 160 and 50.
        variance = BigWinParticleConfig::Point{(isMega() ? 400 : 320) * scaleFactor_, 100 * scaleFactor_};
    }
    auto scaled = BigWinParticleConfig::scaled(text.value(), scaleFactor_, variance);
    if (!scaled) return fail(scaled.error());
    auto parsed = pf::particles::ParticleConfig::parse(scaled.value());
    if (!parsed) return fail(parsed.error());
    auto effect = ParticleAnimation::create(*atlas, frames, 1, last, std::move(parsed.value()));
    if (!effect) return fail(effect.error());
    return effect.value();
}

void BigWinWidget::onBundlesParsed() {
    // Until this runs, the three effects are null. A celebration whose showers are due earlier
    // goes without them, as startShowers() looks for them once.
    bigWinCoinShower_ =
        makeEffect(COIN_ASSET_NAME, "coinAnimation", "MOVIECLIPS/coin_", 12, coinShowerConfigClass_);
    starExplosion_ =
        makeEffect(STAR_ASSET_NAME, "starAnimation", "RESOURCES/STAR/STAR_", 6, star_explosion, true);
    diamondShower_ = makeEffect(DIAMOND_ASSET, "diamondAnimation", "resources/diamond_", 12, diamond_shower);
}

void BigWinWidget::startBigWin(double amount) {
    // A trigger during a running celebration is dropped together with its amount; nothing is
    // queued. The flag stays set through the fade, until faded() clears it.
    if (celebrating_) {
        DebugConsole::getInstance().debug("BigWinWidget: " + type_ + " already celebrating, trigger ignored");
        return;
    }
    celebrating_ = true;
    DebugConsole::getInstance().debug("BigWinWidget: start " + type_);
    // The end timer and the count share this value, so the number reaches its total about when
    // endSteps() is due.
    const double d = duration();
    pf::anim::FrameClock& clock = pf::anim::FrameClock::main();

    removeTween(fadeTween_);
    bigWinSprite_->setAlpha(1);
    bigWinTween_ =
        clock.tween(bigWinSprite_, 1,
                    {.properties = {{"scaleX", maxScaleY_}, {"scaleY", maxScaleY_}},
                     .transition = "easeOutBounce",
                     .onComplete = [this] {
                         DebugConsole::getInstance().debug("BigWinWidget: " + type_ + " bounced in");
                         // Starts when the bounce-in completes, waits 0.3 seconds and then swings
                         // between full size and 0.97 of it. The member keeps the tween so that
                         // endSteps() can remove it.
                         scaleBounceTween_ = pf::anim::FrameClock::main().tween(
                             bigWinSprite_, 1,
                             {.properties = {{"scaleX", bounceScaleY_}, {"scaleY", bounceScaleY_}},
                              .transition = "linear",
                              .delay = 0.3,
                              .repeatCount = 0,
                              .reverse = true});
                     }});

    bigWinCounter_->setScaleX(0);
    bigWinCounter_->setScaleY(0);
    // Goes to 1 rather than to the scale factor, because the counter already applies that factor
    // to each digit display.
    counterScaleTween_ = clock.tween(
        bigWinCounter_, 1, {.properties = {{"scaleX", 1}, {"scaleY", 1}}, .transition = "easeOutBounce"});

    showers_ = FrameClockUtil::delayCall([this] { startShowers(); }, 0);
    end_ = FrameClockUtil::delayCall([this] { endSteps(); }, d);

    if (isMega()) {
        bigWinSoundPlayer_->playMegaWin();
    } else {
        bigWinSoundPlayer_->playBigWin();
    }
    bigWinCounter_->animateBigWin(amount, d);

    auto overlay = pf::display::Quad::create(SizeConfig::STAGE_WIDTH, SizeConfig::STAGE_HEIGHT, 0x000000);
    overlay->setAlpha(OVERLAY_ALPHA);
    overlay->setName("bigWinOverlay");
    // The quad is made here, and the factory passed below returns this same one, so overlay_
    // refers to the overlay actually shown.
    overlay_ = overlay;
    pf::ui::PopUpManager::getInstance().addPopUp(
        shared_from_this(), true, false,
        [overlay]() -> std::shared_ptr<pf::display::DisplayObject> { return overlay; });
}

void BigWinWidget::startShowers() {
    const double d = duration();
    const double y = kShowerY * scaleFactor_;
    if (bigWinCoinShower_) bigWinCoinShower_->start(coinShowerSprite_, offsetX_, y, d);
    if (isMega() && diamondShower_) {
        // With a duration of 10 seconds the diamonds start at 2 and run for 8. The effect is
        // tested again inside the call because it runs later.
        diamonds_ = FrameClockUtil::delayCall(
            [this, y, d] {
                if (diamondShower_) diamondShower_->start(coinShowerSprite_, offsetX_, y, d - kDiamondDelay);
            },
            kDiamondDelay);
    }
    if (starExplosion_) starExplosion_->start(coinShowerSprite_, offsetX_, kStarY * scaleFactor_, d);
}

void BigWinWidget::endSteps() {
    // Both scale tweens stop before the fade: one still running would write a scale over the zero
    // that faded() sets, and a finishing bounce would start a new pulse.
    removeTween(scaleBounceTween_);
    removeTween(bigWinTween_);
    fadeTween_ = pf::anim::FrameClock::main().tween(
        bigWinSprite_, FADE_SECONDS,
        {.properties = {{"alpha", 0}}, .transition = "easeIn", .onComplete = [this] { faded(); }});
    // The digits follow their own one-second delay and do not wait for the picture's fade.
    bigWinCounter_->reset();
}

void BigWinWidget::faded() {
    fadeTween_.reset();
    bigWinSprite_->setScaleX(0);
    bigWinSprite_->setScaleY(0);
    // Opacity returns to 1 after the scale is zero, so the picture does not flash up again.
    bigWinSprite_->setAlpha(1);
    pf::ui::PopUpManager& popUps = pf::ui::PopUpManager::getInstance();
    // The widget may have left the pop-up layer by another way; then there is nothing to remove
    // and the cleanup goes on.
    if (popUps.isPopUp(this)) {
        popUps.removePopUp(this);
    }
    overlay_.reset();
    // Cleared after the picture, pop-up and overlay are put away, so the next trigger starts from
    // a clean state.
    celebrating_ = false;
    DebugConsole::getInstance().debug("BigWinWidget: end " + type_);
}

}  // namespace velloran

#pragma once

#include <memory>
#include <string>

#include "asset/EmbeddedAsset.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace pf::anim {
class Tween;
}
namespace pf::display {
class Image;
}

namespace velloran {

class AssetBundleLoader;
class BigWinCounter;
class BigWinSoundPlayer;
class ParticleAnimation;

// The full-screen celebration of a big or a mega win: a darkened overlay, a title picture that
// bounces in and then breathes, the win counted up in digit pictures, coin and star showers (and a
// diamond shower for a mega win) and a sound. It runs d = 6 s (big) or 8 s (mega) from the trigger,
// then fades for 1 s and leaves the pop-ups; the slot machine waits those 7 or 9 s on its own.
//
// The main controller makes one widget of each kind for the whole run and keeps it over reloads;
// create() hears that kind's trigger (SlotSignals::bigWinTrigger or megaWinTrigger) from then on.
// The particle bundles load on the frame clock from create(); a trigger that comes before they are
// parsed celebrates on time without the showers. A trigger while a celebration still runs (from
// the trigger until the fade ends) is ignored. Tweens and delayed calls are the widget's own and
// are cut by its destruction.
class BigWinWidget : public pf::display::Sprite {
public:
    static constexpr const char* BIG_WIN = "BIG_WIN";
    static constexpr const char* MEGA_WIN = "MEGA_WIN";

    static constexpr const char* COIN_ASSET_NAME = "COIN_ASSET_NAME";
    static constexpr const char* STAR_ASSET_NAME = "STAR_ASSET_NAME";
    static constexpr const char* DIAMOND_ASSET = "DIAMOND_ASSET";
    inline static const EmbeddedAsset CoinAnimation{"bundles/coinAnimation.vlb"};
    inline static const EmbeddedAsset StarAnimation{"bundles/starAnimation.vlb"};
    inline static const EmbeddedAsset DiamondAnimation{"bundles/diamondAnimation.vlb"};
    inline static const EmbeddedAsset big_win{"pictures/big_win.png"};
    inline static const EmbeddedAsset mega_win{"pictures/mega_win.png"};
    inline static const EmbeddedAsset big_win_coin_shower{"particles/big_win_coin_shower.pex"};
    inline static const EmbeddedAsset mega_win_coin_shower{"particles/mega_win_coin_shower.pex"};
    inline static const EmbeddedAsset star_explosion{"particles/star_explosion.pex"};
    inline static const EmbeddedAsset diamond_shower{"particles/diamond_shower.pex"};

    static constexpr double OVERLAY_ALPHA = 0.6;
    static constexpr double FADE_SECONDS = 1;

    explicit BigWinWidget(double scaleFactor);
    ~BigWinWidget() override;

    // "MEGA_WIN" or anything else (a big win). Call once.
    void create(const std::string& type);
    // The celebration of `amount` coins (the trigger's handler).
    void startBigWin(double amount);

    const std::string& type() const { return type_; }
    bool isMega() const { return type_ == MEGA_WIN; }
    // d: the seconds the celebration shows before it fades.
    double duration() const { return isMega() ? 8 : 6; }
    // From a trigger until the fade has ended.
    bool celebrating() const { return celebrating_; }
    double scaleFactor() const { return scaleFactor_; }
    int offsetX() const { return offsetX_; }
    double maxScaleY() const { return maxScaleY_; }
    double bounceScaleY() const { return bounceScaleY_; }
    const std::shared_ptr<pf::display::Sprite>& coinShowerSprite() const { return coinShowerSprite_; }
    const std::shared_ptr<pf::display::Sprite>& bigWinSprite() const { return bigWinSprite_; }
    const std::shared_ptr<BigWinCounter>& bigWinCounter() const { return bigWinCounter_; }
    const std::shared_ptr<ParticleAnimation>& bigWinCoinShower() const { return bigWinCoinShower_; }
    const std::shared_ptr<ParticleAnimation>& starExplosion() const { return starExplosion_; }
    const std::shared_ptr<ParticleAnimation>& diamondShower() const { return diamondShower_; }
    BigWinSoundPlayer& bigWinSoundPlayer() { return *bigWinSoundPlayer_; }
    const std::shared_ptr<pf::display::DisplayObject>& overlay() const { return overlay_; }

private:
    void onBundlesParsed();
    std::shared_ptr<ParticleAnimation> makeEffect(const char* bundle, const char* atlas,
                                                  const std::string& frames, int last,
                                                  const EmbeddedAsset& config,
                                                  bool starVariance = false) const;
    void startShowers();
    void endSteps();
    void faded();

    std::string type_;
    double scaleFactor_;
    int offsetX_;
    double maxScaleY_;
    double bounceScaleY_;
    bool celebrating_ = false;

    std::shared_ptr<pf::display::Sprite> coinShowerSprite_;
    std::shared_ptr<pf::display::Sprite> bigWinSprite_;
    std::shared_ptr<pf::display::Image> picture_;
    std::shared_ptr<BigWinCounter> bigWinCounter_;
    std::shared_ptr<ParticleAnimation> bigWinCoinShower_;
    std::shared_ptr<ParticleAnimation> starExplosion_;
    std::shared_ptr<ParticleAnimation> diamondShower_;
    std::unique_ptr<BigWinSoundPlayer> bigWinSoundPlayer_;
    EmbeddedAsset coinShowerConfigClass_;
    std::shared_ptr<pf::display::DisplayObject> overlay_;

    pf::core::Signal<> bundlesParsed_;
    std::shared_ptr<AssetBundleLoader> loader_;
    std::shared_ptr<pf::anim::Tween> bigWinTween_;
    std::shared_ptr<pf::anim::Tween> scaleBounceTween_;
    std::shared_ptr<pf::anim::Tween> counterScaleTween_;
    std::shared_ptr<pf::anim::Tween> fadeTween_;
    pf::anim::DelayedCall showers_;
    pf::anim::DelayedCall diamonds_;
    pf::anim::DelayedCall end_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran

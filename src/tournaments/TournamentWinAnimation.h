#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace pf::anim {
class Tween;
}
namespace pf::display {
class ColorMatrixFilter;
class DisplayObjectContainer;
class Quad;
}  // namespace pf::display
namespace pf::ui {
class Check;
}

namespace velloran {

class AlignableLabel;
class AssetBundleLoader;
class BalanceContainer;
class CountDownCounter;
class GameSymbol;
class ProtectedNumber;
class TournamentPrice;

// The full-screen animation of a claimed tournament prize: under a dark cover, the prize's
// armature from the tournament bundle shows the place, the tournament's name in its colour and the
// prize, which it counts into a balance display at the foot of the screen; a check box there
// switches the animation off for the next prizes. The shell starts one per prize through the
// installed maker (install(&TournamentWinAnimation::open) in the app); without a maker it credits
// the prize at once.
//
// Timeline, from the moment it is shown (once its bundle has loaded and the app is in the
// foreground): it grows in over GROW_SECONDS, plays "play" once after GROW_SECONDS, starts the count
// after COUNT_DELAY_SECONDS (the balance becomes the prize's balance then) and closes
// CLOSE_DELAY_SECONDS after the count ends. A touch outside the check box closes it early; either
// closing gives the controls back, announces the prize's balance once, then lets the tournament
// engine claim the next prize. It keeps itself alive until it has closed.
class TournamentWinAnimation : public pf::display::Sprite {
public:
    using Maker = std::function<void(const std::shared_ptr<TournamentPrice>& price)>;

    static constexpr double COUNT_DOWN_AMOUNT_TIME = 2000;  // ms
    static constexpr double GROW_SECONDS = 0.125;
    static constexpr double COUNT_DELAY_SECONDS = 2.125;
    static constexpr double CLOSE_DELAY_SECONDS = 1;
    static constexpr double COVER_ALPHA = 0.75;
    static constexpr double AREA_WIDTH = 631;
    static constexpr double AREA_HEIGHT = 434;
    static constexpr double AREA_RAISE = 75;

    // Null removes the maker.
    static void install(Maker maker);
    static bool isAvailable();
    // Starts the animation of that prize; false (and nothing happens) when none is available.
    static bool create(const std::shared_ptr<TournamentPrice>& price);

    // Makes the animation of that prize and starts loading its bundle; the maker the app installs.
    static std::shared_ptr<TournamentWinAnimation> open(const std::shared_ptr<TournamentPrice>& prize);
    // The animations that have not closed yet, oldest first.
    static const std::vector<std::shared_ptr<TournamentWinAnimation>>& openAnimations() { return open_; }
    // Tests only: takes down every open animation without a closing.
    static void resetForTests();

    explicit TournamentWinAnimation(std::shared_ptr<TournamentPrice> prize);
    ~TournamentWinAnimation() override;
    TournamentWinAnimation(const TournamentWinAnimation&) = delete;
    TournamentWinAnimation& operator=(const TournamentWinAnimation&) = delete;

    // "1st place", "22nd place", ...
    static std::string placeText(int32_t position);

    // The three texts in the armature's bones; "" until the view is shown.
    const std::string& placeLabelText() const;
    const std::string& nameLabelText() const;
    const std::string& prizeLabelText() const;
    // The bone display that holds each label ("name_label", "position_label", "price_label"), or
    // null when the armature has no such bone.
    std::shared_ptr<pf::display::DisplayObjectContainer> holderOfPlace() const;
    std::shared_ptr<pf::display::DisplayObjectContainer> holderOfName() const;
    std::shared_ptr<pf::display::DisplayObjectContainer> holderOfPrize() const;
    // The dark cover over the whole screen, which takes the touches that close the view early.
    const std::shared_ptr<pf::display::Quad>& cover() const { return cover_; }
    const std::shared_ptr<pf::ui::Check>& checkBox() const { return check_; }
    const std::shared_ptr<BalanceContainer>& balanceDisplay() const { return balance_; }
    const std::shared_ptr<GameSymbol>& symbol() const { return symbol_; }
    const std::shared_ptr<pf::display::ColorMatrixFilter>& tint() const { return tint_; }
    bool isShown() const { return shown_; }
    bool countStarted() const { return countStarted_; }
    bool isClosed() const { return closed_; }

private:
    void start();
    // The balance the prize makes: its own, plus what the device has accounted since the claim.
    std::shared_ptr<ProtectedNumber> creditedBalance() const;
    // 10 pixels from the screen's bottom right corner.
    void placeCheck();
    void onBundleLoaded();
    void show();
    void startCount();
    void closeOnTime();
    void closeEarly();
    // The closing both ways share: off the screen, controls and balance back, next prize.
    void finishClosing();
    void destroy();
    std::shared_ptr<AlignableLabel> placeIn(const char* bone, const char* style, double width, double height,
                                            double raise);

    std::shared_ptr<TournamentPrice> prize_;
    std::shared_ptr<AssetBundleLoader> loader_;
    pf::core::Signal<> loaded_;
    pf::core::Signal<> countDone_;
    std::shared_ptr<pf::display::Quad> cover_;
    std::shared_ptr<pf::ui::Check> check_;
    std::shared_ptr<BalanceContainer> balance_;
    std::shared_ptr<pf::display::Sprite> area_;
    std::shared_ptr<GameSymbol> symbol_;
    std::shared_ptr<AlignableLabel> placeLabel_;
    std::shared_ptr<AlignableLabel> nameLabel_;
    std::shared_ptr<AlignableLabel> prizeLabel_;
    std::shared_ptr<pf::display::ColorMatrixFilter> tint_;
    std::unique_ptr<CountDownCounter> counter_;
    std::shared_ptr<pf::anim::Tween> grow_;
    pf::anim::DelayedCall playLater_;
    pf::anim::DelayedCall countLater_;
    pf::anim::DelayedCall closeLater_;
    pf::core::Connection whenActive_;
    pf::core::ConnectionSet connections_;
    double balanceAtStart_ = std::numeric_limits<double>::quiet_NaN();
    bool shown_ = false;
    bool countStarted_ = false;
    bool closing_ = false;
    bool closed_ = false;

    inline static Maker maker_;
    inline static std::vector<std::shared_ptr<TournamentWinAnimation>> open_;
};

}  // namespace velloran

#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/core/Connection.h"
#include "platform/display/Sprite.h"

namespace pf::display {
class Quad;
}
namespace pf::ui {
class LayoutGroup;
}

namespace velloran {

class Asset;
class AssetBundleLoader;
class GameSymbol;
class ThemedLabel;
class Ticker;

// The level bar of the top bar: a star with the player's level on a bar that fills towards the
// next level, a level-up animation ending in a message, and a countdown while a level boost runs.
// Sizes are reference units times the UI scale s taken at construction.
//
// Every width, position and colour animation it starts is tracked until it ends; a redraw or a
// level-up first finishes all of them at once (end values applied, completions run), so a new
// animation never fights a running one. A level update with a new level draws nothing itself: the
// level keeper sends levelUp first and the level-up animation redraws when it ends. Redraws after a
// level update wait until the app is in the foreground. Owned by the top bar for the whole run.
class NextLevel : public pf::display::Sprite {
public:
    static constexpr uint32_t PROGRESS_BAR_GREEN = 0x02B801;
    static constexpr uint32_t PROGRESS_BAR_GREEN_HIGHLIGHT = 0x74CF73;
    static constexpr uint32_t PROGRESS_BAR_LEVEL_BOOST = 0xFFC24F;
    static constexpr uint32_t PROGRESS_BAR_LEVEL_BOOST_HIGHLIGHT = 0xFF7D01;
    // In reference units.
    static constexpr double BAR_MAX_WIDTH = 160;
    static constexpr double BAR_MIN_WIDTH = 20;
    static constexpr double FILL_SECONDS = 0.5;
    // A filled bar stops just short of full outside the level-up animation.
    static constexpr double MAX_PROGRESS = 0.999;

    explicit NextLevel(const std::shared_ptr<AssetBundleLoader>& bundleLoader);
    ~NextLevel() override;
    NextLevel(const NextLevel&) = delete;
    NextLevel& operator=(const NextLevel&) = delete;

    // Forgets the level state and the level-boost countdown; the bar keeps its look until the next
    // update.
    void reset();

    // The fill width for a progress of 0 to 1, in units of s = 1.
    static double fillWidth(double progress);
    // The bar's text: "LEVEL n"; while a level-boost countdown has ticked, each 3 seconds in turn
    // the level, "Level Boost!" and the countdown (as the seconds count down).
    static std::string levelTextFor(int32_t level, std::optional<double> secondsLeft,
                                    const std::string& countdown);

    int32_t level() const { return level_; }
    double amount() const { return amount_; }
    double percentDecimals() const { return percentDecimals_; }
    const std::shared_ptr<pf::display::Quad>& progressBar() const { return progressBar_; }
    const std::shared_ptr<GameSymbol>& sparkle() const { return sparkle_; }
    const std::shared_ptr<ThemedLabel>& levelText() const { return levelText_; }
    const std::shared_ptr<ThemedLabel>& levelTextShadow() const { return levelTextShadow_; }
    const std::shared_ptr<pf::display::Quad>& touchZone() const { return touchZone_; }
    const Ticker* levelBoostTicker() const { return levelBoostTicker_.get(); }
    std::size_t runningAnimations() const { return running_.size(); }

private:
    void onUpdateNextLevelBonus(int32_t level, double amount, double percentDecimals);
    void redraw();
    void onLevelUp();
    void levelUpEnd();
    void onUpdateLevelBoost();
    // The boost's colour and countdown, or the plain colour without a countdown.
    void applyLevelBoost();
    void onTick();
    void dropTicker();
    void setLevelText();
    void setText(const std::string& text);
    void highlight(bool levelBoost);
    void moveSparkle(double toX);
    void finishAnimations();
    // Starts a tween on the main clock and tracks it until it completes.
    void track(const std::shared_ptr<pf::core::PropertyTarget>& target, double seconds,
               pf::anim::TweenSpec spec);

    double s_;
    int32_t level_ = -1;
    double amount_ = std::numeric_limits<double>::quiet_NaN();
    double percentDecimals_ = std::numeric_limits<double>::quiet_NaN();

    std::shared_ptr<pf::display::Sprite> progressContainer_;
    std::shared_ptr<pf::display::Quad> progressBar_;
    std::shared_ptr<GameSymbol> sparkle_;
    std::shared_ptr<pf::display::Sprite> starContainer_;
    std::shared_ptr<Asset> star_;
    std::shared_ptr<pf::ui::LayoutGroup> shadowGroup_;
    std::shared_ptr<pf::ui::LayoutGroup> textGroup_;
    std::shared_ptr<ThemedLabel> levelText_;
    std::shared_ptr<ThemedLabel> levelTextShadow_;
    std::shared_ptr<pf::display::Quad> touchZone_;
    std::unique_ptr<Ticker> levelBoostTicker_;
    pf::core::Connection tickListener_;
    std::vector<std::shared_ptr<pf::anim::Tween>> running_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran

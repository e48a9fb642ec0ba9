#pragma once

#include <memory>
#include <string>

#include "components/DialogBase.h"
#include "platform/core/Connection.h"
#include "platform/json/Json.h"

namespace pf::ui {
class LayoutGroup;
}  // namespace pf::ui

namespace velloran {

class AssetFactory;
class BalanceContainer;
class ThemedButton;
class ThemedLabel;

// The bonus dialog: three cards side by side, the hourly bonus, the daily diamond pick and the
// level-up bonus, each with its COLLECT, and the balance under the panel. It only listens and asks:
// the bonus controller and the level controller do the work. Made anew for each showing by the
// screen hub (SlotSignals::showBonusDialog); closing (the close button, a tap outside or the daily
// COLLECT) destroys it, slows the controller's countdowns down again and dispatches hideBonusDialog.
//
// The level card names the next level's bonus after "NEXT " while nothing is pending, and shows no
// text at all where no next level exists (the highest level): never "NEXT NaN".
//
// Held by std::shared_ptr; its listeners are cut when it closes.
class BonusDialog : public DialogBase {
public:
    static constexpr double CARD_WIDTH = 200;
    static constexpr double CARD_HEIGHT = 330;
    static constexpr double COLLECT_WIDTH = 120;
    static constexpr double DIMMED_ALPHA = 0.5;

    // The pick count the daily card shows: counts above 15 count as 1, never below the baseline.
    static std::string pickCountText(int32_t nextNumberOfPicks, double pickBaseLine);
    // "<int(progress x 100)>% COMPLETE".
    static std::string completionText(double progress);
    // The level card's bonus text: the pending sum, else "NEXT <bonus>", else nothing.
    static std::string levelBonusText(const pf::json::Value& pending, double nextLevelBonus);

    explicit BonusDialog(std::shared_ptr<AssetFactory> assetFactory);
    ~BonusDialog() override;

    void show() override;

    const std::shared_ptr<ThemedLabel>& hourlyClock() const { return hourlyClock_; }
    const std::shared_ptr<ThemedLabel>& increaseLabel() const { return increaseLabel_; }
    const std::shared_ptr<ThemedLabel>& amountLabel() const { return amountLabel_; }
    const std::shared_ptr<pf::ui::LayoutGroup>& nextRow() const { return nextRow_; }
    const std::shared_ptr<pf::ui::LayoutGroup>& amountRow() const { return amountRow_; }
    const std::shared_ptr<ThemedButton>& hourlyCollect() const { return hourlyCollect_; }
    const std::shared_ptr<ThemedLabel>& dailyClock() const { return dailyClock_; }
    const std::shared_ptr<ThemedLabel>& pickCountLabel() const { return pickCountLabel_; }
    const std::shared_ptr<ThemedButton>& dailyCollect() const { return dailyCollect_; }
    const std::shared_ptr<ThemedLabel>& completionLabel() const { return completionLabel_; }
    const std::shared_ptr<ThemedLabel>& levelCaption() const { return levelCaption_; }
    const std::shared_ptr<ThemedLabel>& levelBonusLabel() const { return levelBonusLabel_; }
    const std::shared_ptr<pf::ui::LayoutGroup>& levelBonusRow() const { return levelBonusRow_; }
    const std::shared_ptr<ThemedButton>& levelCollect() const { return levelCollect_; }

protected:
    void closeDialog() override;
    void destroy() override;

private:
    std::shared_ptr<pf::ui::LayoutGroup> makeCard(const std::string& name);
    std::shared_ptr<ThemedLabel> makeLabel(const std::string& name, double size, const std::string& text);
    std::shared_ptr<ThemedButton> makeCollect(const std::string& name);
    std::shared_ptr<pf::ui::LayoutGroup> pictureRow(const std::string& picture,
                                                    const std::shared_ptr<ThemedLabel>& label);
    void buildHourlyCard();
    void buildDailyCard();
    void buildLevelCard();
    void hookSignals();

    void onHourlyBonusUpdated(double amount, double increase);
    void onDailyBonusUpdated(double msLeft);
    void onLevelUpBonus(const pf::json::Value& pending);
    void refreshLevelBonusText();
    void refreshCaption(double level);
    void showRow(const std::shared_ptr<pf::ui::LayoutGroup>& row, bool shown);

    std::shared_ptr<AssetFactory> assets_;
    std::shared_ptr<pf::ui::LayoutGroup> cards_;
    std::shared_ptr<ThemedLabel> hourlyClock_;
    std::shared_ptr<ThemedLabel> increaseLabel_;
    std::shared_ptr<ThemedLabel> amountLabel_;
    std::shared_ptr<pf::ui::LayoutGroup> nextRow_;
    std::shared_ptr<pf::ui::LayoutGroup> amountRow_;
    std::shared_ptr<ThemedButton> hourlyCollect_;
    std::shared_ptr<ThemedLabel> dailyClock_;
    std::shared_ptr<ThemedLabel> pickCountLabel_;
    std::shared_ptr<pf::ui::LayoutGroup> pickRow_;
    std::shared_ptr<ThemedButton> dailyCollect_;
    std::shared_ptr<ThemedLabel> completionLabel_;
    std::shared_ptr<ThemedLabel> levelCaption_;
    std::shared_ptr<ThemedLabel> levelBonusLabel_;
    std::shared_ptr<pf::ui::LayoutGroup> levelBonusRow_;
    std::shared_ptr<ThemedButton> levelCollect_;
    std::shared_ptr<BalanceContainer> balance_;
    pf::json::Value pending_ = pf::json::Value::array();
    double nextLevelBonus_ = NAN;
    pf::core::ConnectionSet listeners_;
};

}  // namespace velloran

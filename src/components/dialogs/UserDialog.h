#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Promotion.h"
#include "components/TabDialogBase.h"

namespace pf::display {
class DisplayObject;
class Sprite;
}  // namespace pf::display
namespace pf::ui {
class Alert;
class LayoutGroup;
}  // namespace pf::ui

namespace velloran {

class AlignableLabel;
class EnvironmentConfig;
class Scale9Asset;
class ThemedButton;

// The Profile tab of the tabbed dialog: who the player is (picture, name, id, coins), the level
// progress and the next bonus, the two loyalty tiers (diamond pick baseline and coin discount by
// level), and a row of buttons: contact support (a mail), sound and music switches, and Logout for
// a player with a social login.
//
// The lines follow SlotSignals::updateBalance and updateNextLevelBonus while the dialog is open; the
// sound and music buttons change only on the mute signals, whoever sends them. Logout asks in an
// alert; its YES logs out (SlotSignals::logout), closes the dialog and ends the app. Each show is
// a new dialog; closing it cuts every listener, so a closed dialog reacts to nothing.
class UserDialog : public TabDialogBase {
public:
    static constexpr double PROGRESS_BAR_X = 164;
    static constexpr double PROGRESS_BAR_WIDTH = 416;
    static constexpr double PROGRESS_BAR_START_SIZE = 38;
    static constexpr double PROGRESS_BAR_FULL_FILL_WIDTH = 408;

    // The two lines of a loyalty column: what applies now and the next tier.
    struct TierLines {
        std::string current;
        std::string next;
    };
    // The diamond column for a player at `level` (promotions highest level first).
    static TierLines diamondTier(const std::vector<Promotion>& promotions, double level);
    static TierLines coinTier(const std::vector<Promotion>& promotions, double level);

    explicit UserDialog(std::shared_ptr<EnvironmentConfig> environmentConfig);

    const std::shared_ptr<AlignableLabel>& nameField() const { return nameField_; }
    const std::shared_ptr<AlignableLabel>& playerIdField() const { return playerIdField_; }
    const std::shared_ptr<AlignableLabel>& coinsField() const { return coinsField_; }
    const std::shared_ptr<AlignableLabel>& levelField() const { return levelField_; }
    const std::shared_ptr<AlignableLabel>& nextLevelField() const { return nextLevelField_; }
    const std::shared_ptr<AlignableLabel>& nextBonusField() const { return nextBonusField_; }
    const std::shared_ptr<AlignableLabel>& levelProgressField() const { return levelProgressField_; }
    const std::shared_ptr<Scale9Asset>& progressBar() const { return progressBar_; }
    const std::shared_ptr<AlignableLabel>& diamondBaseLineField() const { return diamondBaseLineField_; }
    const std::shared_ptr<AlignableLabel>& nextDiamondBaseLineField() const {
        return nextDiamondBaseLineField_;
    }
    const std::shared_ptr<AlignableLabel>& coinDiscountField() const { return coinDiscountField_; }
    const std::shared_ptr<AlignableLabel>& nextCoinDiscountField() const { return nextCoinDiscountField_; }
    const std::shared_ptr<AlignableLabel>& versionField() const { return versionField_; }
    const std::shared_ptr<pf::display::DisplayObject>& picture() const { return picture_; }
    const std::shared_ptr<ThemedButton>& logoutButton() const { return logoutButton_; }
    // The buttons of the row, left to right.
    std::vector<std::shared_ptr<pf::display::DisplayObject>> buttonRow() const;
    const std::shared_ptr<pf::ui::Alert>& alert() const { return alert_; }

protected:
    void destroy() override;

private:
    std::shared_ptr<pf::display::Sprite> makeFrame(const char* name, double height);
    void buildTopFrame();
    void buildLevel();
    void buildLoyalty();
    void buildButtons();
    void listen();
    std::shared_ptr<ThemedButton> makeButton(const char* name, const char* label, double width);
    void onNextLevelBonus(int32_t level, double amount, double progress, double xp, double nextXp);
    void showSoundButton(bool on);
    void showMusicButton(bool on);
    void onContact();
    void onLogout();
    void onLogoutAnswer(int index);

    std::shared_ptr<EnvironmentConfig> environmentConfig_;
    std::shared_ptr<pf::display::Sprite> innerFrameOne_;
    std::shared_ptr<pf::display::Sprite> innerFrameTwo_;
    std::shared_ptr<AlignableLabel> versionField_;
    std::shared_ptr<AlignableLabel> nameField_;
    std::shared_ptr<AlignableLabel> playerIdField_;
    std::shared_ptr<AlignableLabel> coinsField_;
    std::shared_ptr<AlignableLabel> levelField_;
    std::shared_ptr<AlignableLabel> nextLevelField_;
    std::shared_ptr<AlignableLabel> nextBonusField_;
    std::shared_ptr<AlignableLabel> levelProgressField_;
    std::shared_ptr<Scale9Asset> progressBar_;
    std::shared_ptr<AlignableLabel> diamondBaseLineField_;
    std::shared_ptr<AlignableLabel> nextDiamondBaseLineField_;
    std::shared_ptr<AlignableLabel> coinDiscountField_;
    std::shared_ptr<AlignableLabel> nextCoinDiscountField_;
    std::shared_ptr<pf::display::DisplayObject> picture_;
    std::shared_ptr<pf::ui::LayoutGroup> buttonRow_;
    std::shared_ptr<ThemedButton> contactButton_;
    std::shared_ptr<ThemedButton> muteSoundButton_;
    std::shared_ptr<ThemedButton> unmuteSoundButton_;
    std::shared_ptr<ThemedButton> muteMusicButton_;
    std::shared_ptr<ThemedButton> unmuteMusicButton_;
    std::shared_ptr<ThemedButton> logoutButton_;
    std::shared_ptr<pf::ui::Alert> alert_;
    pf::core::ConnectionSet listeners_;
    pf::core::ConnectionSet buttonHandlers_;
};

}  // namespace velloran

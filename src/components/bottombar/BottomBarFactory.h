#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Connection.h"

namespace pf::ui {
class LayoutGroup;
}

namespace velloran {

class AssetBundleLoader;
class BalanceContainer;
class Coin;
class CollectButtonHandler;
class NumberContainer;
class ThemedButton;
class ThemedLabel;
class ThemedPickerList;
class ThemedToggleButton;
class Ticker;

// Builds the controls of the bottom bar with their sizes for the two screen classes (wide: an
// aspect ratio of at least 1.5), and keeps those whose content changes later: the two labels of
// SPIN, the special-offer button with its sale countdown, and the bet list, which follows the bet
// table (BetLevelConfig) when a game takes amounts out of it and gives them back. The table edits
// itself; the list only shows it.
//
// Widths are fractions of the screen's long side L in pixels; heights are multiples of the UI
// scale s. One factory per bottom bar, owned by it; it owns the collect button's handler and the
// sale countdown (a Ticker of its own, disposed when the sale ends, on clean and with the factory).
class BottomBarFactory {
public:
    static constexpr double REF_WIDTH_FIELDS_WIDE = 908;
    static constexpr double REF_WIDTH_FIELDS = 824;
    static constexpr double BUTTON_HEIGHT = 86;        // times s
    static constexpr double SPIN_BUTTON_HEIGHT = 163;  // times s

    // The bar width is not used.
    BottomBarFactory(double scale, double barWidth, std::shared_ptr<AssetBundleLoader> bundleLoader);
    ~BottomBarFactory();
    BottomBarFactory(const BottomBarFactory&) = delete;
    BottomBarFactory& operator=(const BottomBarFactory&) = delete;

    // The widths in pixels of this screen.
    double buttonLongBottomBar() const { return buttonLongBottomBar_; }
    double smallButtonShortBottomBar() const { return smallButtonShortBottomBar_; }
    double longButtonShortBottomBar() const { return longButtonShortBottomBar_; }
    double spinButtonWidth() const { return spinButtonWidth_; }
    double specialOfferButtonWidth() const { return specialOfferButtonWidth_; }

    std::shared_ptr<ThemedButton> createSpecialOffer();
    // Binds a CollectButtonHandler, which the factory keeps.
    std::shared_ptr<ThemedButton> createCollectButton();
    std::shared_ptr<ThemedButton> createBuyCoinsButton();
    std::shared_ptr<ThemedButton> createPaytableButton();
    std::shared_ptr<ThemedButton> createChangeSlotButton();
    // A toggle with a long press, which a tap does not toggle.
    std::shared_ptr<ThemedToggleButton> createSpinButton();

    // Texts of more than 4 characters take the small style, the others the large one.
    void updateSpinButtonLabel(const std::string& text);
    void updateAutoSpinButtonLabel(const std::string& text);
    const std::string& spinButtonLabel() const;
    const std::string& autoSpinButtonLabel() const;
    const std::shared_ptr<ThemedLabel>& spinLabel() const { return spinLabel_; }

    // Shows the package on the offer button, with the sale countdown while a sale runs. A package
    // the store has not priced changes nothing.
    void showSpecialOffer(const std::shared_ptr<Coin>& coin);
    // On reload: drops the sale countdown and empties the price and time texts.
    void clean();
    const std::shared_ptr<Coin>& specialOfferCoin() const { return specialOfferCoin_; }
    const Ticker* saleTicker() const { return saleTicker_.get(); }
    const std::shared_ptr<ThemedLabel>& offerAmountLabel() const { return offerAmount_; }
    const std::shared_ptr<ThemedLabel>& offerPriceLabel() const { return offerPrice_; }
    const std::shared_ptr<ThemedLabel>& offerTimeLabel() const { return offerTime_; }

    // The three fields for the field width W (pixels) that the bar works out.
    std::shared_ptr<BalanceContainer> createBalanceContainer(double fieldWidth);
    std::shared_ptr<NumberContainer> createWinContainer(double fieldWidth);
    std::shared_ptr<NumberContainer> createBetLevelContainer(double fieldWidth);

    // The bet list, highest amount first, on the current bet. The handlers of the bet amounts
    // that games disable and enable act on the list made last.
    std::shared_ptr<ThemedPickerList> createBetLevelList();
    // Brings the list made last into line with the bet table, highest first, and puts it on the
    // current bet without passing through its change handlers; a list that already shows the
    // table is left as it is.
    void followBetLevels();
    // True while the factory edits the bet list; the bar ignores the list's changes meanwhile.
    bool editingBetLevels() const { return editingBets_; }

private:
    std::shared_ptr<ThemedButton> createButton(const std::string& name, const std::string& style,
                                               double width, const std::string& text);
    double fieldWidth(double fieldWidth, double wideShare, double share) const;
    void attachSaleTicker();
    void detachSaleTicker();
    // Follows the bet index on the list without passing through its change handlers.
    void reselectQuietly();

    double scale_;
    bool wide_;
    std::shared_ptr<AssetBundleLoader> bundleLoader_;
    double buttonLongBottomBar_;
    double smallButtonShortBottomBar_;
    double longButtonShortBottomBar_;
    double spinButtonWidth_;
    double specialOfferButtonWidth_;

    std::shared_ptr<ThemedLabel> spinLabel_;
    std::shared_ptr<ThemedLabel> autoHint_;

    std::shared_ptr<ThemedButton> offerButton_;
    std::shared_ptr<ThemedLabel> offerAmount_;
    std::shared_ptr<ThemedLabel> offerPrice_;
    std::shared_ptr<ThemedLabel> offerTime_;
    std::shared_ptr<Coin> specialOfferCoin_;
    std::unique_ptr<Ticker> saleTicker_;
    pf::core::ScopedConnection offerTrigger_;
    pf::core::ScopedConnection saleTick_;

    std::unique_ptr<CollectButtonHandler> collectHandler_;
    pf::core::ScopedConnection winnings_;

    std::weak_ptr<ThemedPickerList> betLevelList_;
    pf::core::ScopedConnection disableBets_;
    pf::core::ScopedConnection enableBets_;
    bool editingBets_ = false;
};

}  // namespace velloran

/*
 * Sizes are worked out once in the constructor, from the long side and the aspect ratio, and the
 * create methods read them to build each control. Controls whose text changes later stay in
 * members, so a create method has to run before the update or show method that writes to its
 * labels. Signals feed the win field and the bet list through weak pointers, which leaves the
 * lifetime of those two to whoever received them. The special offer has its own small life cycle:
 * built hidden, filled by showSpecialOffer, and given a countdown that detachSaleTicker takes down
 * again.
 */
#include "components/bottombar/BottomBarFactory.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "asset/Asset.h"
#include "asset/AssetBundleLoader.h"
#include "asset/UIAssets.h"
#include "common/ActionLogger.h"
#include "common/BetLevelConfig.h"
#include "common/DebugConsole.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/bottombar/CollectButtonHandler.h"
#include "components/bottombar/NumberContainer.h"
#include "events/IEventHandler.h"
#include "events/PlayerEvent.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ListCollection.h"
#include "store/Coin.h"
#include "theme/StyleNames.h"
#include "time/TickEvent.h"
#include "time/Ticker.h"
#include "ui/AlignableLabel.h"
#include "ui/BalanceContainer.h"
#include "ui/BalanceContainerFactory.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

// "SPIN" is exactly at this limit, so it keeps the large style, while a text of five gets the
// small one. The length is std::string::size(), which counts bytes, so an accented letter in UTF-8
// counts as more than one.
constexpr std::size_t LARGE_LABEL_MAX_LENGTH = 4;
constexpr const char* SALE = "sale";

// Each call makes a fresh layout object, so changing the layout of one button cannot shift the
// labels of another.
std::shared_ptr<pf::ui::VerticalLayout> centredColumn() {
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->verticalAlign = pf::ui::VerticalAlign::Middle;
    return layout;
}

std::shared_ptr<ThemedLabel> styledLabel(const std::string& name, const std::string& style,
                                         const std::string& text = {}) {
    auto label = ThemedLabel::create();
    label->setName(name);
    label->styleNameList().add(style);
    label->setText(text);
    return label;
}

// The width the label needs for its longest word on one line: a narrow button breaks a long text
// between its words, never inside one.
double widestWord(const ThemedLabel& label) {
    // Measuring on a separate label leaves the real one's text alone, and the probe starts without
    // the scale that an earlier fit may have set. It copies the style names because the font
    // decides the width.
    auto probe = ThemedLabel::create();
    for (const std::string& style : label.styleNameList().names()) probe->styleNameList().add(style);
    double widest = 0;
    std::istringstream words(label.text());
    // Extraction splits at white space: "HOLD FOR AUTO" is measured as HOLD, FOR and AUTO. An
    // empty text runs no pass and gives a width of 0.
    for (std::string word; words >> word;) {
        probe->setText(word);
        // The width is read on the next line, so the probe has to be laid out with the new word
        // first; otherwise the size could still belong to the word before.
        probe->validate();
        widest = std::max(widest, probe->width());
    }
    probe->dispose();
    return widest;
}

// Fits a label to its button: wrapped between words, as wide as its longest word (within
// [minWidth, buttonWidth]); a word wider than the button draws the label at a smaller size.
void fitToButton(ThemedLabel& label, double minWidth, double buttonWidth) {
    const double widest = widestWord(label);
    label.setWordWrap(true);
    // The label keeps the full width of its word and is shrunk as a whole: a word of 200 on a
    // button of 160 gives scale 0.8 and width 200, drawn 160 wide. The second test keeps a button
    // without width from producing a scale of 0.
    if (widest > buttonWidth && buttonWidth > 0) {
        label.setScale(buttonWidth / widest);
        label.setWidth(widest);
        return;
    }
    // Labels are fitted again on each text change, so a scale left by an earlier, longer word has
    // to be undone here.
    label.setScale(1);
    // The button width is applied last and wins over the minimum. With a minimum of 70 and a
    // button of 100, a widest word of 60 gives 70 and one of 85 gives 85.
    label.setWidth(std::min(std::max(minWidth, widest), buttonWidth));
}

// Both places that fill the bet list format through here, which lets followBetLevels compare old
// and new items directly.
pf::ui::ListCollection::Item betText(double amount) {
    return pf::ui::ListCollection::Item(NumberFormatUtil::format(amount));
}

}  // namespace

// The screen is read once, so SizeConfig must be set up before a factory is made, and later
// changes to it do not reach these widths. The first width is a share of 1136 and the rest are
// shares of 1024: a long side of 2048 gives 224 for the small button, 344 for the long one and 326
// for SPIN.
BottomBarFactory::BottomBarFactory(double scale, double, std::shared_ptr<AssetBundleLoader> bundleLoader)
    : scale_(scale), wide_(SizeConfig::ASPECT_RATIO >= 1.5), bundleLoader_(std::move(bundleLoader)) {
    const double longSide = SizeConfig::getLongSide();
    buttonLongBottomBar_ = 140.0 / 1136 * longSide;
    smallButtonShortBottomBar_ = 112.0 / 1024 * longSide;
    longButtonShortBottomBar_ = 172.0 / 1024 * longSide;
    spinButtonWidth_ = 163.0 / 1024 * longSide;
    specialOfferButtonWidth_ = 275.0 / 1024 * longSide;
}

BottomBarFactory::~BottomBarFactory() {
    // Destroying the pointer alone would skip the ticker's dispose(), and its listener captures
    // this factory, so both are dealt with before the members go.
    detachSaleTicker();
}

std::shared_ptr<ThemedButton> BottomBarFactory::createButton(const std::string& name,
                                                             const std::string& style, double width,
                                                             const std::string& text) {
    auto button = ThemedButton::create();
    button->setName(name);
    button->styleNameList().add(style);
    const double height = BUTTON_HEIGHT * scale_;
    button->setSize(width, height);
    // An empty text gives a button without a label group; the special offer uses this to add its
    // own contents. Otherwise the label is at least 70% of the button's width, and its group has
    // the full button size so that the column can centre it.
    if (!text.empty()) {
        auto group = pf::ui::LayoutGroup::create(centredColumn());
        group->setSize(width, height);
        auto label = styledLabel(name + "Label", StyleNames::HEAVY_20_FIXED_ALMOST_BLACK_CENTER, text);
        fitToButton(*label, 0.7 * width, width);
        group->addChild(label);
        button->addLabel(group);
    }
    return button;
}

std::shared_ptr<ThemedButton> BottomBarFactory::createSpecialOffer() {
    offerButton_ =
        createButton("specialOfferButton", StyleNames::OFFER_BUTTON_STYLE, specialOfferButtonWidth_, {});
    // Stays hidden until showSpecialOffer accepts a package, since the labels built below start
    // out empty.
    offerButton_->setVisible(false);
    const double width = specialOfferButtonWidth_;
    const double height = BUTTON_HEIGHT * scale_;

    if (bundleLoader_) {
        auto coins =
            bundleLoader_->createAsset(UIAssets::COINS_SMALL, UIAssets::ASSET_NAME, nullptr, true, true);
        // The picture is optional: without a loader, an asset or a sprite the offer button is
        // still complete and usable.
        if (coins && coins->sprite()) {
            const auto& picture = coins->sprite();
            picture->setName("specialOfferCoins");
            // Right-aligned with a margin of 15 and centred in height: at scale 1 on a button 275
            // wide, a picture of 60 by 40 lands at x 200, y 23.
            picture->setPosition(width - picture->width() - 15 * scale_, (height - picture->height()) / 2);
            offerButton_->addRawChild(picture);
        }
    }

    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Left;
    layout->verticalAlign = pf::ui::VerticalAlign::Middle;
    // The negative gap pulls amount and price closer together than their line boxes would allow.
    layout->gap = -3 * scale_;
    auto group = pf::ui::LayoutGroup::create(layout);
    group->setPosition(15 * scale_, 0);
    group->setHeight(height);
    offerAmount_ = styledLabel("specialOfferAmount", StyleNames::HEAVY_27_FIXED_BLACK_LEFT);
    offerPrice_ = styledLabel("specialOfferPrice", StyleNames::REGULAR_24_FIXED_DARK_LEFT);
    group->addChild(offerAmount_);
    group->addChild(offerPrice_);
    offerButton_->addLabel(group);

    offerTime_ = styledLabel("specialOfferTime", StyleNames::BOLD_24_FIXED_RED_LEFT);
    // Placed by hand, measured from the right and bottom edges: at scale 1 and a width of 275 this
    // is x 170, y 44. A change to the button's size moves it along.
    offerTime_->setPosition(width - 105 * scale_, height - 42 * scale_);
    offerButton_->addRawChild(offerTime_);
    return offerButton_;
}

std::shared_ptr<ThemedButton> BottomBarFactory::createCollectButton() {
    auto button = createButton("collectButton", StyleNames::WHITE_BUTTON_STYLE,
                               wide_ ? buttonLongBottomBar_ : smallButtonShortBottomBar_, "COLLECT BONUS");
    // There is one handler slot, so calling this a second time destroys the handler of the earlier
    // button and leaves that button without its tap and blink behaviour.
    collectHandler_ = std::make_unique<CollectButtonHandler>(button);
    return button;
}

std::shared_ptr<ThemedButton> BottomBarFactory::createBuyCoinsButton() {
    // On narrow screens this button takes the long width, 172 parts of 1024 against 112 for its
    // neighbours; on wide screens they are all equal.
    return createButton("buyCoinsButton", StyleNames::GOLD_BUTTON_STYLE,
                        wide_ ? buttonLongBottomBar_ : longButtonShortBottomBar_, "BUY COINS");
}

std::shared_ptr<ThemedButton> BottomBarFactory::createPaytableButton() {
    return createButton("payTableButton", StyleNames::WHITE_BUTTON_STYLE,
                        wide_ ? buttonLongBottomBar_ : smallButtonShortBottomBar_, "PAY TABLE");
}

std::shared_ptr<ThemedButton> BottomBarFactory::createChangeSlotButton() {
    return createButton("gamesButton", StyleNames::WHITE_BUTTON_STYLE,
                        wide_ ? buttonLongBottomBar_ : smallButtonShortBottomBar_, "CHANGE SLOT");
}

std::shared_ptr<ThemedToggleButton> BottomBarFactory::createSpinButton() {
    auto button = ThemedToggleButton::create();
    button->setName("spinButton");
    button->styleNameList().add(StyleNames::SPIN_BUTTON_STYLE);
    const double width = spinButtonWidth_;
    const double height = SPIN_BUTTON_HEIGHT * scale_;
    button->setSize(width, height);
    button->isLongPressEnabled = true;
    button->isToggle = false;

    auto group = pf::ui::LayoutGroup::create(centredColumn());
    group->setSize(width, height);
    // Both labels are kept so that the two update methods can rewrite them after the button has
    // been handed out.
    spinLabel_ = styledLabel("spinLabel", StyleNames::HEAVY_48_FIXED_WHITE_CENTER, "SPIN");
    autoHint_ = styledLabel("autoSpinHint", StyleNames::HEAVY_16_FIXED_0xE9F3C6_CENTER, "HOLD FOR AUTO");
    // Minimum and button width are the same here, so the box spans the whole button unless a
    // single word is wider, in which case the label is scaled down.
    fitToButton(*spinLabel_, width, width);
    fitToButton(*autoHint_, width, width);
    group->addChild(spinLabel_);
    group->addChild(autoHint_);
    button->addLabel(group);
    return button;
}

void BottomBarFactory::updateSpinButtonLabel(const std::string& text) {
    // Before createSpinButton has run there is nothing to write to, and the call is dropped rather
    // than remembered.
    if (!spinLabel_) return;
    const bool small = text.size() > LARGE_LABEL_MAX_LENGTH;
    auto& names = spinLabel_->styleNameList();
    // The opposite size is taken off before the wanted one is added, so the two font styles do not
    // compete on the label.
    names.remove(small ? StyleNames::HEAVY_48_FIXED_WHITE_CENTER : StyleNames::HEAVY_20_FIXED_WHITE_CENTER);
    names.add(small ? StyleNames::HEAVY_20_FIXED_WHITE_CENTER : StyleNames::HEAVY_48_FIXED_WHITE_CENTER);
    spinLabel_->setText(text);
    // Fitting comes last because it measures with the label's current styles and text; done
    // earlier, it would size the new word by the old font.
    fitToButton(*spinLabel_, spinButtonWidth_, spinButtonWidth_);
}

void BottomBarFactory::updateAutoSpinButtonLabel(const std::string& text) {
    if (!autoHint_) return;
    autoHint_->setText(text);
    fitToButton(*autoHint_, spinButtonWidth_, spinButtonWidth_);
}

const std::string& BottomBarFactory::spinButtonLabel() const {
    // Unlike the update methods this does not test for the label, so createSpinButton must have
    // run before either text getter is called.
    return spinLabel_->text();
}

const std::string& BottomBarFactory::autoSpinButtonLabel() const {
    return autoHint_->text();
}

void BottomBarFactory::showSpecialOffer(const std::shared_ptr<Coin>& coin) {
    DebugConsole::getInstance().debug("showSpecialOffer");
    // A rejected package leaves the whole offer as it was, including one shown earlier and its tap
    // handler.
    if (!coin || !coin->isAvailable() || !offerButton_) return;
    // This strong reference keeps the package alive for the tap handler below, which holds a weak
    // one.
    specialOfferCoin_ = coin;
    offerButton_->setVisible(true);
    offerAmount_->setText(NumberFormatUtil::format(coin->value) + " COINS!");
    offerPrice_->setText("ONLY: " + coin->getFormattedPrice());

    // The connection is stored in a single member, so showing another package replaces the handler
    // and a tap does not buy the earlier one as well. If the package is gone by then, the tap is
    // logged and nothing is bought.
    offerTrigger_ = offerButton_->onTriggered.add([weak = std::weak_ptr<Coin>(coin)] {
        ActionLogger::instance().logAction("daily offer - button");
        if (const auto package = weak.lock()) package->purchaseHandler();
    });

    // Repeated calls during one sale keep the running countdown. When attaching finds no end time,
    // saleTicker_ stays empty and the next call tries again. Once the sale is over, the time text
    // is emptied so that the last countdown value does not stay on the button.
    if (IEventHandler::getInstance().isFeatureActive(SALE)) {
        if (!saleTicker_) attachSaleTicker();
    } else if (saleTicker_) {
        detachSaleTicker();
        offerPrice_->setText("ONLY: " + coin->getFormattedPrice());
        offerTime_->setText("");
    }
}

void BottomBarFactory::attachSaleTicker() {
    // The countdown runs to the end of the event that switches the sale on.
    const std::shared_ptr<PlayerEvent> event = IEventHandler::getInstance().event();
    // Without an event or an end time there is nothing to count down to; the offer is then shown
    // without a time.
    if (!event || !event->endTime) return;
    saleTicker_ = std::make_unique<Ticker>(*event->endTime);
    // The listener holds a bare pointer to the factory and writes to offerTime_, so it has to be
    // disconnected before either goes away.
    saleTick_ = saleTicker_->addEventListener(TickEvent::EVENT, [this](pf::core::Event& ticked) {
        if (const auto* tick = dynamic_cast<const TickEvent*>(&ticked))
            offerTime_->setText(tick->timeLeftString);
    });
}

void BottomBarFactory::detachSaleTicker() {
    // The listener goes first, so nothing that dispose() may still send reaches the label. An
    // empty saleTicker_ then means that no countdown runs, which showSpecialOffer and clean test;
    // a repeated call does no harm.
    saleTick_.disconnect();
    if (saleTicker_) {
        saleTicker_->dispose();
        saleTicker_.reset();
    }
}

void BottomBarFactory::clean() {
    // Without a running countdown the texts stay, so an offer outside a sale keeps its price. The
    // button's visibility and the stored package are not touched in either case.
    if (!saleTicker_) return;
    detachSaleTicker();
    offerPrice_->setText("");
    offerTime_->setText("");
}

double BottomBarFactory::fieldWidth(double width, double wideShare, double share) const {
    // Shares are parts of a reference bar of 908 or 824 units. A wide bar of 1816 pixels turns the
    // balance share of 276 into 552; the three wide shares add up to 836, which leaves 72 units
    // for the spaces between the fields.
    return wide_ ? wideShare / REF_WIDTH_FIELDS_WIDE * width : share / REF_WIDTH_FIELDS * width;
}

std::shared_ptr<BalanceContainer> BottomBarFactory::createBalanceContainer(double width) {
    const double height = (wide_ ? 40 : 48) * scale_;
    BalanceContainerFactory::Options options;
    options.width = fieldWidth(width, 276, 257);
    options.height = height;
    options.bgLength = 9;
    options.fontSize = wide_ ? 38.0 : 32.0;
    options.listenToSignals = true;
    auto balance = BalanceContainerFactory::getInstance().createBalanceContainer(options);
    balance->setName("balanceContainer");
    auto caption = AlignableLabel::create(wide_ ? StyleNames::BOLD_18_FIXED_WHITE_LEFT
                                                : StyleNames::BOLD_16_FIXED_WHITE_LEFT);
    caption->setName("balanceCaption");
    caption->horizontalAlign(pf::ui::HorizontalAlign::Left);
    // The left padding of 12 equals the inset that NumberContainer uses, so the captions of the
    // three fields start at the same distance from their edges.
    if (auto* layout = caption->layoutAs<pf::ui::HorizontalLayout>()) layout->paddingLeft = 12 * scale_;
    caption->setHeight(height);
    caption->text("COINS");
    balance->addChild(caption);
    return balance;
}

std::shared_ptr<NumberContainer> BottomBarFactory::createWinContainer(double width) {
    auto win = std::make_shared<NumberContainer>(bundleLoader_, fieldWidth(width, 311, 288), scale_, "WIN",
                                                 "000,000,000");
    win->setName("winContainer");
    // The weak pointer keeps the signal from holding the field alive after the bar drops it.
    // Passing true makes the amount count up over the given seconds. The connection has one slot,
    // so the field made last is the one that shows winnings.
    winnings_ = SlotSignals::showWinnings.add(
        [weak = std::weak_ptr<NumberContainer>(win)](double amount, double seconds) {
            if (const auto field = weak.lock()) field->updateValue(amount, true, seconds);
        });
    return win;
}

std::shared_ptr<NumberContainer> BottomBarFactory::createBetLevelContainer(double width) {
    auto bet = std::make_shared<NumberContainer>(bundleLoader_, fieldWidth(width, 249, 232), scale_, "BET",
                                                 "000,000");
    bet->setName("betContainer");
    return bet;
}

std::shared_ptr<ThemedPickerList> BottomBarFactory::createBetLevelList() {
    auto list = ThemedPickerList::create();
    list->setName("betLevelList");
    const std::vector<double>& levels = BetLevelConfig::betLevels();
    std::vector<pf::ui::ListCollection::Item> items;
    // Walking the table backwards puts entry i at list index count - 1 - i. With the amounts 1, 5
    // and 10 the list reads 10, 5, 1, and bet level 0 selects index 2.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) items.push_back(betText(*it));
    list->setDataProvider(std::make_shared<pf::ui::ListCollection>(std::move(items)));
    list->setPrompt("");
    // An empty table has no valid index, so the selection is left alone. The casts to int keep the
    // subtraction out of unsigned arithmetic.
    if (!levels.empty()) {
        list->setSelectedIndex(static_cast<int>(levels.size()) -
                               static_cast<int>(BetLevelConfig::betLevel()) - 1);
    }
    // Never on the stage itself: styled now, so that the theme's pop-up placement is in place.
    list->validate();
    betLevelList_ = list;
    // Both signals carry amounts that are ignored: the handler reads the whole table again, so the
    // list cannot drift from it through missed or repeated signals.
    disableBets_ =
        SlotSignals::disableBetLevels.add([this](const std::vector<double>&) { followBetLevels(); });
    enableBets_ = SlotSignals::enableBetLevels.add([this](const std::vector<double>&) { followBetLevels(); });
    return list;
}

void BottomBarFactory::followBetLevels() {
    const auto list = betLevelList_.lock();
    if (!list) return;
    const std::vector<double>& levels = BetLevelConfig::betLevels();
    std::vector<pf::ui::ListCollection::Item> items;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) items.push_back(betText(*it));
    // Comparing the formatted items first avoids replacing the data provider, and with it the
    // selection changes, when nothing visible differs.
    if (list->dataProvider() && list->dataProvider()->items() == items) return;
    // Raised before the provider is swapped, because the swap itself may already move the
    // selection, and lowered after the bet is selected again. Any new edit of the list belongs
    // between these two lines.
    editingBets_ = true;
    list->setDataProvider(std::make_shared<pf::ui::ListCollection>(std::move(items)));
    reselectQuietly();
    editingBets_ = false;
}

// The silence comes from the caller: this sets no flag itself, so it must run while editingBets_
// is true. It must also follow the provider swap, as the index is computed from the new count: 5
// amounts and bet level 1 give index 3.
void BottomBarFactory::reselectQuietly() {
    const auto list = betLevelList_.lock();
    const int count = static_cast<int>(BetLevelConfig::betLevels().size());
    if (!list || count == 0) return;
    list->setSelectedIndex(count - static_cast<int>(BetLevelConfig::betLevel()) - 1);
}

}  // namespace velloran

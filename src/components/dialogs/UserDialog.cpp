/*
 * Builds the profile tab as two frames and a row of buttons, then keeps it current through
 * signals. The constructor makes all the fields first, subscribes, and last asks for the level
 * data; the level, bonus, progress and loyalty texts stay empty until updateNextLevelBonus
 * arrives. The sound and music buttons do not change the row themselves: they dispatch a signal
 * that this dialog also hears, and that handler swaps the button. Button connections and
 * application signals are kept in two sets, both of which destroy() cuts.
 */
#include "components/dialogs/UserDialog.h"

#include <cmath>
#include <utility>

#include "asset/ImageAsset.h"
#include "asset/Scale9Asset.h"
#include "asset/UIAssetsFactory.h"
#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/NumberFormatUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "components/dialogs/SupportLinks.h"
#include "environmentconfig/EnvironmentConfig.h"
#include "platform/display/Sprite.h"
#include "platform/ext/SocialNetwork.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "theme/StyleNames.h"
#include "tournaments/ProfilePictureCache.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"
#include "version/VersionConfig.h"

namespace velloran {

namespace {

constexpr double kFrameWidth = 704;
constexpr double kTopFrameHeight = 112;
constexpr double kBottomFrameHeight = 338;

// Rounds to the nearest whole number first, so that floating-point residue does not show in the
// text.
std::string wholeText(double value) {
    return NumberFormatUtil::toPlainText(std::round(value));
}

// The index of the first entry at or below `level` (the list is highest level first), or -1.
std::ptrdiff_t applyingEntry(const std::vector<Promotion>& promotions, double level) {
    // Because the list runs from the highest level down, the first match is the best tier reached.
    // With entries at levels 50, 20 and 10, level 25 gives index 1 and level 5 gives -1.
    for (std::size_t i = 0; i < promotions.size(); ++i) {
        if (promotions[i].level <= level) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// Turns a multiplier into the percentage above one: 1.15 gives roughly 14.99999 after the
// subtraction, which is rounded to "15".
std::string percentOf(double multiplier) {
    return multiplier == 1 ? "0" : wholeText((multiplier - 1) * 100);
}

// Without a text the label is left untouched, for fields that are filled later.
std::shared_ptr<AlignableLabel> label(const char* style, const std::string& text = {}) {
    auto made = AlignableLabel::create(style);
    if (!text.empty()) made->text(text);
    return made;
}

// Positions are given in unscaled units and multiplied by s here, so callers must not scale them
// first.
void place(const std::shared_ptr<pf::display::DisplayObject>& object, double x, double y, double s) {
    object->setX(x * s);
    object->setY(y * s);
}

}  // namespace

// Takes the current tier and the one before it in the list, which is the next higher. With values
// 5, 4 and 3 at levels 50, 20 and 10, level 25 gives "4 Picks" and "Next: 5 picks at Level 50".
// Below all entries the goal is the last one, the lowest: level 5 gives "No Baseline" and "Next: 3
// picks at Level 10". An empty list leaves the second line empty.
UserDialog::TierLines UserDialog::diamondTier(const std::vector<Promotion>& promotions, double level) {
    const std::ptrdiff_t at = applyingEntry(promotions, level);
    if (at < 0) {
        return {"No Baseline", promotions.empty()
                                   ? ""
                                   : "Next: " + wholeText(promotions.back().value) + " picks at Level " +
                                         wholeText(promotions.back().level)};
    }
    const Promotion& current = promotions[static_cast<std::size_t>(at)];
    // Starts with the text for the top tier; it is replaced when a higher entry exists, that is,
    // when the index is above 0.
    TierLines lines{wholeText(current.value) + " Picks", "Maximum Diamond Baseline"};
    if (at > 0) {
        const Promotion& next = promotions[static_cast<std::size_t>(at - 1)];
        lines.next = "Next: " + wholeText(next.value) + " picks at Level " + wholeText(next.level);
    }
    return lines;
}

// Walks the list as diamondTier does, but the values are multipliers shown as percentages. With
// 1.3 at level 50 and 1.2 at level 20, level 25 gives "20%" and "Next: 30% at Level 50".
UserDialog::TierLines UserDialog::coinTier(const std::vector<Promotion>& promotions, double level) {
    const std::ptrdiff_t at = applyingEntry(promotions, level);
    if (at < 0) {
        return {"0%", promotions.empty() ? ""
                                         : "Next: " + percentOf(promotions.back().value) + "% at Level " +
                                               wholeText(promotions.back().level)};
    }
    const Promotion& current = promotions[static_cast<std::size_t>(at)];
    TierLines lines{percentOf(current.value) + "%", "Maximum Coin Discount"};
    if (at > 0) {
        const Promotion& next = promotions[static_cast<std::size_t>(at - 1)];
        lines.next = "Next: " + percentOf(next.value) + "% at Level " + wholeText(next.level);
    }
    return lines;
}

UserDialog::UserDialog(std::shared_ptr<EnvironmentConfig> environmentConfig)
    : TabDialogBase(true, PROFILE), environmentConfig_(std::move(environmentConfig)) {
    setName("userDialog");
    layout()->gap = 10 * fixedScale;
    innerFrameOne_ = makeFrame("innerFrameOne", kTopFrameHeight);
    innerFrameTwo_ = makeFrame("innerFrameTwo", kBottomFrameHeight);
    buildTopFrame();
    buildLevel();
    buildLoyalty();
    buildButtons();
    // Has to come after the build steps, since the handlers write to the fields without testing
    // them, and before the dispatch below, since an answer sent during that dispatch would
    // otherwise be missed and the level fields would stay blank.
    listen();
    SlotSignals::syncNextLevelBonus.dispatch();
}

// The frame is returned even when the factory or its background picture is missing, so the build
// methods can add children to it without a check.
std::shared_ptr<pf::display::Sprite> UserDialog::makeFrame(const char* name, double height) {
    auto frame = pf::display::Sprite::create();
    frame->setName(name);
    if (const auto assets = UIAssetsFactory::getInstance()) {
        if (auto background =
                assets->getScale9Asset("export/popup_frame", kFrameWidth * fixedScale, height * fixedScale)) {
            frame->addChild(background);
        }
    }
    addChild(frame);
    return frame;
}

void UserDialog::buildTopFrame() {
    const double s = fixedScale;
    const std::shared_ptr<UIAssetsFactory> assets = UIAssetsFactory::getInstance();
    // Without an environment the server name is left out and the text starts with the "|".
    std::string version = environmentConfig_ ? environmentConfig_->getServerName() : std::string();
    version += "|" + VersionConfig::getInstance()->getBuildNumber();
    versionField_ = label(StyleNames::BOLD_16_FIXED_GREY_2_RIGHT, version);
    versionField_->setName("versionField");
    // The label must be laid out before its width can be read. Its right edge then ends 8 units
    // inside the frame: at scale 1 a text 100 wide starts at 704 - 8 - 100 = 596.
    versionField_->validate();
    versionField_->setX(kFrameWidth * s - 8 * s - versionField_->width());
    versionField_->setY(5 * s);
    innerFrameOne_->addChild(versionField_);

    auto playerIdTitle = label(StyleNames::BOLD_18_FIXED_WHITE_LEFT, "Player ID");
    place(playerIdTitle, 135, 54, s);
    auto coinsTitle = label(StyleNames::BOLD_18_FIXED_WHITE_LEFT, "Coins");
    place(coinsTitle, 135, 78, s);
    innerFrameOne_->addChild(playerIdTitle);
    innerFrameOne_->addChild(coinsTitle);

    const std::shared_ptr<Player>& player = ClientConfig::player;
    // A present profile is what counts as a social login here; without one the dialog shows the
    // guest name and picture even if the player record has a name.
    const bool social = pf::ext::SocialNetwork::instance().profile().has_value();
    // A social player's own picture comes from the profile picture cache, over the guest picture
    // that shows until it has loaded (and for good when it does not load).
    std::shared_ptr<pf::display::DisplayObject> placeholder;
    if (assets) {
        if (auto image = assets->getImageAsset("export/guest_picture")) {
            placeholder = image;
            image->setName("guestPicture");
            place(image, 24, 15, s);
            innerFrameOne_->addChild(image);
            picture_ = image;
        }
    }
    const std::optional<std::string> socialId = player ? player->facebookId() : std::nullopt;
    if (social && socialId && !socialId->empty()) {
        // The player's picture takes the size of the guest picture so that it covers it exactly.
        // Without a guest picture it is a square of whole pixels: at scale 1.25, 87.5 becomes 87.
        const double size = placeholder ? placeholder->width() : std::floor(70 * s);
        std::shared_ptr<pf::ui::ImageLoader> own =
            ProfilePictureCache::getInstance().getProfilePicture(*socialId, size, size);
        // destroy() recognises the cached picture by this name and detaches it, so the two strings
        // must stay the same.
        own->setName("userPic");
        own->setWidth(size);
        own->setHeight(placeholder ? placeholder->height() : size);
        place(own, 24, 15, s);
        innerFrameOne_->addChild(own);
        picture_ = own;
    }
    // The real name needs a social profile, a player and a name that is not empty; if one of them
    // is missing, the guest text is used.
    nameField_ = label(StyleNames::BOLD_32_FIXED_DARK_YELLOW_LEFT,
                       social && player && !player->name.empty() ? player->name : "Guest player");
    nameField_->setName("nameField");
    place(nameField_, 136, 9, s);
    playerIdField_ = label(StyleNames::BOLD_18_FIXED_GREY_2_LEFT, player ? player->getId() : "");
    playerIdField_->setName("playerIdField");
    place(playerIdField_, 229, 54, s);
    const std::shared_ptr<ProtectedNumber>& balance = Balance::currentBalance();
    // Shows 0 when there is no balance yet; later amounts come through the updateBalance signal.
    coinsField_ = label(StyleNames::BOLD_18_FIXED_DARK_YELLOW_LEFT,
                        NumberFormatUtil::format(balance ? balance->getValue() : 0));
    coinsField_->setName("coinsField");
    place(coinsField_, 229, 78, s);
    for (const auto& field : {nameField_, playerIdField_, coinsField_}) innerFrameOne_->addChild(field);
}

void UserDialog::buildLevel() {
    const double s = fixedScale;
    const std::shared_ptr<UIAssetsFactory> assets = UIAssetsFactory::getInstance();
    // Used when the star picture is missing, so that the level number keeps its place.
    double starWidth = 96 * s;
    if (assets) {
        if (auto star = assets->getImageAsset("export/gold_star_big")) {
            place(star, 24, 15, s);
            starWidth = star->width();
            innerFrameTwo_->addChild(star);
        }
    }
    levelField_ = label(StyleNames::BOLD_24_FIXED_WHITE_CENTER);
    levelField_->setName("levelField");
    // The field is as wide as the star and starts at the same x, so its centred style puts the
    // number in the middle of the star.
    levelField_->setWidth(starWidth);
    place(levelField_, 24, 65, s);
    innerFrameTwo_->addChild(levelField_);

    auto bonusRow = pf::ui::LayoutGroup::create(std::make_shared<pf::ui::HorizontalLayout>());
    bonusRow->layout()->horizontalAlign = pf::ui::HorizontalAlign::Center;
    bonusRow->layout()->gap = 8 * s;
    // The row has the same x and width as the progress field below it, which centres the bonus
    // text above the bar.
    bonusRow->setWidth(PROGRESS_BAR_WIDTH * s);
    place(bonusRow, PROGRESS_BAR_X, 25, s);
    bonusRow->addChild(label(StyleNames::BOLD_18_FIXED_GREY_2_LEFT, "Next Bonus:"));
    nextBonusField_ = label(StyleNames::BOLD_18_FIXED_WHITE_LEFT);
    nextBonusField_->setName("nextBonusField");
    bonusRow->addChild(nextBonusField_);
    innerFrameTwo_->addChild(bonusRow);

    if (assets) {
        if (auto background = assets->getScale9Asset("export/input_field", PROGRESS_BAR_WIDTH * s, 48 * s)) {
            place(background, PROGRESS_BAR_X, 56, s);
            innerFrameTwo_->addChild(background);
        }
        // Created at its smallest size and hidden, since no progress is known yet;
        // onNextLevelBonus shows it and sets the width. It stays null when the factory or the
        // picture is missing, so it is tested before each use.
        progressBar_ = assets->getScale9Asset("export/red_bar", PROGRESS_BAR_START_SIZE * s,
                                              PROGRESS_BAR_START_SIZE * s);
        if (progressBar_) {
            progressBar_->setName("progressBar");
            place(progressBar_, 168, 61, s);
            progressBar_->setVisible(false);
            innerFrameTwo_->addChild(progressBar_);
        }
    }
    // Added after the fill so that the numbers are drawn on top of it, in a box that matches the
    // background field.
    levelProgressField_ = label(StyleNames::BOLD_18_FIXED_WHITE_CENTER);
    levelProgressField_->setName("levelProgressField");
    levelProgressField_->setSize(PROGRESS_BAR_WIDTH * s, 48 * s);
    place(levelProgressField_, PROGRESS_BAR_X, 56, s);
    innerFrameTwo_->addChild(levelProgressField_);

    nextLevelField_ = label(StyleNames::BOLD_48_FIXED_WHITE_LEFT);
    nextLevelField_->setName("nextLevelField");
    place(nextLevelField_, 592, 47, s);
    innerFrameTwo_->addChild(nextLevelField_);
}

void UserDialog::buildLoyalty() {
    const double s = fixedScale;
    const std::shared_ptr<UIAssetsFactory> assets = UIAssetsFactory::getInstance();
    auto title = label(StyleNames::BOLD_24_FIXED_WHITE_CENTER, "Velloran Loyalty Program");
    title->setWidth(kFrameWidth * s);
    place(title, 0, 158, s);
    innerFrameTwo_->addChild(title);
    if (assets) {
        if (auto divider = assets->getImageAsset("export/divider")) {
            place(divider, 8, 200, s);
            innerFrameTwo_->addChild(divider);
        }
        if (auto diamond = assets->getImageAsset("export/diamond_shine")) {
            place(diamond, 24, 233, s);
            innerFrameTwo_->addChild(diamond);
        }
        if (auto coins = assets->getImageAsset("export/coins")) {
            place(coins, 333, 224, s);
            // Multiplies the scale the picture already has instead of replacing it: one that comes
            // at 0.5 ends at 0.22.
            coins->setScaleX(coins->scaleX() * 0.44);
            coins->setScaleY(coins->scaleY() * 0.44);
            innerFrameTwo_->addChild(coins);
        }
    }
    // Builds one loyalty column and stores its two labels in the members passed by reference.
    // Capturing by reference is fine because the lambda is only called inside this method. Both
    // labels start empty and get their texts in onNextLevelBonus.
    auto column = [&](const char* heading, double x, std::shared_ptr<AlignableLabel>& current,
                      std::shared_ptr<AlignableLabel>& next, const char* currentName, const char* nextName) {
        auto group = pf::ui::LayoutGroup::create(std::make_shared<pf::ui::VerticalLayout>());
        group->layout()->horizontalAlign = pf::ui::HorizontalAlign::Left;
        group->layout()->verticalAlign = pf::ui::VerticalAlign::Top;
        place(group, x, 226, s);
        group->addChild(label(StyleNames::BOLD_18_FIXED_DARK_YELLOW_LEFT, heading));
        current = label(StyleNames::BOLD_18_FIXED_WHITE_LEFT);
        current->setName(currentName);
        next = label(StyleNames::BOLD_18_FIXED_GREY_2_LEFT);
        next->setName(nextName);
        group->addChild(current);
        group->addChild(next);
        innerFrameTwo_->addChild(group);
    };
    column("Diamond Baseline", 136, diamondBaseLineField_, nextDiamondBaseLineField_, "diamondBaseLineField",
           "nextDiamondBaseLineField");
    column("Coin Discount", 468, coinDiscountField_, nextCoinDiscountField_, "coinDiscountField",
           "nextCoinDiscountField");
}

std::shared_ptr<ThemedButton> UserDialog::makeButton(const char* name, const char* text, double width) {
    auto button = ThemedButton::create();
    button->setName(name);
    button->styleNameList().add(StyleNames::SMALL_BUTTON_STYLE);
    button->setLabel(text);
    button->setPadding(5 * fixedScale);
    button->setWidth(width * fixedScale);
    return button;
}

void UserDialog::buildButtons() {
    buttonRow_ = pf::ui::LayoutGroup::create(std::make_shared<pf::ui::HorizontalLayout>());
    buttonRow_->setName("profileButtons");
    buttonRow_->layout()->horizontalAlign = pf::ui::HorizontalAlign::Center;
    buttonRow_->layout()->gap = 8 * fixedScale;
    buttonRow_->setWidth(kFrameWidth * fixedScale);
    contactButton_ = makeButton("contactButton", "Contact support", 164);
    // The label names the present state and the press does the opposite: "Sound On" is shown while
    // sound is on, and pressing it mutes.
    muteSoundButton_ = makeButton("muteSoundButton", "Sound On", 128);
    unmuteSoundButton_ = makeButton("unmuteSoundButton", "Sound Off", 128);
    muteMusicButton_ = makeButton("muteMusicButton", "Music On", 128);
    unmuteMusicButton_ = makeButton("unmuteMusicButton", "Music Off", 128);
    buttonHandlers_ += contactButton_->onTriggered.add([this] { onContact(); });
    // The press only logs and dispatches. The swap to the other button is left to the handlers in
    // listen(), so muting from elsewhere in the application updates the row in the same way.
    buttonHandlers_ += muteSoundButton_->onTriggered.add([] {
        ActionLogger::instance().logAction("mute sound");
        SlotSignals::muteSound.dispatch();
    });
    buttonHandlers_ += unmuteSoundButton_->onTriggered.add([] {
        ActionLogger::instance().logAction("unmute sound");
        SlotSignals::unmuteSound.dispatch();
    });
    buttonHandlers_ += muteMusicButton_->onTriggered.add([] {
        ActionLogger::instance().logAction("mute music");
        SlotSignals::muteMusic.dispatch();
    });
    buttonHandlers_ += unmuteMusicButton_->onTriggered.add([] {
        ActionLogger::instance().logAction("unmute music");
        SlotSignals::unmuteMusic.dispatch();
    });
    const UserPreferences& preferences = UserPreferences::getInstance();
    // The order is fixed: contact at 0, sound at 1, music at 2 and logout, if there is one, at 3.
    // showSoundButton and showMusicButton insert at 1 and 2, so a button added before them would
    // shift those places.
    buttonRow_->addChild(contactButton_);
    // One button of each pair goes into the row; the other has no parent and is held only by its
    // member until it is swapped in.
    buttonRow_->addChild(preferences.soundEnabled() ? muteSoundButton_ : unmuteSoundButton_);
    buttonRow_->addChild(preferences.musicEnabled() ? muteMusicButton_ : unmuteMusicButton_);
    // Decided once while building: a profile that appears later does not add the button to an open
    // dialog.
    if (pf::ext::SocialNetwork::instance().profile()) {
        logoutButton_ = makeButton("logoutButton", "Logout", 128);
        buttonHandlers_ += logoutButton_->onTriggered.add([this] { onLogout(); });
        buttonRow_->addChild(logoutButton_);
    }
    addChild(buttonRow_);
}

// Returns a copy of the row's children in display order, so it does not follow later swaps; it is
// empty when there is no row.
std::vector<std::shared_ptr<pf::display::DisplayObject>> UserDialog::buttonRow() const {
    std::vector<std::shared_ptr<pf::display::DisplayObject>> row;
    if (buttonRow_) {
        for (const auto& child : buttonRow_->children()) row.push_back(child);
    }
    return row;
}

void UserDialog::listen() {
    // These signals outlive the dialog, so each handler is wrapped to run only while the dialog is
    // alive, in addition to being disconnected in destroy().
    const auto& g = guard();
    listeners_ += SlotSignals::updateBalance.add(g.whileAlive([this](double balance, const std::string&) {
        coinsField_->text(NumberFormatUtil::format(balance));
    }));
    listeners_ += SlotSignals::updateNextLevelBonus.add(
        g.whileAlive([this](int32_t level, double amount, double progress, double xp, double nextXp, double) {
            onNextLevelBonus(level, amount, progress, xp, nextXp);
        }));
    listeners_ += SlotSignals::closeUserDialog.add(g.whileAlive([this] {
        // A close signal that arrives before the dialog is shown, or after it has closed, does
        // nothing.
        if (isShowing()) closeDialog();
    }));
    // The argument is the state after the signal: muting passes false, which brings up the unmute
    // button.
    listeners_ += SlotSignals::muteSound.add(g.whileAlive([this] { showSoundButton(false); }));
    listeners_ += SlotSignals::unmuteSound.add(g.whileAlive([this] { showSoundButton(true); }));
    listeners_ += SlotSignals::muteMusic.add(g.whileAlive([this] { showMusicButton(false); }));
    listeners_ += SlotSignals::unmuteMusic.add(g.whileAlive([this] { showMusicButton(true); }));
}

// Refreshes everything that depends on the level in one go. A next XP value that is not finite
// marks the top level and switches the texts and the bar to their final form.
void UserDialog::onNextLevelBonus(int32_t level, double amount, double progress, double xp, double nextXp) {
    const double s = fixedScale;
    // At the top of the XP table there is no next level, bonus or XP: the lines say so.
    const bool highest = !std::isfinite(nextXp);
    if (progressBar_) {
        // The top level shows a full bar whatever progress says. Otherwise 0.25 fills a quarter of
        // the full width, values above 1 are cut to 1, and zero or less hides the bar.
        const double shown = highest ? 1 : progress;
        if (shown > 0) {
            progressBar_->setVisible(true);
            progressBar_->setWidth(PROGRESS_BAR_FULL_FILL_WIDTH * s * std::min(shown, 1.0));
        } else {
            progressBar_->setVisible(false);
        }
    }
    levelField_->text(std::to_string(level));
    if (highest) {
        nextLevelField_->text("MAX");
        nextBonusField_->text("Maximum level reached");
        levelProgressField_->text(NumberFormatUtil::toPlainText(xp) + " XP");
    } else {
        // Widened to 64 bits before adding, so the largest 32-bit level cannot overflow.
        nextLevelField_->text(std::to_string(static_cast<int64_t>(level) + 1));
        nextBonusField_->text(NumberFormatUtil::toPlainText(amount) + " Coins");
        levelProgressField_->text(NumberFormatUtil::toPlainText(xp) + "/" +
                                  NumberFormatUtil::toPlainText(nextXp));
    }
    // The promotion lists are read anew on each signal, so a changed list shows up with the next
    // one.
    const TierLines diamonds = diamondTier(ClientConfig::diamondPromotions, level);
    diamondBaseLineField_->text(diamonds.current);
    nextDiamondBaseLineField_->text(diamonds.next);
    const TierLines coins = coinTier(ClientConfig::coinPromotions, level);
    coinDiscountField_->text(coins.current);
    nextCoinDiscountField_->text(coins.next);
}

// Swaps the two sound buttons. If the wanted one is already in the row nothing happens, which
// makes repeated signals harmless. Removing the other first leaves contact at 0 and music at 1,
// and inserting at 1 moves music back to 2.
void UserDialog::showSoundButton(bool on) {
    const auto& wanted = on ? muteSoundButton_ : unmuteSoundButton_;
    const auto& other = on ? unmuteSoundButton_ : muteSoundButton_;
    if (!buttonRow_ || wanted->parent() == buttonRow_.get()) return;
    buttonRow_->removeChild(other.get());
    buttonRow_->addChildAt(wanted, 1);
}

// Works like showSoundButton for place 2: with the old music button out, a logout button has moved
// up to 2 and the insertion pushes it back to 3.
void UserDialog::showMusicButton(bool on) {
    const auto& wanted = on ? muteMusicButton_ : unmuteMusicButton_;
    const auto& other = on ? unmuteMusicButton_ : muteMusicButton_;
    if (!buttonRow_ || wanted->parent() == buttonRow_.get()) return;
    buttonRow_->removeChild(other.get());
    buttonRow_->addChildAt(wanted, 2);
}

void UserDialog::onContact() {
    ActionLogger::instance().logAction("contact support - profile");
    const std::shared_ptr<Player>& player = ClientConfig::player;
    // Without a player the id in the subject is left empty; mailLink encodes the spaces and
    // brackets.
    SupportLinks::open(SupportLinks::mailLink(
        SupportLinks::SUPPORT_ADDRESS, "I have a question (my id:" + (player ? player->getId() : "") + ")"));
}

void UserDialog::onLogout() {
    ActionLogger::instance().logAction("logout");
    // Spinning stops before the question is asked, so it stays stopped even if the answer is
    // CANCEL.
    SlotSignals::stopAutoSpin.dispatch();
    // The order of the buttons sets the index that onLogoutAnswer gets: CANCEL is 0 and YES is 1.
    // The buttons have no callbacks of their own; the answer comes through onClose. The alert is
    // kept in a member so that destroy() can close it if the dialog goes first.
    alert_ =
        pf::ui::Alert::show("Click YES to logout or CANCEL to continue playing", "Do you want to logout?",
                            {pf::ui::AlertButton{"CANCEL", {}}, pf::ui::AlertButton{"YES", {}}});
    alert_->setName("logoutAlert");
    buttonHandlers_ += alert_->onClose.add(guard().whileAlive([this](int index) { onLogoutAnswer(index); }));
}

void UserDialog::onLogoutAnswer(int index) {
    // Moving the alert out empties the member, so that a destroy() set off by closeDialog() below
    // does not close it as well, while the local reference keeps it usable until the end.
    const std::shared_ptr<pf::ui::Alert> alert = std::move(alert_);
    // Only the YES index logs out; any other value is handled as a cancel.
    if (index == 1) {
        ActionLogger::instance().logAction("logout - confirm");
        // The logout is announced and both windows are closed before the runtime is told to exit,
        // so listeners still run in a working application.
        SlotSignals::logout.dispatch();
        if (isShowing()) closeDialog();
        if (alert) alert->close();
        pf::runtime::Runtime::instance().exit();
        return;
    }
    ActionLogger::instance().logAction("logout - cancel");
    if (alert) alert->close();
}

void UserDialog::destroy() {
    // Must come before the alert is closed: its onClose connection is in this set, and closing it
    // while connected could run onLogoutAnswer in the middle of teardown.
    buttonHandlers_.disconnectAll();
    listeners_.disconnectAll();
    if (alert_) {
        alert_->close();
        alert_.reset();
    }
    // A social player's picture belongs to the picture cache: out before the rest is disposed.
    if (picture_ && picture_->name() == "userPic") picture_->removeFromParent();
    for (const auto& button :
         {contactButton_, muteSoundButton_, unmuteSoundButton_, muteMusicButton_, unmuteMusicButton_}) {
        // The buttons not in the row are disposed here; those in it go with the dialog.
        if (button && button->parent() == nullptr) button->dispose();
    }
    TabDialogBase::destroy();
}

}  // namespace velloran

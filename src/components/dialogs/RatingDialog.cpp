/*
 * Two pop-ups share a base that loads an embedded background picture and makes buttons with a
 * picture as their face. In the rating dialog, touches move the index of a toggle group, whose
 * change signal lights the stars, while the chosen star is kept apart so that a preview can be
 * undone. Submitting hands the rating to a replaceable callback, closes the dialog and only then
 * announces the rating. The feedback dialog turns a rating and a platform into a link. Handlers
 * capture a bare this, so both dialogs drop their connections in destroy() and again in the
 * destructor.
 */
#include "components/dialogs/RatingDialog.h"

#include <utility>

#include "asset/AssetFactory.h"
#include "asset/ImageAsset.h"
#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/Util.h"
#include "components/dialogs/SupportLinks.h"
#include "network/requests/RatingRequest.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/Touch.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ToggleButton.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "theme/ThemeAssets.h"
#include "theme/VelloranTheme.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"

namespace velloran {

namespace {

constexpr const char* kTitleStyle = "ALT_BOLD_24_F7EEF1";

// Gives null while there is no theme or the theme has no asset factory; the constructor tests for
// it and builds a star without that picture.
std::shared_ptr<pf::display::DisplayObject> themePicture(const char* name) {
    const std::shared_ptr<VelloranTheme> theme = VelloranTheme::instancePtr();
    if (!theme || !theme->assetFactory()) return nullptr;
    return theme->assetFactory()->getImageAsset(name);
}

}  // namespace

RatingPopupDialog::RatingPopupDialog() {
    // A picture that cannot be read or decoded is only logged: construction goes on and
    // setBackground is not called.
    const pf::core::Result<std::string> bytes = EmbeddedAsset(RATING_PICTURE).bytes();
    if (!bytes.ok()) {
        DebugConsole::getInstance().warn("RatingPopupDialog: " + bytes.error());
        return;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.value().data());
    auto texture = pf::display::Texture::fromImageBytes({data, bytes.value().size()});
    if (texture.ok()) {
        setBackground(texture.value(), 0);
    } else {
        DebugConsole::getInstance().warn("RatingPopupDialog: " + texture.error());
    }
}

// The wording on the button is a picture set as its icon, not a label. When the picture is missing
// the button is still returned and works, just without a face.
std::shared_ptr<ThemedButton> RatingPopupDialog::faceButton(AssetFactory& dialogAssets, const char* name,
                                                            const char* style, const char* face) {
    auto button = ThemedButton::create();
    button->setName(name);
    button->styleNameList().add(style);
    if (auto picture = dialogAssets.getImageAsset(face)) button->setDefaultIcon(picture);
    return button;
}

void RatingDialog::sendRating(int32_t rating, const std::string& context) {
    // The call holds nothing of the request object: its answer is not used.
    RatingRequest().exec(rating, context);
}

RatingDialog::RatingDialog(AssetFactory& dialogAssets, std::string context, Send send)
    : context_(std::move(context)), send_(std::move(send)) {
    setName("ratingDialog");
    const double s = fixedScale;
    auto* vertical = layoutAs<pf::ui::VerticalLayout>();
    // A null here means the base set some other kind of layout; it is replaced before the
    // alignment, gap and padding are written, because those go to whichever layout is current.
    if (!vertical) {
        setLayout(std::make_shared<pf::ui::VerticalLayout>());
    }
    layout()->verticalAlign = pf::ui::VerticalAlign::Top;
    layout()->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout()->gap = 15 * s;
    layout()->paddingTop = 30 * s;

    auto title = AlignableLabel::create(kTitleStyle);
    title->text("How would you rate us?");
    addChild(title);

    starRow_ = pf::ui::LayoutGroup::create(std::make_shared<pf::ui::HorizontalLayout>());
    starRow_->setName("starRow");
    starRow_->layout()->horizontalAlign = pf::ui::HorizontalAlign::Center;
    // Lets the group hold index -1, which both the start state and the end of a hover preview rely
    // on.
    toggleGroup_.isSelectionRequired = false;
    for (int i = 0; i < STARS; ++i) {
        auto star = ThemedToggleButton::create();
        star->setName("star" + std::to_string(i));
        star->styleNameList().add("REVIEW_STAR");
        star->setSize(60 * s, 60 * s);
        // The lit picture sits in a sprite of its own above the unlit one, so lighting a star is
        // only a visibility switch. The sprite is made even when its picture is missing, so
        // litStars_ has no gaps.
        auto icon = pf::display::Sprite::create();
        if (auto off = themePicture(ThemeAssets::RATING_STAR_DESELECTED)) icon->addChild(off);
        auto lit = pf::display::Sprite::create();
        if (auto on = themePicture(ThemeAssets::RATING_STAR_SELECTED)) lit->addChild(on);
        icon->addChild(lit);
        // Keeps the icon out of touch handling, so that touches land on the star button that
        // onStarTouch asks about.
        icon->setTouchable(false);
        star->setDefaultIcon(icon);
        litStars_[static_cast<std::size_t>(i)] = lit;
        handlers_ += star->addEventListener(pf::display::events::kTouch,
                                            [this, i](pf::core::Event& event) { onStarTouch(i, event); });
        starButtons_[static_cast<std::size_t>(i)] = star;
        toggleGroup_.addItem(star);
        starRow_->addChild(star);
    }
    // Every change of the group's index repaints the stars. The explicit paintUpTo(-1) below makes
    // the start state dark whether or not setting -1 counts as a change.
    handlers_ += toggleGroup_.onChange.add([this] { paintUpTo(toggleGroup_.selectedIndex()); });
    toggleGroup_.setSelectedIndex(-1);
    paintUpTo(-1);
    addChild(starRow_);

    buttonRow_ = pf::ui::LayoutGroup::create(std::make_shared<pf::ui::HorizontalLayout>());
    buttonRow_->layout()->paddingTop = 8 * s;
    // The row goes in through addRawChild with its position set by hand, unlike the title and the
    // stars, which go in through addChild.
    buttonRow_->setX(100 * s);
    buttonRow_->setY(184 * s);
    notNowButton_ = faceButton(dialogAssets, "notNowButton", "POPUP_GREY", "export/rating/textnotnow");
    notNowButton_->setWidth(200 * s);
    submitButton_ = faceButton(dialogAssets, "submitButton", "POPUP_BLUE", "export/rating/textsubmit");
    // Stays off until a touch ends on a star, which matches the check for a missing choice in
    // onSubmit.
    submitButton_->setIsEnabled(false);
    handlers_ += notNowButton_->onTriggered.add([this] { onNotNow(); });
    handlers_ += submitButton_->onTriggered.add([this] { onSubmit(); });
    buttonRow_->addChild(notNowButton_);
    buttonRow_->addChild(submitButton_);
    addRawChild(buttonRow_);

    neverButton_ = pf::ui::Check::create();
    neverButton_->setName("neverButton");
    neverButton_->setLabel("DON'T SHOW AGAIN");
    addRawChild(neverButton_);

    handlers_ += addEventListener(pf::display::events::kTouch,
                                  [this](pf::core::Event& event) { onDialogTouch(event); });
}

RatingDialog::~RatingDialog() {
    handlers_.disconnectAll();
}

// Keeps the check box in the lower left corner. It is validated first so that its height is known,
// and the dialog's height is divided by its scale because children are placed in unscaled units: a
// height of 300 at scale 0.5 is 600 inside, so a box 40 high with fixedScale 1 goes to y = 600 -
// 40 - 10 = 550.
void RatingDialog::draw() {
    RatingPopupDialog::draw();
    if (neverButton_) {
        neverButton_->validate();
        neverButton_->setX(30 * fixedScale);
        neverButton_->setY(height() / scaleY() - neverButton_->height() - 10 * fixedScale);
    }
}

// Reports what is painted at the moment, so a hover preview counts as lit too; an index outside 0
// to 4 is simply not lit.
bool RatingDialog::starLit(int index) const {
    if (index < 0 || index >= STARS) return false;
    const auto& lit = litStars_[static_cast<std::size_t>(index)];
    return lit && lit->visible();
}

// Lights the stars from 0 up to and including the index: 2 lights three stars, -1 lights none.
void RatingDialog::paintUpTo(int index) {
    for (int i = 0; i < STARS; ++i) {
        if (const auto& lit = litStars_[static_cast<std::size_t>(i)]) lit->setVisible(i <= index);
    }
}

// A hover moves only the group's index, while an ended touch also records the choice. With star 1
// chosen, hovering over star 3 lights four stars, and leaving the row goes back to two. The cast
// is valid because this handler is registered for touch events alone.
void RatingDialog::onStarTouch(int index, pf::core::Event& event) {
    const auto& touches = static_cast<const pf::display::TouchEvent&>(event);
    const auto& star = starButtons_[static_cast<std::size_t>(index)];
    if (touches.getTouch(star.get(), pf::display::TouchPhase::Hover) != nullptr) {
        toggleGroup_.setSelectedIndex(index);
    }
    if (touches.getTouch(star.get(), pf::display::TouchPhase::Ended) != nullptr) {
        selectedStarIndex_ = index;
        toggleGroup_.setSelectedIndex(index);
        submitButton_->setIsEnabled(true);
    }
}

// Touches on the star row are left to onStarTouch. Elsewhere the order matters: setting -1 can
// fire the change handler, which darkens all the stars, so the chosen ones must be painted after
// it.
void RatingDialog::onDialogTouch(pf::core::Event& event) {
    const auto& touches = static_cast<const pf::display::TouchEvent&>(event);
    if (starRow_ && touches.interactsWith(starRow_.get())) return;
    toggleGroup_.setSelectedIndex(-1);
    paintUpTo(selectedStarIndex_);
}

void RatingDialog::onSubmit() {
    if (selectedStarIndex_ < 0) return;
    // The index counts from 0 and the rating from 1, so the third star, index 2, is sent as 3.
    const int32_t rating = selectedStarIndex_ + 1;
    ActionLogger::instance().logAction("rating dialog - submit " + std::to_string(rating));
    // An empty callback is skipped; the dialog still marks the player and closes.
    if (send_) send_(rating, context_);
    if (ClientConfig::player) ClientConfig::player->hasRated = true;
    closeDialog();
    // Sent after the close and from a local value: listeners find this dialog already closed, and
    // no member is read once closeDialog() may have released the last reference.
    SlotSignals::rated.dispatch(rating);
}

void RatingDialog::onNotNow() {
    // The check box is read only here, so ticking it and then submitting a rating does not store
    // the preference.
    if (neverButton_ && neverButton_->isSelected()) {
        ActionLogger::instance().logAction("rating dialog - never");
        UserPreferences::getInstance().askForRating(false);
    } else {
        ActionLogger::instance().logAction("rating dialog - not now");
    }
    if (ClientConfig::player) ClientConfig::player->hasRated = true;
    closeDialog();
}

// Holding a reference to itself keeps the object alive through the base close, which may drop the
// last outside one. The destroyed check stops a repeated close from dispatching showSplashComplete
// again.
void RatingDialog::closeDialog() {
    const std::shared_ptr<pf::display::DisplayObject> self = shared_from_this();
    if (isDestroyed()) return;
    RatingPopupDialog::closeDialog();
    UpstartSignals::showSplashComplete.dispatch();
}

// The handlers go first, so that emptying the toggle group cannot call back into paintUpTo during
// teardown.
void RatingDialog::destroy() {
    handlers_.disconnectAll();
    toggleGroup_.removeAllItems();
    RatingPopupDialog::destroy();
}

FeedbackDialog::FeedbackDialog(AssetFactory& dialogAssets, int32_t rating) : rating_(rating) {
    setName("feedbackDialog");
    const double s = fixedScale;
    if (!layoutAs<pf::ui::VerticalLayout>()) setLayout(std::make_shared<pf::ui::VerticalLayout>());
    layout()->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout()->verticalAlign = pf::ui::VerticalAlign::Middle;
    // setPadding covers all four sides, so the bottom has to be cleared after it.
    layout()->setPadding(28 * s);
    layout()->paddingBottom = 0;

    auto title = AlignableLabel::create(kTitleStyle);
    title->text("WOULD YOU LIKE TO SUBMIT A REVIEW?");
    addChild(title);

    auto row = pf::ui::LayoutGroup::create(std::make_shared<pf::ui::HorizontalLayout>());
    row->layout()->paddingTop = 56 * s;
    noButton_ = faceButton(dialogAssets, "noButton", "POPUP_GREY", "export/rating/textno");
    yesButton_ = faceButton(dialogAssets, "yesButton", "POPUP_BLUE", "export/rating/textyes");
    handlers_ += noButton_->onTriggered.add([this] {
        ActionLogger::instance().logAction("feedback dialog - no");
        closeDialog();
    });
    handlers_ += yesButton_->onTriggered.add([this] {
        ActionLogger::instance().logAction("feedback dialog - yes");
        // The rating is copied before the close, and the link is built from locals and static
        // functions, since the dialog may be gone by then.
        const int32_t stars = rating_;
        closeDialog();
        const std::string link =
            linkFor(stars, currentPlatform(), ClientConfig::player ? ClientConfig::player->getId() : "");
        // Empty for a high rating on a platform without a store page; Yes then only closes the
        // dialog.
        if (!link.empty()) SupportLinks::open(link);
    });
    row->addChild(noButton_);
    row->addChild(yesButton_);
    addChild(row);
}

FeedbackDialog::~FeedbackDialog() {
    handlers_.disconnectAll();
}

void FeedbackDialog::destroy() {
    handlers_.disconnectAll();
    RatingPopupDialog::destroy();
}

std::string FeedbackDialog::feedbackSubject(const std::string& playerId, int32_t rating) {
    return "Feedback (my id:" + playerId + ", rating:  " + std::to_string(rating) + ")";
}

// A rating of 4 gives the store page on Android and iOS and an empty string elsewhere, while 3
// gives the support mail on every platform. The player id is used only for the mail.
std::string FeedbackDialog::linkFor(int32_t rating, Platform platform, const std::string& playerId) {
    if (rating > 3) {
        switch (platform) {
            case Platform::Android:
                return SupportLinks::googlePlayLink();
            case Platform::IOS:
                return SupportLinks::appStoreLink();
            case Platform::Other:
                return {};
        }
        return {};
    }
    return SupportLinks::mailLink(SupportLinks::SUPPORT_ADDRESS, feedbackSubject(playerId, rating));
}

// Whatever is neither Android nor iOS counts as Other.
FeedbackDialog::Platform FeedbackDialog::currentPlatform() {
    if (Util::isAndroid()) return Platform::Android;
    if (Util::isIOS()) return Platform::IOS;
    return Platform::Other;
}

}  // namespace velloran

/*
 * Builds the welcome bonus dialog and runs it from the tap on COLLECT to its teardown. init() must
 * come first, because it creates the children and the counter that the other steps use; show()
 * then hands the dialog to the pop-up layer. A tap starts two counts of equal length and a delayed
 * hide(), whose shrink tween ends in close(). The counter is built on the dialog itself and writes
 * its number through setValueCallback(). The dialog must be owned by a shared_ptr, since show(),
 * hide() and close() call shared_from_this().
 */
#include "components/dialogs/WelcomeDialog.h"

#include <utility>

#include "common/ActionLogger.h"
#include "common/DebugConsole.h"
#include "common/NumberCounter.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "common/UpstartSignal.h"
#include "common/Util.h"
#include "common/sound/SoundPlayer.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/ui/PopUpManager.h"
#include "theme/StyleNames.h"
#include "ui/BalanceContainer.h"
#include "ui/BalanceContainerFactory.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

// Returns null after logging a warning when the bytes can't be read or decoded; init() then leaves
// the picture out and the bonus can still be collected.
std::shared_ptr<pf::display::Texture> pictureOf(const EmbeddedAsset& asset) {
    const pf::core::Result<std::string> bytes = asset.bytes();
    if (!bytes.ok()) {
        DebugConsole::getInstance().warn("WelcomeDialog: " + bytes.error());
        return nullptr;
    }
    // This pointer reaches into the string held by bytes, so bytes has to stay alive until the
    // decoding call returns.
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.value().data());
    auto texture = pf::display::Texture::fromImageBytes({data, bytes.value().size()});
    if (!texture.ok()) {
        DebugConsole::getInstance().warn("WelcomeDialog: " + texture.error());
        return nullptr;
    }
    return texture.value();
}

}  // namespace

WelcomeDialog::WelcomeDialog() : scaleFactor_(SizeConfig::UI_SCALE_FACTOR) {
    setName("welcomeDialog");
}

// The delayed call, the tween and the button handler capture a bare this, so they are cut here in
// case the dialog goes before close() ran. After close() the tween, counter and coin display are
// null and their steps are skipped.
WelcomeDialog::~WelcomeDialog() {
    hideCall_.cancel();
    connections_.disconnectAll();
    if (hideTween_) pf::anim::FrameClock::main().remove(hideTween_);
    if (bonusCounter_) bonusCounter_->destroy();
    if (balanceContainer_) balanceContainer_->unhook();
}

void WelcomeDialog::init() {
    const double s = scaleFactor_;
    if (auto texture = pictureOf(welcome)) {
        background_ = pf::display::Image::create(texture);
        background_->setName("welcomePicture");
        background_->setScaleX(s);
        background_->setScaleY(s);
        background_->setX(115 * s);
        background_->setY(80 * s);
        addChild(background_);
    }

    collectButton_ = ThemedButton::create();
    collectButton_->setName("collectButton");
    collectButton_->styleNameList().add(StyleNames::GREEN_BUTTON_STYLE);
    collectButton_->setLabel("COLLECT");
    collectButton_->setWidth(220 * s);
    collectButton_->setX(533 * s);
    collectButton_->setY(358 * s);
    connections_ += collectButton_->onTriggered.add([this] { onCollect(); });
    addChild(collectButton_);

    bonusLabel_ = ThemedLabel::create();
    bonusLabel_->setName("bonusLabel");
    bonusLabel_->styleNameList().add(Util::getFontStyle("BOLD", 48, 0xFFFFFF, "center"));
    bonusLabel_->setWidth(158 * s);
    bonusLabel_->setX(552 * s);
    bonusLabel_->setY(220 * s);
    addChild(bonusLabel_);

    bonusCounter_ = std::make_unique<NumberCounter>(*this);
    // Starts the counter at the full bonus, so the count in onCollect() has 4,000 to run down
    // from.
    bonusCounter_->updateValue(BONUS, false, 0, 0);

    BalanceContainerFactory::Options options;
    options.scale = s;
    options.listenToSignals = false;
    options.announceToTopBar = false;
    balanceContainer_ =
        BalanceContainerFactory::getInstance().createBalanceContainerWithCurrentBalance(options);
    balanceContainer_->setName("welcomeBalance");
    // The factory fills in the player's current balance; this display has to start from 0 instead.
    balanceContainer_->balance(0);
    balanceContainer_->setX(315 * s);
    balanceContainer_->setY(540 * s);
    addChild(balanceContainer_);

    // Button and label are validated before measuring, because their sizes feed the bounds that
    // set the pivot.
    collectButton_->validate();
    bonusLabel_->validate();
    const pf::display::Rectangle bounds = getBounds(this);
    // The pivot is the middle of the content, so the dialog is placed by its centre and shrinks
    // towards it. Bounds starting at x 100 with width 600 would give a pivot of 400. Children
    // added after this point would not be counted in.
    setPivotX(bounds.x + bounds.width / 2);
    setPivotY(bounds.y + bounds.height / 2);
    setX(SizeConfig::STAGE_WIDTH / 2.0);
    setY(SizeConfig::STAGE_HEIGHT / 2.0 + 27 * s);
}

void WelcomeDialog::show() {
    auto overlay = pf::display::Quad::create(SizeConfig::STAGE_WIDTH, SizeConfig::STAGE_HEIGHT, 0x000000);
    overlay->setAlpha(OVERLAY_ALPHA);
    overlay->setName("welcomeOverlay");
    pf::ui::PopUpManager::getInstance().addPopUp(
        shared_from_this(), true, false,
        [overlay]() -> std::shared_ptr<pf::display::DisplayObject> { return overlay; });
    if (balanceContainer_) balanceContainer_->balance(0);
    DebugConsole::getInstance().debug("WelcomeDialog: shown");
}

void WelcomeDialog::setValueCallback(double value) {
    if (bonusLabel_) bonusLabel_->setText(NumberFormatUtil::format(value));
}

void WelcomeDialog::resetCallback() {
    if (bonusLabel_) bonusLabel_->setText("");
}

void WelcomeDialog::onCollect() {
    // A second tap must not restart the counts or schedule another hide().
    if (closed_ || !collectButton_->isEnabled()) return;
    ActionLogger::instance().logAction("collect welcome bonus");
    collectButton_->setIsEnabled(false);
    bonusCounter_->updateValue(0, true, COUNT_SECONDS, 0);
    balanceContainer_->updateBalance(BONUS, COUNT_SECONDS);
    SoundPlayer::getInstance().playCountMediumSound();
    // The counts take 2 s and this waits 3 s, so the final numbers stand for about a second. The
    // handle is kept so that the destructor can cancel the call.
    hideCall_ = pf::anim::FrameClock::main().delayCall([this] { hide(); }, HIDE_AFTER_SECONDS);
}

void WelcomeDialog::hide() {
    hideTween_ = pf::anim::FrameClock::main().tween(
        std::static_pointer_cast<pf::core::PropertyTarget>(shared_from_this()), SHRINK_SECONDS,
        {.properties = {{"scaleX", 0}, {"scaleY", 0}}, .transition = "linear", .onComplete = [this] {
             close();
         }});
}

void WelcomeDialog::close() {
    if (closed_) return;
    // Set before anything is torn down, so a nested call to close() returns at once and the signal
    // goes out only once.
    closed_ = true;
    hideTween_.reset();
    // The pop-up layer may hold the last other reference; without this one, removePopUp() could
    // destroy the dialog while the lines below still use its members.
    const std::shared_ptr<pf::display::DisplayObject> self = shared_from_this();
    if (bonusCounter_) {
        // The counter goes before the label it writes to is disposed.
        bonusCounter_->destroy();
        bonusCounter_.reset();
    }
    pf::ui::PopUpManager& popUps = pf::ui::PopUpManager::getInstance();
    if (popUps.isPopUp(this)) {
        popUps.removePopUp(this);
    }
    UpstartSignals::welcomeScreenShown.dispatch();
    // The coin display's frame is the shared texture cache's: out, unhooked, not disposed.
    if (balanceContainer_) {
        balanceContainer_->unhook();
        removeChild(balanceContainer_.get());
        balanceContainer_.reset();
    }
    connections_.disconnectAll();
    removeChildren();
    for (const std::shared_ptr<pf::display::DisplayObject>& part :
         {std::static_pointer_cast<pf::display::DisplayObject>(background_),
          std::static_pointer_cast<pf::display::DisplayObject>(collectButton_),
          std::static_pointer_cast<pf::display::DisplayObject>(bonusLabel_)}) {
        // The picture is null when it failed to load. The pointers are not reset, so
        // collectButton() and bonusLabel() still return the disposed objects after closing, while
        // balanceContainer() returns null.
        if (part) part->dispose();
    }
}

}  // namespace velloran

/*
 * Runs a dialog's life from construction to teardown. show() marks it showing and queues
 * addToPopUps(), which hands it to the pop-up manager; the close button and the overlay both go
 * through closeBy() to closeDialog(), which ends in destroy(). A promotion background holds show()
 * back through backgroundOverrideInProgress_, and the loader's callbacks clear that flag and call
 * show() themselves. Callbacks are wrapped by guard_ and their connections kept in members, so
 * that teardown can cut them.
 */
#include "components/DialogBase.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "common/ActionLogger.h"
#include "common/DebugConsole.h"
#include "common/DisposableDisplayNode.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/Util.h"
#include "events/IEventImageLoader.h"
#include "events/PlayerEvent.h"
#include "platform/display/DisplayEvent.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Touch.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Header.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PopUpManager.h"
#include "ui/ThemedButton.h"

namespace velloran {

namespace {

void debug(const std::string& line) {
    DebugConsole::getInstance().debug(line);
}

}  // namespace

DialogBase::DialogBase(bool showCloseButton, bool createCloseButtonReplacement)
    : fixedScale(SizeConfig::DIALOG_SCALE_FACTOR) {
    setScale(SizeConfig::SCALE);
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->verticalAlign = pf::ui::VerticalAlign::Middle;
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->paddingTop = layout->paddingLeft = layout->paddingRight = 28 * fixedScale;
    layout->paddingBottom = 0;
    setLayout(layout);

    dialogHeader_ = pf::ui::Header::create();
    if (showCloseButton) {
        auto button = ThemedButton::create();
        button->styleNameList().add(CLOSE_BUTTON_STYLE);
        button->setName("closeButton");
        button->onTriggered.add(guard_.whileAlive([this] { closeBy("button"); }));
        closeButton_ = button;
        dialogHeader_->setRightItems({button});
    } else if (createCloseButtonReplacement) {
        auto placeholder = pf::display::Quad::create(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, 0x000000);
        placeholder->setAlpha(0);
        placeholder->setTouchable(false);
        dialogHeader_->setRightItems({placeholder});
    }
    // The factory holds the header weakly, so dialogHeader_ remains the owner; once that is
    // released the factory yields null.
    headerFactory = [weak = std::weak_ptr<pf::ui::Header>(dialogHeader_)] { return weak.lock(); };
    uiAssetsOverride_ =
        SlotSignals::uiAssetsOverride.add(guard_.whileAlive([this] { onUIAssetsOverride(); }));
}

DialogBase::~DialogBase() {
    // Revoked before the members are destroyed, so guarded callbacks cannot reach a half-destroyed
    // dialog.
    guard_.revoke();
}

// typeid on *this gives the dynamic type, so a subclass is logged under its own name with its
// namespace. If demangling fails the mangled name is returned. The demangler allocates with
// malloc, hence free, which accepts null.
std::string DialogBase::qualifiedClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);  // NOLINT(cppcoreguidelines-no-malloc): allocated by the demangler
    return name;
}

// Logs first, because closing destroys the dialog. A tap on the close button of a plain
// ActionDialogBase logs "close velloran::ActionDialogBase - button".
void DialogBase::closeBy(const std::string& what) {
    ActionLogger::instance().logAction("close " + qualifiedClassName() + " - " + what);
    closeDialog();
}

// isShowing_ is true from show() on, even before the pop-up is added, so a second toggle in that
// gap cancels the pending adding and destroys the dialog.
void DialogBase::toggle() {
    if (isShowing_) {
        closeDialog();
    } else {
        show();
    }
}

void DialogBase::show() {
    debug("show");
    // A call made while the picture loads is dropped, not queued; backgroundLoadedFromEvent() or
    // backgroundFailedFromEvent() calls show() again.
    if (destroyed_ || backgroundOverrideInProgress_) {
        return;
    }
    debug("show, after background loaded");
    // Set before the callback is scheduled, since addToPopUps() gives up when the dialog is not
    // marked showing.
    isShowing_ = true;
    pendingAdd_ =
        pf::runtime::Runtime::instance().runWhenActive(guard_.whileAlive([this] { addToPopUps(); }));
}

// The listener captures the quad as a raw pointer, because a shared one would let the quad's own
// listener keep it alive. It reacts to the end of a touch, not its start.
std::shared_ptr<pf::display::DisplayObject> DialogBase::makeOverlay() {
    auto quad = pf::display::Quad::create(1, 1, 0x000000);
    quad->setAlpha(OVERLAY_ALPHA);
    quad->setName("dialogOverlay");
    overlayConnections_ += quad->addEventListener(
        pf::display::events::kTouch, guard_.whileAlive([this, target = quad.get()](pf::core::Event& event) {
            const auto& touches = static_cast<const pf::display::TouchEvent&>(event);
            if (touches.getTouch(target, pf::display::TouchPhase::Ended) != nullptr) {
                // Closing takes the overlay off the stage in the middle of its own touch.
                const std::shared_ptr<pf::display::DisplayObject> keep = overlay_;
                closeBy("overlay");
            }
        }));
    overlay_ = quad;
    return quad;
}

void DialogBase::addToPopUps() {
    pendingAdd_.disconnect();
    // Checked again because the dialog may have been closed between show() and this call.
    if (destroyed_ || !isShowing_) {
        return;
    }
    pf::ui::PopUpManager::OverlayFactory overlayFactory;
    // Without a close button the factory stays empty, so no overlay that closes on tap is made.
    // The factory carries a token because the manager may hold it longer than the dialog lives.
    if (closeButton_) {
        overlayFactory = [this, owner = guard_.token()]() -> std::shared_ptr<pf::display::DisplayObject> {
            return owner.alive() ? makeOverlay() : nullptr;
        };
    }
    pf::ui::PopUpManager::getInstance().addPopUp(shared_from_this(), true, false, std::move(overlayFactory));
}

// `self` keeps the dialog alive to the end, since the manager may hold the last other reference
// and members are still used after removePopUp(). The isPopUp() test covers a dialog closed before
// it was added.
void DialogBase::closeDialog() {
    const std::shared_ptr<pf::display::DisplayObject> self = shared_from_this();
    pendingAdd_.disconnect();
    pf::ui::PopUpManager& popUps = pf::ui::PopUpManager::getInstance();
    if (popUps.isPopUp(this)) {
        popUps.removePopUp(this);
    }
    overlayConnections_.disconnectAll();
    overlay_.reset();
    isShowing_ = false;
    destroy();
}

// Sets destroyed_ first so that show() refuses from here on. The children are disposed before
// removeChildren(), as the recursion could not find them afterwards. Loader connections are cut
// before the loader is disposed, so no late result calls back. The parts held in members are then
// disposed if present and released, so the accessors return null after this.
void DialogBase::destroy() {
    debug("destroy");
    destroyed_ = true;
    const std::shared_ptr<pf::display::DisplayObject> self = shared_from_this();
    DisposableDisplayNode node(self);
    Util::disposeChildrenRecursively(node);
    Util::disposeRawChildrenRecursively(node);
    removeChildren();
    styleNameList().clear();
    uiAssetsOverride_.disconnect();
    loaderConnections_.disconnectAll();
    if (closeButton_) closeButton_->dispose();
    if (backgroundImage_) backgroundImage_->dispose();
    if (dialogHeader_) dialogHeader_->dispose();
    if (eventGraphicsLoader_) eventGraphicsLoader_->dispose();
    closeButton_.reset();
    backgroundImage_.reset();
    eventGraphicsLoader_.reset();
    headerFactory = nullptr;
    dialogHeader_.reset();
}

void DialogBase::onUIAssetsOverride() {
    invalidate(pf::ui::Invalidation::All);
    validate();
}

void DialogBase::draw() {
    // The panel's layout has to run first, because the centring uses the width and height it
    // produces. For example, a dialog 600 wide on a stage 1000 wide gets x = 500 - 300 = 200.
    pf::ui::Panel::draw();
    setX(SizeConfig::STAGE_WIDTH / 2.0 - width() / 2);
    setY(SizeConfig::STAGE_HEIGHT / 2.0 - height() / 2);
    if (closeButton_) {
        closeButton_->validate();
    }
}

// A null picture just removes the current one. The index is remembered for
// setBackgroundFromEvent() and clamped on insertion: index 3 with two children becomes 2.
void DialogBase::setBackground(const std::shared_ptr<pf::display::Texture>& picture, int backgroundIndex) {
    backgroundIndex_ = backgroundIndex;
    if (backgroundImage_) {
        removeRawChild(backgroundImage_.get(), true);
        backgroundImage_.reset();
    }
    if (!picture) {
        return;
    }
    backgroundImage_ = pf::display::Image::create(picture);
    backgroundImage_->setScaleX(fixedScale);
    backgroundImage_->setScaleY(fixedScale);
    backgroundImage_->setY(-50 * fixedScale);
    backgroundImage_->setName("dialogBackground");
    addRawChildAt(backgroundImage_, std::min(backgroundIndex, numChildren()));
}

void DialogBase::setBackgroundFromEvent(const PlayerEvent& event, const std::string& assetKey) {
    debug("setBackgroundFromEvent");
    const std::string file = assetKey + ".png";
    if (!event.hasResource(file)) {
        backgroundOverrideInProgress_ = false;
        return;
    }
    // Drops an earlier loader and its connections first, so only the newest request can finish
    // this dialog's wait.
    removeBackgroundFromEvent();
    eventGraphicsLoader_ = IEventImageLoader::instance().loadEventImage(file, event);
    eventGraphicsLoader_->setScale(fixedScale);
    eventGraphicsLoader_->setY(-50 * fixedScale);
    eventGraphicsLoader_->setName("eventBackground");
    loaderConnections_ +=
        eventGraphicsLoader_->onComplete.add(guard_.whileAlive([this] { backgroundLoadedFromEvent(); }));
    // Both kinds of error end the same way, and the message is not used.
    const auto failed = guard_.whileAlive([this](const std::string&) { backgroundFailedFromEvent(); });
    loaderConnections_ += eventGraphicsLoader_->onIoError.add(failed);
    loaderConnections_ += eventGraphicsLoader_->onSecurityError.add(failed);
    eventGraphicsLoader_->validate();
    // Places the promotion picture just above the embedded one but not below backgroundIndex_.
    // With the embedded picture at 0, backgroundIndex_ 0 and three children, max(1, 0) = 1 and
    // min(1, 3) = 1.
    const int afterPicture = backgroundImage_ ? getChildIndex(backgroundImage_.get()) + 1 : 0;
    addRawChildAt(eventGraphicsLoader_, std::min(std::max(afterPicture, backgroundIndex_), numChildren()));
    if (backgroundImage_) {
        // Only hidden, not removed, so that removeBackgroundFromEvent() can bring it back if the
        // load fails.
        backgroundImage_->setVisible(false);
    }
    backgroundOverrideInProgress_ = true;
}

void DialogBase::backgroundLoadedFromEvent() {
    debug("backgroundLoadedFromEvent");
    loaderConnections_.disconnectAll();
    // Must be cleared before show(), which returns early while it is set. The dialog appears now
    // even if nobody called show() before.
    backgroundOverrideInProgress_ = false;
    if (!isShowing_) {
        show();
    }
}

void DialogBase::backgroundFailedFromEvent() {
    // The dialog the player asked for must not vanish: it shows with its embedded picture.
    debug("backgroundFailedFromEvent, showing the embedded background");
    // Also clears the in-progress flag, without which the show() below would return at once.
    removeBackgroundFromEvent();
    if (!isShowing_) {
        show();
    }
}

// Connections go first, so disposing the loader cannot trigger the callbacks. Works without a
// loader too, and then just restores the embedded picture and the flag.
void DialogBase::removeBackgroundFromEvent() {
    loaderConnections_.disconnectAll();
    if (eventGraphicsLoader_) {
        removeRawChild(eventGraphicsLoader_.get());
        eventGraphicsLoader_->dispose();
        eventGraphicsLoader_.reset();
    }
    if (backgroundImage_) {
        backgroundImage_->setVisible(true);
    }
    backgroundOverrideInProgress_ = false;
}

}  // namespace velloran

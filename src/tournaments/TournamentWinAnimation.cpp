/*
 * Runs one prize animation from loading to closing, as a chain of callbacks. open() registers the
 * object in the static open_ list and calls start(), which builds the cover and controls and loads
 * the bundle; onBundleLoaded() then adds the armature and labels, and show() puts the view up and
 * schedules the play and the count. The end of the count leads to closeOnTime(), a touch to
 * closeEarly(), and both end in finishClosing(). The closing_ flag makes late callbacks return
 * without effect, and countStarted_ decides whether the closing still has to credit the prize.
 */
#include "tournaments/TournamentWinAnimation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/GameSymbol.h"
#include "common/ActionLogger.h"
#include "common/BalanceUpdateCause.h"
#include "common/CountDownCounter.h"
#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/NumberFormatUtil.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UiTextLabel.h"
#include "common/sound/SoundPlayer.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Quad.h"
#include "platform/display/Touch.h"
#include "platform/runtime/Runtime.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Bone.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ToggleButton.h"
#include "player/Balance.h"
#include "preferences/UserPreferences.h"
#include "theme/StyleNames.h"
#include "tournaments/TournamentPrice.h"
#include "tournaments/TournamentsAssets.h"
#include "ui/AlignableLabel.h"
#include "ui/BalanceContainer.h"
#include "ui/BalanceContainerFactory.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

constexpr double CHECK_MARGIN = 10;   // pixels from the screen's bottom right corner
constexpr double BALANCE_RAISE = 40;  // units above the bottom edge
constexpr double ARMATURE_X = -30;
constexpr double ARMATURE_Y = -50;
constexpr double POP_UP_Y = 10;
constexpr double NAME_WIDTH = 520;
constexpr double NAME_HEIGHT = 47;
constexpr double PRIZE_WIDTH = 520;
constexpr double PRIZE_RAISE = 5;

// The text getters return references, so the empty answer needs an object that outlives the call.
const std::string kEmpty;

// Walks up the parents from the object, which itself counts as inside. A null object or a null
// container gives false.
bool inside(const pf::display::DisplayObject* object, const pf::display::DisplayObject* container) {
    for (const pf::display::DisplayObject* at = object; at != nullptr; at = at->parent()) {
        if (at == container) return true;
    }
    return false;
}

// Null when any link is missing: no symbol, no armature, no bone of that name, or a bone whose
// display cannot hold children. Callers test just the result.
std::shared_ptr<pf::display::DisplayObjectContainer> boneDisplay(const std::shared_ptr<GameSymbol>& symbol,
                                                                 const char* bone) {
    const std::shared_ptr<pf::skel::Armature> armature = symbol ? symbol->getArmature() : nullptr;
    const std::shared_ptr<pf::skel::Bone> found = armature ? armature->getBone(bone) : nullptr;
    return found ? std::dynamic_pointer_cast<pf::display::DisplayObjectContainer>(found->display()) : nullptr;
}

}  // namespace

void TournamentWinAnimation::install(Maker maker) {
    maker_ = std::move(maker);
}

bool TournamentWinAnimation::isAvailable() {
    return static_cast<bool>(maker_);
}

bool TournamentWinAnimation::create(const std::shared_ptr<TournamentPrice>& price) {
    if (!maker_) return false;
    // A maker such as open() may return a pointer, but Maker's void signature drops it; the
    // animation then lives through its entry in open_.
    maker_(price);
    return true;
}

std::shared_ptr<TournamentWinAnimation> TournamentWinAnimation::open(
    const std::shared_ptr<TournamentPrice>& prize) {
    // Starting is kept out of the constructor because the loader may finish at once and lead on to
    // show(), which calls shared_from_this(); that needs a shared_ptr that already owns the
    // object.
    auto made = std::make_shared<TournamentWinAnimation>(prize);
    open_.push_back(made);
    made->start();
    return made;
}

void TournamentWinAnimation::resetForTests() {
    // Works on a copy, because destroy() removes each animation from open_ during the loop. The
    // copy also keeps the object alive until its destroy() has returned.
    const std::vector<std::shared_ptr<TournamentWinAnimation>> held = open_;
    for (const auto& animation : held) {
        pf::ui::PopUpManager& popUps = pf::ui::PopUpManager::getInstance();
        if (popUps.isPopUp(animation.get())) popUps.removePopUp(animation.get());
        animation->destroy();
    }
    open_.clear();
}

TournamentWinAnimation::TournamentWinAnimation(std::shared_ptr<TournamentPrice> prize)
    : prize_(std::move(prize)) {
    setName("tournamentWinAnimation");
}

// For an object that ends without destroy(): the listeners, delayed calls and waiting callbacks
// capture this and must be cut off. After destroy() the three pointers tested here are already
// null.
TournamentWinAnimation::~TournamentWinAnimation() {
    connections_.disconnectAll();
    whenActive_.disconnect();
    playLater_.cancel();
    countLater_.cancel();
    closeLater_.cancel();
    if (grow_) pf::anim::FrameClock::main().remove(grow_);
    if (counter_) counter_->dispose();
    if (loader_) loader_->destroy();
}

std::string TournamentWinAnimation::placeText(int32_t position) {
    return NumberFormatUtil::formatOrdinal(position) + " place";
}

const std::string& TournamentWinAnimation::placeLabelText() const {
    return placeLabel_ ? placeLabel_->text() : kEmpty;
}
const std::string& TournamentWinAnimation::nameLabelText() const {
    return nameLabel_ ? nameLabel_->text() : kEmpty;
}
const std::string& TournamentWinAnimation::prizeLabelText() const {
    return prizeLabel_ ? prizeLabel_->text() : kEmpty;
}
// The bone names run crosswise to the contents: the place sits in "name_label" and the
// tournament's name in "position_label". These getters must name the same bones as the placeIn()
// calls in onBundleLoaded().
std::shared_ptr<pf::display::DisplayObjectContainer> TournamentWinAnimation::holderOfPlace() const {
    return boneDisplay(symbol_, "name_label");
}
std::shared_ptr<pf::display::DisplayObjectContainer> TournamentWinAnimation::holderOfName() const {
    return boneDisplay(symbol_, "position_label");
}
std::shared_ptr<pf::display::DisplayObjectContainer> TournamentWinAnimation::holderOfPrize() const {
    return boneDisplay(symbol_, "price_label");
}

std::shared_ptr<ProtectedNumber> TournamentWinAnimation::creditedBalance() const {
    // The prize's balance is the ledger as the claim left it. Coins the device has accounted since
    // (a spin's win, free spins of a feature) are on the ledger too, or will be: they are kept.
    const std::shared_ptr<ProtectedNumber>& current = Balance::currentBalance();
    if (!current || std::isnan(balanceAtStart_)) return prize_->balance;
    // With 1000 at the start, 1200 now and a prize balance of 1500, 200 has moved and 1700 is
    // credited. A balance missing now or at the start, no movement, or a sum that is not finite or
    // beyond MAX_VALUE falls back to the prize's own balance object. prize_ must still be set, so
    // this has to run before destroy().
    const double moved = current->getValue() - balanceAtStart_;
    const double credited = prize_->balance->getValue() + moved;
    if (moved == 0 || !std::isfinite(credited) ||
        std::abs(credited) > static_cast<double>(ProtectedNumber::MAX_VALUE)) {
        return prize_->balance;
    }
    return std::make_shared<ProtectedNumber>(credited);
}

void TournamentWinAnimation::start() {
    // Taken before the loading begins, so that coins won while the bundle loads count as moved.
    // Without a balance the value stays NaN, which creditedBalance() tests for.
    if (Balance::currentBalance()) balanceAtStart_ = Balance::currentBalance()->getValue();
    const double width = SizeConfig::STAGE_WIDTH;
    const double height = SizeConfig::STAGE_HEIGHT;
    cover_ = pf::display::Quad::create(width, height, 0x000000);
    cover_->setName("tournamentWinCover");
    cover_->setAlpha(COVER_ALPHA);
    // The cover is the first child, at index 0; onBundleLoaded() relies on this when it inserts
    // the area at index 1.
    addChild(cover_);

    check_ = pf::ui::Check::create();
    check_->setName("tournamentWinCheck");
    check_->setLabel("Don't show this again");
    // Set before the listener is connected, so this first value is neither logged nor saved as a
    // preference.
    check_->setIsSelected(false);
    connections_ += check_->onChange.add([this] {
        const bool disable = check_->isSelected();
        ActionLogger::instance().logAction(disable ? "tournament win - disable animation"
                                                   : "tournament win - enable animation");
        // The box says "don't show" while the preference says "show", hence the negation: a ticked
        // box stores false.
        UserPreferences::getInstance().showTournamentWinAnimation(!disable);
    });
    addChild(check_);
    placeCheck();

    // Without an initialised factory there is no balance display; balance_ stays null and the rest
    // of the animation runs as usual.
    if (BalanceContainerFactory::getInstance().isInitialized()) {
        BalanceContainerFactory::Options options;
        options.scale = SizeConfig::UI_SCALE_FACTOR;
        balance_ = BalanceContainerFactory::getInstance().createBalanceContainerWithCurrentBalance(options);
        balance_->setName("tournamentWinBalance");
        // Lays the container out now, because its width and height are needed for the position
        // below.
        balance_->validate();
        balance_->setPosition((width - balance_->width()) / 2,
                              height - balance_->height() - BALANCE_RAISE * SizeConfig::UI_SCALE_FACTOR);
        addChild(balance_);
    }

    connections_ += addEventListener(pf::display::events::kTouch, [this](pf::core::Event& event) {
        const auto& touches = static_cast<const pf::display::TouchEvent&>(event);
        const pf::display::Touch* touch = touches.getTouch(this, pf::display::TouchPhase::Began);
        // Touches already work while the bundle is loading. Once a closing has begun further
        // touches do nothing, so closeEarly() runs at most once.
        if (touch == nullptr || closing_) return;
        // The target may be a part inside the check box, such as its label, so its parents are
        // searched too. A touch on the balance display still closes the view.
        if (const auto target = touch->target(); target && inside(target.get(), check_.get())) return;
        closeEarly();
    });

    // The loader may finish at once: everything it reaches is in place by now.
    connections_ += loaded_.addOnce([this] { onBundleLoaded(); });
    loader_ = std::make_shared<AssetBundleLoader>(
        std::vector<std::shared_ptr<AssetBundle>>{std::make_shared<AssetBundle>(
            TournamentsAssets::TOURNAMENTS_ASSET_NAME, TournamentsAssets::TournamentsAsset)},
        1.0, loaded_);
    // loader_ is assigned before this call because onBundleLoaded() creates the symbol through it,
    // possibly before loadAssets() returns.
    loader_->loadAssets();
}

void TournamentWinAnimation::placeCheck() {
    check_->validate();
    const pf::display::Rectangle box = check_->bounds();
    // Moves the box by the distance between its present corner and the wanted one, so it works
    // from any position and for bounds that do not begin at the box's origin. On a stage 1000
    // wide, with x 0 and a right edge at 100, x becomes 0 + 1000 - 10 - 100 = 890 and the right
    // edge 990. A second call with unchanged size moves nothing.
    check_->setPosition(check_->x() + SizeConfig::STAGE_WIDTH - CHECK_MARGIN - (box.x + box.width),
                        check_->y() + SizeConfig::STAGE_HEIGHT - CHECK_MARGIN - (box.y + box.height));
}

// Needs area_ and symbol_ to be set up first: the bone is looked up in the symbol, and the area
// stands in when it is not found. A width or height of 0 means the size of the holder's content.
std::shared_ptr<AlignableLabel> TournamentWinAnimation::placeIn(const char* bone, const char* style,
                                                                double width, double height, double raise) {
    auto label = AlignableLabel::create(style);
    label->setName(bone);
    label->horizontalAlign(pf::ui::HorizontalAlign::Center);
    std::shared_ptr<pf::display::DisplayObjectContainer> holder = boneDisplay(symbol_, bone);
    if (!holder) {
        // An armature without that bone still shows the text, on the area.
        DebugConsole::getInstance().warn("TournamentWinAnimation: no bone " + std::string(bone));
        holder = area_;
    }
    // Centred on the bone's picture, at its size unless given.
    const pf::display::Rectangle box = holder->getBounds(holder.get());
    // The box was measured before the label is added, so the label does not count towards it. A
    // label 520 wide on a picture 100 wide at x 0 gets x (100 - 520) / 2 = -210 and overhangs
    // equally on both sides. A positive raise moves it up.
    const double w = width > 0 ? width : box.width;
    const double h = height > 0 ? height : box.height;
    label->setSize(w, h);
    label->setPosition(box.x + (box.width - w) / 2, box.y + (box.height - h) / 2 - raise);
    holder->addChild(label);
    return label;
}

void TournamentWinAnimation::onBundleLoaded() {
    // A touch can start the closing while the bundle is still loading; nothing is built then.
    if (closing_) return;
    area_ = pf::display::Sprite::create();
    area_->setName("tournamentWinArea");
    area_->setPosition((SizeConfig::STAGE_WIDTH - AREA_WIDTH) / 2,
                       (SizeConfig::STAGE_HEIGHT - AREA_HEIGHT) / 2 - AREA_RAISE);
    // Touches go to the cover and the check box; the area only shows.
    area_->setTouchable(false);
    // Directly above the cover but below the check box and the balance display, which start()
    // added earlier.
    addChildAt(area_, 1);

    symbol_ = loader_->createGameSymbol(TournamentsAssets::WIN, TournamentsAssets::TOURNAMENTS_ASSET_NAME,
                                        area_, true);
    if (symbol_ && symbol_->getArmature()) {
        // Holds the armature at the start of "play" until playLater_ lets it run, after the view
        // has grown in.
        symbol_->getArmature()->animation().gotoAndStop("play", 0);
        symbol_->add(ARMATURE_X, ARMATURE_Y);
    } else {
        // Only a warning: the labels then go onto the area, and the count, credit and closing go
        // ahead without the armature.
        DebugConsole::getInstance().warn("TournamentWinAnimation: the bundle has no " +
                                         std::string(TournamentsAssets::WIN));
    }
    const double s = SizeConfig::UI_SCALE_FACTOR;
    placeLabel_ = placeIn("name_label", StyleNames::HEAVY_42_WHITE, 0, 0, 0);
    // Made whether or not the "color" bone exists, because show() tints it unchecked.
    tint_ = std::make_shared<pf::display::ColorMatrixFilter>();
    if (const auto color = boneDisplay(symbol_, "color")) color->setFilter(tint_);
    nameLabel_ = placeIn("position_label", StyleNames::MEDIUM_32_BLACK, NAME_WIDTH, NAME_HEIGHT, 0);
    prizeLabel_ = placeIn("price_label", StyleNames::BOLD_42_DARK_GREY, PRIZE_WIDTH, 0, PRIZE_RAISE * s);
    // The counter writes into the inner label of prizeLabel_, so that label has to exist first. It
    // is also given countDone_, whose listener below schedules the closing.
    counter_ =
        std::make_unique<CountDownCounter>(std::make_shared<UiTextLabel>(prizeLabel_->label()), countDone_);
    connections_ += countDone_.addOnce(
        [this] { closeLater_ = FrameClockUtil::delayCall([this] { closeOnTime(); }, CLOSE_DELAY_SECONDS); });

    // The connection is kept so that closeEarly() and destroy() can withdraw a show() that is
    // still waiting.
    whenActive_ = pf::runtime::Runtime::instance().runWhenActive([this] { show(); });
}

void TournamentWinAnimation::show() {
    if (closing_) return;
    shown_ = true;
    pf::ui::PopUpManager::getInstance().addPopUp(shared_from_this(), false, false);
    // On the stage the box takes its theme's look, and with it its final size; placed before the
    // view shrinks to grow in.
    placeCheck();
    const pf::display::Rectangle box = check_->bounds();
    // The view starts at scale 0 near the top middle and the linear tween brings it to full size
    // at 0,0. On a stage 1000 by 600 it starts at x 500, y 10; halfway through it is at x 250, y 5
    // with scale 0.5.
    setScale(0);
    setPosition(std::max(SizeConfig::STAGE_WIDTH, SizeConfig::STAGE_HEIGHT) / 2.0, POP_UP_Y);
    grow_ = pf::anim::FrameClock::main().tween(
        shared_from_this(), GROW_SECONDS,
        {.properties = {{"x", 0}, {"y", 0}, {"scaleX", 1}, {"scaleY", 1}}, .transition = "linear"});

    nameLabel_->text(prize_->name);
    // The full prize stands here until startCount() begins to count it down.
    prizeLabel_->text(NumberFormatUtil::format(prize_->price));
    placeLabel_->text(placeText(prize_->position));
    tint_->reset();
    tint_->tint(prize_->color, 1);
    DebugConsole::getInstance().debug(
        "TournamentWinAnimation: shown " + placeLabel_->text() + " in " + prize_->name + ", " +
        prizeLabel_->text() + " coins; check box at " + NumberFormatUtil::toPlainText(box.x) + "," +
        NumberFormatUtil::toPlainText(box.y) + " " + NumberFormatUtil::toPlainText(box.width) + "x" +
        NumberFormatUtil::toPlainText(box.height));

    // Both delays run from this moment, so the count begins 2.125 - 0.125 = 2 seconds after "play"
    // starts. With 2 seconds of counting and 1 second of waiting, an undisturbed view closes after
    // about 5.125 seconds.
    playLater_ = FrameClockUtil::delayCall(
        [this] {
            if (symbol_) symbol_->play("play", 1);
        },
        GROW_SECONDS);
    countLater_ = FrameClockUtil::delayCall([this] { startCount(); }, COUNT_DELAY_SECONDS);
}

void TournamentWinAnimation::startCount() {
    // Set before anything is dispatched: from here on the credit belongs to this method, and
    // finishClosing() must not send it a second time.
    countStarted_ = true;
    // showWinnings gets the duration in seconds, 2000 / 1000 = 2, while the counter takes
    // milliseconds.
    SlotSignals::showWinnings.dispatch(prize_->price, COUNT_DOWN_AMOUNT_TIME / 1000);
    counter_->countDown(prize_->price, COUNT_DOWN_AMOUNT_TIME);
    SoundPlayer::getInstance().playCountMediumSound();
    SlotSignals::updateCurrentBalance.dispatch(creditedBalance());
}

void TournamentWinAnimation::closeOnTime() {
    // The flag is set before finishClosing(), so a touch arriving during the closing cannot start
    // another one.
    if (closing_) return;
    closing_ = true;
    finishClosing();
}

void TournamentWinAnimation::closeEarly() {
    // Set at once although the closing itself may wait for the foreground; until then show(),
    // onBundleLoaded() and further touches are turned away by it.
    closing_ = true;
    ActionLogger::instance().logAction("tournament win - hide animation");
    if (symbol_ && symbol_->getArmature()) symbol_->getArmature()->animation().stop();
    playLater_.cancel();
    countLater_.cancel();
    closeLater_.cancel();
    // Ends a running count, so that it goes no further while the closing waits. When the count had
    // not begun, finishClosing() makes the credit instead.
    if (counter_) counter_->dispose();
    counter_.reset();
    // whenActive_ may still hold a waiting show(); it is withdrawn before the same member takes
    // the closing.
    whenActive_.disconnect();
    whenActive_ = pf::runtime::Runtime::instance().runWhenActive([this] { finishClosing(); });
}

void TournamentWinAnimation::finishClosing() {
    // Whatever follows may end this object: it is kept until the end of the closing.
    const std::shared_ptr<pf::display::DisplayObject> self = shared_from_this();
    // Worked out before destroy(), which releases prize_. Null means that startCount() has already
    // sent the credit.
    const std::shared_ptr<ProtectedNumber> credited = countStarted_ ? nullptr : creditedBalance();
    pf::ui::PopUpManager& popUps = pf::ui::PopUpManager::getInstance();
    // A view closed before show() was never added as a pop-up.
    if (popUps.isPopUp(this)) popUps.removePopUp(this);
    destroy();
    DebugConsole::getInstance().debug("hideTournamentWinView");
    // The balance and the controls come back before the engine hears of the closing: the next
    // prize's claim takes the controls away again, and no spin starts before its balance is set.
    if (credited) SlotSignals::updateCurrentBalance.dispatch(credited);
    // Read after the credit above has been dispatched, so that updateBalance follows it. Without a
    // balance 0 is announced.
    const double balance = Balance::currentBalance() ? Balance::currentBalance()->getValue() : 0;
    SlotSignals::updateBalance.dispatch(balance, BalanceUpdateCause::CLAIMED_TOURNAMENT_PRICE);
    SlotSignals::unpauseAutoSpin.dispatch();
    SlotSignals::enableGameButtons.dispatch();
    SlotSignals::hideTournamentWinView.dispatch();
}

// Releases everything without announcing anything; finishClosing() adds the signals. Callbacks are
// cut first, so none can run against parts that are already gone.
void TournamentWinAnimation::destroy() {
    closed_ = true;
    connections_.disconnectAll();
    whenActive_.disconnect();
    playLater_.cancel();
    countLater_.cancel();
    closeLater_.cancel();
    if (grow_) {
        pf::anim::FrameClock::main().remove(grow_);
        grow_.reset();
    }
    if (counter_) {
        counter_->dispose();
        counter_.reset();
    }
    if (balance_) {
        balance_->destroy();
        balance_.reset();
    }
    // The symbol was created through the loader, so it and the display tree are taken down before
    // the loader is destroyed.
    if (symbol_) {
        symbol_->destroy();
        symbol_.reset();
    }
    if (check_) check_->onChange.removeAll();
    if (tint_) tint_->dispose();
    pf::display::Sprite::dispose();
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    prize_.reset();
    // This may drop the list's last hold on the object, so the caller must own a reference of its
    // own: finishClosing() has self and resetForTests() its copied list.
    std::erase_if(open_,
                  [this](const std::shared_ptr<TournamentWinAnimation>& held) { return held.get() == this; });
}

}  // namespace velloran

/*
 * Places the level bar, tournament widget and connect button and lets global signals drive them.
 * The constructor connects the signals that last as long as the bar; setSlotMachineConfig()
 * connects the spin signals anew for each game that has dimming settings. Hiding works on
 * visibility while dim() and restore() work on opacity, so neither undoes the other. The
 * tournament widget and the connect button may be absent, so the shared steps test them first,
 * whereas the level bar exists from construction on.
 */
#include "components/TopBar.h"

#include <cmath>
#include <utility>

#include "common/ClientConfig.h"
#include "common/FrameClockUtil.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/NextLevel.h"
#include "components/ui/UIDialogOpeners.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "games/common/slotmachineconfig/TopBarAlphaSettings.h"
#include "theme/StyleNames.h"
#include "tournaments/TournamentWidget.h"
#include "ui/ThemedButton.h"

namespace velloran {

namespace {

// In reference units.
constexpr double LEVEL_BAR_X = -6;
constexpr double LEVEL_BAR_Y = 4;
constexpr double TOURNAMENT_X = 19;
constexpr double TOURNAMENT_Y = 97;
constexpr double CONNECT_WIDTH = 200;
constexpr double CONNECT_HEIGHT = 54;
constexpr double CONNECT_MARGIN = 14;
// The connect button's skin is plain: the label says what it does.
constexpr const char* CONNECT_LABEL = "f  CONNECT";

}  // namespace

TopBar::TopBar(std::shared_ptr<AssetBundleLoader> bundleLoader, double fixedScale,
               const std::shared_ptr<EnvironmentConfig>& /*environmentConfig*/)
    : bundleLoader_(std::move(bundleLoader)), fixedScale_(fixedScale) {
    setName("topBar");
    connections_ += SlotSignals::hideOverlayObjects.add([this] { setOverlayObjectsVisible(false); });
    connections_ += SlotSignals::showOverlayObjects.add([this] { setOverlayObjectsVisible(true); });
    connections_ += SlotSignals::enableTournaments.add([this] {
        // The constructor may already have built the widget, and the signal may repeat. A second
        // build would replace the pointer while the first widget stayed on screen as a child.
        if (!tournamentWidget_) buildTournamentWidget();
    });
    connections_ += SlotSignals::disableTournaments.add([this] { removeTournamentWidget(); });
    connections_ += SlotSignals::autoSpinStarted.add([this] { autoSpinning_ = true; });
    connections_ += SlotSignals::autoSpinStopped.add([this] { autoSpinning_ = false; });

    nextLevel_ = std::make_shared<NextLevel>(bundleLoader_);
    nextLevel_->setPosition(LEVEL_BAR_X * fixedScale_, LEVEL_BAR_Y * fixedScale_);
    addChild(nextLevel_);
    if (ClientConfig::enableTournaments) buildTournamentWidget();
}

TopBar::~TopBar() {
    // The handlers capture a bare this, so they are disconnected before the members they use go
    // away.
    connections_.disconnectAll();
    spinConnections_.disconnectAll();
    connectTrigger_.disconnect();
    if (tournamentWidget_) tournamentWidget_->dispose();
}

void TopBar::populate(const std::shared_ptr<ISlotMachineConfig>& slotMachineConfig) {
    // Safe to repeat after each login: a guest who already has the button keeps it, and the button
    // is removed when the player is no longer a guest.
    if (ClientConfig::guest && !connectButton_) {
        buildConnectButton();
    } else if (!ClientConfig::guest && connectButton_) {
        removeConnectButton();
    }
    if (slotMachineConfig) setSlotMachineConfig(slotMachineConfig);
}

void TopBar::setSlotMachineConfig(const std::shared_ptr<ISlotMachineConfig>& config) {
    topBarAlphaSettings_ = config ? config->topBarAlphaSettings() : nullptr;
    // Drops the previous game's handlers first, so a change of game does not stack them. dim()
    // dereferences topBarAlphaSettings_ unchecked and relies on being connected or called only
    // while it is set.
    spinConnections_.disconnectAll();
    if (!topBarAlphaSettings_) return;
    spinConnections_ += SlotSignals::preSpin.add([this] { dim(); });
    spinConnections_ += SlotSignals::postSpin.add([this] { restore(); });
    if (topBarAlphaSettings_->dimsAtStartup()) {
        dim();
        // Ends the startup dimming after the game's own duration, unless a spin starts first and
        // dim() cancels it.
        pendingRestore_ = connections_.keep(
            FrameClockUtil::delayCall([this] { restore(); }, topBarAlphaSettings_->hideDurationStartup()));
    }
}

void TopBar::reset() {
    nextLevel_->reset();
}

void TopBar::buildTournamentWidget() {
    tournamentWidget_ = TournamentWidget::create();
    tournamentWidget_->setPosition(TOURNAMENT_X * fixedScale_, TOURNAMENT_Y * fixedScale_);
    addChild(tournamentWidget_);
}

void TopBar::removeTournamentWidget() {
    if (!tournamentWidget_) return;
    // Taken off the display list before it is disposed; the cleared pointer lets a later enable
    // signal build a new widget.
    removeChild(tournamentWidget_.get());
    tournamentWidget_->dispose();
    tournamentWidget_.reset();
}

void TopBar::buildConnectButton() {
    connectButton_ = ThemedButton::create();
    connectButton_->setName("connectButton");
    connectButton_->styleNameList().add(StyleNames::FB_CONNECT_BUTTON_MAIN);
    connectButton_->setLabel(CONNECT_LABEL);
    connectButton_->setWidth(CONNECT_WIDTH * fixedScale_);
    connectButton_->setHeight(CONNECT_HEIGHT * fixedScale_);
    // Settles the button's layout before width() is read for its position. At scale 1 and a width
    // of 200, x becomes the stage width minus 214.
    connectButton_->validate();
    connectButton_->setPosition(
        SizeConfig::STAGE_WIDTH - connectButton_->width() - CONNECT_MARGIN * fixedScale_,
        CONNECT_MARGIN * fixedScale_);
    connectTrigger_ = connectButton_->onTriggered.add([] {
        // The opener is looked up at the press, not at build time, and an empty entry makes the
        // press do nothing.
        if (auto& open = UIDialogOpeners::table().connectWithFacebook) open();
    });
    addChild(connectButton_);
}

void TopBar::removeConnectButton() {
    connectTrigger_.disconnect();
    removeChild(connectButton_.get());
    connectButton_->dispose();
    connectButton_.reset();
}

void TopBar::setOverlayObjectsVisible(bool visible) {
    nextLevel_->setVisible(visible);
    if (tournamentWidget_) tournamentWidget_->setVisible(visible);
    if (connectButton_) connectButton_->setVisible(visible);
}

void TopBar::dim() {
    // Cancelled before the checks below: the startup timer would otherwise brighten the bar in the
    // middle of a spin.
    pendingRestore_.cancel();
    const TopBarAlphaSettings& settings = *topBarAlphaSettings_;
    // The game chooses separately for wide and standard screens whether to dim at all.
    if (!(SizeConfig::WIDESCREEN ? settings.widescreen() : settings.standardscreen())) return;
    // A game that names no opacity leaves the widget and the button as they are.
    const double alpha = settings.alpha();
    if (settings.leftObjects()) {
        // The level bar takes its fixed opacity whatever the game names. With an alpha of 0.5 the
        // bar goes to 0.3 and the tournament widget to 0.5; with NaN the bar alone changes.
        nextLevel_->setAlpha(DIMMED_LEVEL_BAR_ALPHA);
        if (tournamentWidget_ && !std::isnan(alpha)) tournamentWidget_->setAlpha(alpha);
    }
    if (settings.rightObjects() && connectButton_ && !std::isnan(alpha)) connectButton_->setAlpha(alpha);
}

void TopBar::restore() {
    // Keeps the bar from flashing between automatic spins. The stop signal merely clears the flag,
    // so the brightening comes with the next call after it, such as the one from postSpin.
    if (autoSpinning_) return;
    nextLevel_->setAlpha(1);
    if (tournamentWidget_) tournamentWidget_->setAlpha(1);
    if (connectButton_) connectButton_->setAlpha(1);
}

}  // namespace velloran

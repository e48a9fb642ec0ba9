/*
 * Builds the bars over the slot machine and turns app-wide signals into dialogs. The constructor
 * only announces the component and subscribes; init later creates the asset factories and then the
 * bars that draw from them. Signal handlers look up their opener in the UIDialogOpeners table at
 * the moment of the request. The special offer arrives from the store at a time of its own, so the
 * offer, the request to show it and the shown flag are kept separately and meet in openDailyOffer.
 */
#include "components/ui/UI.h"

#include <utility>

#include "asset/AssetBundleLoaders.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "boot/IMain.h"
#include "common/Components.h"
#include "common/DebugConsole.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/sound/SoundPlayer.h"
#include "components/TopBar.h"
#include "components/bottombar/BottomBar.h"
#include "components/gameselector/GameSelector.h"
#include "components/ui/UIDialogOpeners.h"
#include "games/common/MessageBar.h"
#include "platform/runtime/Runtime.h"
#include "store/Coin.h"
#include "store/CoinController.h"
#include "store/CoinMap.h"
#include "ui/BalanceContainerFactory.h"

namespace velloran {

UI::UI(IMain& main, std::shared_ptr<EnvironmentConfig> environmentConfig)
    : main_(main), environmentConfig_(std::move(environmentConfig)) {
    if (const std::shared_ptr<AssetBundleLoaders> loaders = main_.getBundleLoaders()) {
        bundleLoader_ = loaders->getUi();
    }
    // The game loader counts the hub among the minimal start-up components before any bar exists.
    SlotSignals::componentLoaded.dispatch(Components::UI);
    fixedScale_ = SizeConfig::UI_SCALE_FACTOR;
    setName("UI");

    // The listeners capture this and live in connections_, which the destructor empties before
    // anything else goes.
    connections_ += UpstartSignals::storeInitialized.add([this] { onStoreInitialized(); });
    connections_ += SlotSignals::showUserDialog.add([this] {
        // An empty std::function tests false, so a request without an opener ends here. The entry
        // is read on each signal, so one filled after construction still counts.
        if (auto& open = UIDialogOpeners::table().user) open(environmentConfig_);
    });
    connections_ += SlotSignals::showTournamentDialog.add([] {
        // The dialog shows fresh standings: one keep-alive now, even while polling is off.
        SlotSignals::keepAlive.dispatch(nullptr, true);
        if (auto& open = UIDialogOpeners::table().tournament) open();
    });
    connections_ += SlotSignals::showSettingsDialog.add([] {
        if (auto& open = UIDialogOpeners::table().settings) open();
    });
    connections_ += SlotSignals::showGameLoadDialog.add([this](const std::shared_ptr<GameData>& game) {
        // A request without a game is dropped, so the opener can count on a non-null one.
        if (!game) return;
        if (auto& open = UIDialogOpeners::table().loadGame) open(main_.getBundleLoaders(), game);
    });
    connections_ += SlotSignals::showFacebookReward.add([] {
        if (auto& open = UIDialogOpeners::table().facebookReward) open();
    });
    connections_ += SlotSignals::showBonusDialog.add([] {
        // Fetched per request, not captured: init creates this factory only after these listeners
        // are connected.
        const std::shared_ptr<AssetFactory> assets = DialogsAssetFactory::getInstance();
        if (auto& open = UIDialogOpeners::table().bonus; open && assets) open(*assets);
    });
    connections_ +=
        SlotSignals::showPickingGame.add([](double bagsToPick, const std::vector<double>& startValues,
                                            const pf::json::Value& winningBags, double bigDiamondValue) {
            const std::shared_ptr<AssetFactory> assets = DialogsAssetFactory::getInstance();
            if (auto& open = UIDialogOpeners::table().pickingGame; open && assets) {
                open(*assets, UIDialogOpeners::PickingGameArgs{.bagsToPick = bagsToPick,
                                                               .startValues = startValues,
                                                               .winningBags = winningBags,
                                                               .bigDiamondValue = bigDiamondValue});
            }
        });
}

UI::~UI() {
    connections_.disconnectAll();
    // Null when init never ran. The listeners are already gone, so no signal can reach this object
    // while the message bar is torn down.
    if (messageBar_) messageBar_->destroy();
}

void UI::init(const std::shared_ptr<ISlotMachineConfig>& slotMachineConfig) {
    DebugConsole& console = DebugConsole::getInstance();
    if (initComplete_) {
        console.debug("initComplete");
        // topBar_ needs no null check: initComplete_ is set only on the path below, which goes on
        // to build the bar.
        topBar_->populate(slotMachineConfig);
        return;
    }
    console.debug("!initComplete");
    initComplete_ = true;

    // The factories come before the bars: the bottom bar is handed uiAssets_, and the balance
    // factory is initialised with it before either bar is built.
    uiAssets_ = UIAssetsFactory::create(bundleLoader_, UIAssets::ASSET_NAME);
    const std::shared_ptr<AssetBundleLoaders> loaders = main_.getBundleLoaders();
    // Without bundle loaders the factory is still created, over a null dialogs loader.
    dialogAssets_ =
        DialogsAssetFactory::create(loaders ? loaders->getDialogs() : nullptr, DialogAssets::ASSET_NAME);
    BalanceContainerFactory::getInstance().init(uiAssets_, SoundPlayer::getInstance(),
                                                UIAssets::NUMBER_FIELD);

    topBar_ = std::make_shared<TopBar>(bundleLoader_, fixedScale_, environmentConfig_);
    topBar_->populate(slotMachineConfig);
    bottomBar_ = std::make_shared<BottomBar>(main_, bundleLoader_, fixedScale_, uiAssets_);
    // The bar gets the selector as a callback, so opening it stays the hub's choice.
    bottomBar_->setGameSelectorOpener(
        [](std::shared_ptr<AssetBundleLoaders> bundleLoaders, std::shared_ptr<AssetFactory> assets) {
            GameSelector::open(std::move(bundleLoaders), std::move(assets));
        });
    messageBar_ = MessageBar::create(SizeConfig::getLongSide());

    // Bottom to top: the bottom bar, the top bar, the message bar over both. Each places itself.
    addChild(bottomBar_);
    addChild(topBar_);
    addChild(messageBar_);
}

void UI::setSlotMachineConfig(const std::shared_ptr<ISlotMachineConfig>& config) {
    // Before the first init there is no bar; the configuration is not kept for later, and init
    // takes its own.
    if (topBar_) topBar_->setSlotMachineConfig(config);
}

void UI::showWelcomeDialog() {
    const std::shared_ptr<UIAssetsFactory> assets = UIAssetsFactory::getInstance();
    if (auto& open = UIDialogOpeners::table().welcome; open && assets) open(*assets);
}

void UI::showDailyOffer() {
    connections_ += pf::runtime::Runtime::instance().runWhenActive([this] {
        // Stays true for the run. If no offer is known yet, openDailyOffer returns at once and
        // onStoreInitialized repeats the request when one turns up.
        doShowDailyOffer_ = true;
        openDailyOffer();
    });
}

void UI::openDailyOffer() {
    // Waits for the offer without using up the single opening: the shown flag rises only once
    // there is an offer.
    if (!specialCoinOffer_ || specialOfferShown_) return;
    // Raised before the opener is called, so a second request arriving while the dialog opens
    // stops at the check above.
    specialOfferShown_ = true;
    const std::shared_ptr<AssetFactory> assets = DialogsAssetFactory::getInstance();
    if (auto& open = UIDialogOpeners::table().dailyOffer; open && assets) open(*assets, specialCoinOffer_);
}

void UI::reset() {
    if (topBar_) topBar_->reset();
    if (bottomBar_) {
        // Both calls belong to a reload; the bar object itself is kept.
        bottomBar_->reset();
        bottomBar_->clean();
    }
}

void UI::onStoreInitialized() {
    std::shared_ptr<Coin> offer;
    for (const std::shared_ptr<Coin>& coin : CoinController::getInstance().getCoins()) {
        // The first coin that is both special and available wins, in the order the controller
        // lists them; later matches are not looked at.
        if (coin->isSpecialOffer() && coin->isAvailable()) {
            offer = coin;
            break;
        }
    }
    // Without a qualifying package an offer kept earlier stays.
    if (!offer) return;
    // Replaces an offer from an earlier store initialisation.
    specialCoinOffer_ = std::move(offer);
    // Before the bars exist the store's own updateSpecialOffer brings the offer to the bottom bar.
    if (!initComplete_) return;
    // The lambda reads specialCoinOffer_ when it runs, so if the offer changes while the app is in
    // the background, the latest one is shown.
    connections_ += pf::runtime::Runtime::instance().runWhenActive([this] { showSpecialOfferOnBottomBar(); });
    // Covers a request made before the offer was known. After the dialog has opened once this
    // repeat does nothing, since specialOfferShown_ is set.
    if (doShowDailyOffer_) showDailyOffer();
}

void UI::showSpecialOfferOnBottomBar() {
    // Checked again because this runs later than the call that scheduled it.
    if (bottomBar_ && specialCoinOffer_) bottomBar_->showSpecialOffer(specialCoinOffer_);
}

}  // namespace velloran

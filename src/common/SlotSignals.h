#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/HubSignal.h"
#include "common/RecordTypes.h"
#include "platform/json/Json.h"

namespace velloran {

// The app-wide bus. Components never call each other across the app's layers; they meet here.
// Every signal is made once, on first use of the hub, lives until the app ends and is never
// replaced; a reload does not clear listeners, so each component removes what it added (keep
// the connections in the component's ConnectionSet, or add with a ListenerKey and remove by it).
//
// Arguments follow what the senders pass. Texts, JSON and lists arrive as const references;
// records made elsewhere in the app arrive as shared pointers (null where the sender has none).
class SlotSignals {
public:
    template <class... Args>
    using Sig = HubSignal<SlotSignals, Args...>;
    template <class Required, class Optional>
    using SigWithDefaults = HubSignalWithDefaults<SlotSignals, Required, Optional>;

    using Json = const pf::json::Value&;
    using Text = const std::string&;
    using Numbers = const std::vector<double>&;

    // App lifecycle, session and start-up
    inline static Sig<> appActivated;
    inline static Sig<> appDeactivated;
    // No logged user action for 15 minutes, or back in the foreground after such a pause.
    inline static Sig<> inactive;
    inline static Sig<> resume;
    inline static Sig<> reload;
    inline static Sig<> logout;
    inline static Sig<> stopApplication;
    inline static Sig<Text> connectedWithFacebook;  // user id
    inline static Sig<> playerData;
    inline static Sig<> sessionData;
    inline static Sig<> configUpdated;
    inline static Sig<double> partlyLoaded;  // share 0..1
    inline static Sig<> showLoader;
    inline static Sig<> hideLoader;
    inline static Sig<Text> componentLoaded;  // a Components name
    inline static Sig<> versionUpgradeDialogClosed;
    inline static Sig<std::shared_ptr<ISlotMachineConfig>> slotMachineConfigLoaded;
    inline static Sig<Text> updatePromoCode;
    // message, time (seconds since the epoch), title, recurrence, id
    inline static Sig<Text, double, Text, int32_t, int32_t> scheduleNotification;
    inline static Sig<int32_t> cancelNotification;  // id
    inline static Sig<Text, Json> sendToLoggly;     // action, data
    inline static Sig<double> deviceRotated;        // tilt in degrees, -90..90
    inline static Sig<> orientationChanged;

    // Server state block and keep-alive
    inline static Sig<> enableKeepAlive;
    inline static Sig<> disableKeepAlive;
    inline static Sig<double> updateKeepAliveWifiDelay;  // period in ms
    // The first argument is always null; force sends even while keep-alive is off.
    inline static Sig<std::nullptr_t, bool> keepAlive;
    inline static Sig<Json> jackpotData;
    inline static Sig<Json> rewardData;   // list of gifts
    inline static Sig<Json> crossUpdate;  // the reply

    // Spin cycle and auto-spin
    inline static Sig<> spinButtonPressed;
    inline static Sig<> spinButtonHeld;
    inline static Sig<> spin;
    inline static Sig<> preSpin;
    inline static Sig<> postSpin;
    inline static Sig<> reelsStopped;
    inline static Sig<> spinCompletelyDone;
    inline static Sig<Text, double, double> gameResult;  // game id, win factor, wager
    // game id, win factor, wager, count, total, id of the free-spin gift that paid (or none)
    inline static Sig<Text, double, double, int32_t, int32_t, const std::optional<std::string>&> freeSpin;
    inline static Sig<> autoSpinStarted;
    inline static Sig<> autoSpinStopped;
    inline static Sig<> stopAutoSpin;
    inline static Sig<> pauseAutoSpin;
    inline static Sig<> unpauseAutoSpin;
    inline static Sig<int32_t> updateSem;  // spins accounted whose postSpin has not come yet
    inline static Sig<> resetSem;
    inline static Sig<> enableGameButtons;
    inline static Sig<> disableGameButtons;
    inline static Sig<> hideOverlayObjects;
    inline static Sig<> showOverlayObjects;
    inline static Sig<> freespinsUpdated;
    inline static Sig<Json, bool> showFreespins;  // grant, now
    inline static Sig<bool> hideFreespins;        // now

    // Win display and messages
    inline static Sig<double, double> showWinnings;  // amount, seconds
    inline static Sig<double> bigWinTrigger;
    inline static Sig<double> megaWinTrigger;
    // text, keep (false), hide after in seconds (-1: never)
    inline static SigWithDefaults<std::tuple<Text>, std::tuple<bool, double>> showMessage{false, -1.0};
    inline static Sig<Text> updateMessage;
    inline static Sig<> resetMessage;
    inline static Sig<> clearWin;
    inline static Sig<std::shared_ptr<RespinTextColors>> setRespinTextColors;

    // Bets and balance
    inline static Sig<> updateBetLevel;
    inline static Sig<double> betLevelChanged;  // index
    inline static Sig<Numbers> enableBetLevels;
    inline static Sig<Numbers> disableBetLevels;
    inline static Sig<double, Text> updateBalance;  // balance, a BalanceUpdateCause text
    inline static Sig<std::shared_ptr<ProtectedNumber>> updateCurrentBalance;
    inline static Sig<double> setTopBarBalance;

    // Games: choosing, loading and downloading
    inline static Sig<Text> switchGame;
    inline static Sig<> nextGame;
    inline static Sig<> previousGame;
    inline static Sig<Text> gameLoaded;
    inline static Sig<Text> updateCurrentGame;
    inline static Sig<> unloadCurrentGame;
    inline static Sig<> loadCurrentGame;
    inline static Sig<std::shared_ptr<GameData>> preloadGame;
    inline static Sig<std::shared_ptr<GameData>> preloadGameComplete;
    inline static Sig<Text> preloadGameFailed;
    inline static Sig<std::shared_ptr<GameData>, double> preloadProgress;  // game, share 0..1
    inline static Sig<std::shared_ptr<GameData>> showGameLoadDialog;
    inline static Sig<> hideGameSelector;
    inline static Sig<> pause;
    inline static Sig<> unpause;

    // Pay table
    inline static Sig<Text> togglePayTable;
    inline static Sig<> closePayTable;
    inline static Sig<> paytableShown;
    inline static Sig<> paytableClosed;
    inline static Sig<double> updatePayTable;  // wager

    // Levels and XP
    inline static Sig<double> updateXP;
    inline static Sig<double, double> levelUp;  // new level, summed bonus of the levels passed
    // level, next bonus, progress, xp, next threshold, bonus after
    inline static Sig<int32_t, double, double, double, double, double> updateNextLevelBonus;
    inline static Sig<> syncNextLevelBonus;
    inline static Sig<Json> levelUpBonus;  // list of bonuses
    inline static Sig<Json> collectLevelUpBonus;
    inline static Sig<Json> levelUpBonusCollected;
    inline static Sig<> updateLevelBoost;

    // Hourly bonus and daily diamond pick
    inline static Sig<> collectHourlyBonus;
    inline static Sig<Json> hourlyBonusCollected;                  // the reply
    inline static Sig<double, double> hourlyBonusUpdated;          // amount, increase
    inline static Sig<double, double> hourlyBonusProgressUpdated;  // progress, ms left
    inline static Sig<double, double> dailyBonusUpdated;           // progress, ms left
    inline static Sig<> syncBonuses;
    inline static Sig<> showBonusDialog;
    inline static Sig<> closeBonusDialog;
    inline static Sig<> hideBonusDialog;
    inline static Sig<> checkPickingGame;
    // picks, start values, winning bags, big diamond value
    inline static Sig<double, Numbers, Json, double> showPickingGame;
    inline static Sig<> hidePickingGame;
    inline static Sig<> pickingsPerformed;
    inline static Sig<Json> pickResult;  // the reply

    // Gifts and free spins
    inline static SigWithDefaults<std::tuple<Text>, std::tuple<bool>> getReward{
        false};  // gift id, in foreground
    inline static Sig<std::shared_ptr<Reward>> showReward;
    inline static Sig<std::shared_ptr<Reward>> claimReward;
    inline static Sig<std::shared_ptr<Reward>> claimRewardSuccess;
    inline static Sig<> closeRewardDialog;
    inline static Sig<std::shared_ptr<Reward>> hideClaimRewardSuccessView;
    inline static Sig<> showFacebookReward;

    // Store and purchases
    inline static Sig<> showBuyCoinsDialog;
    inline static Sig<> hideBuyCoinsDialog;
    inline static Sig<> closeBuyCoinsDialog;
    inline static Sig<std::shared_ptr<Coin>> buyCoins;
    inline static Sig<> purchaseFacadeInitSuccessful;
    inline static Sig<std::shared_ptr<PurchaseResponse>> paymentDone;
    inline static Sig<Text> paymentFailed;             // reason
    inline static Sig<double, Text> paymentPerformed;  // price, currency
    inline static Sig<std::shared_ptr<PurchaseResponse>> paymentRestored;
    inline static Sig<> hidePurchaseSuccessView;
    inline static Sig<> updateDiscount;
    inline static Sig<std::shared_ptr<Coin>> updateSpecialOffer;
    inline static Sig<> hideDailyOffer;

    // Tournaments
    inline static Sig<> enableTournaments;
    inline static Sig<> disableTournaments;
    inline static Sig<Json> tournamentResults;
    // tournament, score and position
    inline static Sig<std::shared_ptr<TournamentResult>, Json> tournamentStarted;
    inline static Sig<std::shared_ptr<TournamentResult>, Json> tournamentUpdate;
    inline static Sig<std::shared_ptr<TournamentResult>, Json> tournamentFinished;
    // Always sent with a null record.
    inline static Sig<std::shared_ptr<TournamentResult>> noTournament;
    // tick, to next (false): true when the time counts to the next tournament
    inline static SigWithDefaults<std::tuple<std::shared_ptr<TickEvent>>, std::tuple<bool>>
        updateTournamentTime{false};
    inline static Sig<std::shared_ptr<TournamentPrice>> tournamentPriceClaimed;
    inline static Sig<> hideTournamentWinView;
    inline static Sig<> showTournamentDialog;
    inline static Sig<> hideTournamentDialog;

    // Promotion events and art overrides
    inline static Sig<std::shared_ptr<PlayerEvent>> event;
    inline static Sig<> noEvent;
    inline static Sig<std::shared_ptr<PlayerEvent>> setStartEvent;
    inline static Sig<Text, std::shared_ptr<PlayerEvent>> createEvent;  // kind, event
    inline static Sig<> showSplashEvent;
    inline static Sig<> splashEventStarted;
    inline static Sig<> splashEventEnded;
    inline static Sig<> themeAssetsOverride;
    inline static Sig<> uiAssetsOverride;
    inline static Sig<> cleanUITextures;
    inline static Sig<> cleanDialogTextures;

    // Dialogs
    inline static Sig<> showUserDialog;
    inline static Sig<> closeUserDialog;
    inline static Sig<> showSettingsDialog;
    inline static Sig<> closeSettingsDialog;
    inline static Sig<Text> askForRating;  // context
    inline static Sig<int32_t> rated;      // stars

    // Sound
    inline static Sig<> muteSound;
    inline static Sig<> unmuteSound;
    inline static Sig<> muteMusic;
    inline static Sig<> unmuteMusic;
    inline static Sig<> muteAllSounds;
    inline static Sig<> unmuteAllSounds;

    // Theme textures
    inline static Sig<> themeRecreatedTextures;
    inline static Sig<> uiFactoryRecreatedTextures;
    inline static Sig<> dialogFactoryRecreatedTextures;

    // Tests only: removes every listener of every signal of this hub.
    static void resetForTests();
    // The number of signals on this hub.
    static std::size_t signalCount();
};

}  // namespace velloran

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/IMain.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/display/Sprite.h"
#include "platform/ext/SocialNetwork.h"
#include "platform/json/Json.h"

namespace velloran {

class BigWinWidget;
class ClientConfig;
class ConnectWithFacebookDialog;
class FacebookRewardDialog;
class LoginWithFacebookDialog;
class CrossUpdateRequest;
class EnvironmentConfig;
class EnvironmentConfigRequest;
class EventTracker;
class ErrorHandler;
class EventFactory;
class FreeSpinRequest;
class RewardDialogFactory;
class GameDownloads;
class GameLoader;
class ISlotMachineConfig;
class Loader;
class LogglyClient;
class GaffControls;
class MainClickArea;
class PickingGameController;
class Player;
class ProtectedNumber;
class PurchaseResponse;
class RatingController;
class SoundManager;
class TournamentPrice;
class UI;
class Upstart;
class VelloranUtils;
class VersionCheck;

// The application's controller and the root of the display list. It sets up logging, asks the
// production server which environment this build uses, loads the server configuration, builds the
// boot graph and supplies the actions of most of its steps: the screen and its layers, the login
// (guest or social network), the player record, and the wiring that ends every start with `done`.
// It rebuilds the session in place on a reload (the error alert's RELOAD, a logout, a guest who
// connected a social account) and stops for good on stopApplication.
//
// Made once (std::make_shared, as the root of the stage) and kept for the whole run. The objects it
// makes live as long: a reload resets them instead of making them again. Every listener it adds
// is held in a connection set of the phase that added it: the constructor's and initUI's (for the
// run), the player record's and initAll's (cut by every reload). The one-time replays of spin
// answers held during a spin are the exception: they outlive a reload, as the held answers do.
class Main : public pf::display::Sprite, public IMain {
public:
    // The minimum server version the version check asks for.
    static constexpr const char* MIN_SERVER_VERSION = "1.33.0";

    Main();
    ~Main() override;
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // Boot-step actions.
    void createLoader() override;
    void initEventTracker() override;
    void setBundleLoaders(std::shared_ptr<AssetBundleLoaders> loaders) override;
    std::shared_ptr<AssetBundleLoaders> getBundleLoaders() const override { return bundleLoaders; }
    void showUpgradeDialog() override;
    void initUI() override;
    void login() override;
    void loadPlayer() override;
    void startGameLoader() override;
    void initAll() override;
    void showWelcomeDialog() override;
    void showDailyOffer() override;
    std::shared_ptr<GameData> notLoadedStartGame() const override;
    void startBonusController() override;
    void initTournamentsHandler() override;
    void startTournaments() override;
    // The social SDK is ready (its init answer, every reload, the retry of a failed social login).
    void initFacebook();

    // The social network's business token of the logged-in profile: a graph request for "/me"
    // with fields = "token_for_business". `rejected` gets the whole answer (or the transport's
    // error) when it holds an error.
    static void getTokenForBusiness(std::function<void(const std::string& token)> resolved,
                                    std::function<void(const std::string& answer)> rejected);

    // The guest's login id: the device's platform prefix, "_" and its device id.
    std::string guestId() const;

    std::shared_ptr<Player> player;
    std::shared_ptr<LogglyClient> logglyClient;
    std::shared_ptr<AssetBundleLoaders> bundleLoaders;
    // The screen hub; made by initUI.
    std::shared_ptr<UI> ui;

    // The social-network dialogs last opened; null until then.
    const std::shared_ptr<ConnectWithFacebookDialog>& connectDialog() const { return connectDialog_; }
    const std::shared_ptr<FacebookRewardDialog>& rewardDialog() const { return rewardDialog_; }
    const std::shared_ptr<LoginWithFacebookDialog>& loginDialog() const { return loginDialog_; }

    bool isReload() const { return reload_; }
    bool isStopped() const { return stopped_; }
    bool isAppLoadComplete() const { return appLoadComplete_; }
    const std::shared_ptr<EnvironmentConfig>& environmentConfig() const { return environmentConfig_; }
    const std::shared_ptr<pf::display::Sprite>& gameContainer() const { return gameContainer_; }
    const std::shared_ptr<pf::display::Sprite>& payTableContainer() const { return payTableContainer_; }
    // The celebrations of big and mega wins; made the first time start-up completes, kept over reloads.
    const std::shared_ptr<BigWinWidget>& bigWinWidget() const { return bigWinWidget_; }
    const std::shared_ptr<BigWinWidget>& megaWinWidget() const { return megaWinWidget_; }
    // The boot graph; null until the environment is known.
    Upstart* upstart() const { return upstart_.get(); }
    // The version check; null until the environment is known.
    VersionCheck* versionCheck() const { return versionCheck_.get(); }
    // The game loader; null until the screen is built.
    GameLoader* gameLoader() const { return gameLoader_.get(); }
    const std::shared_ptr<pf::display::Sprite>& overlayContainer() const { return overlayContainer_; }

    // Milliseconds since startTime (restarted by every social SDK answer, social token and reload).
    double loadTime() const;

    // Spin and balance accounting.
    // True when the balance is above the balance at the start of the session.
    bool isWinningSession() const;
    // Spins accounted whose presentation has not ended yet.
    int32_t spinSemaphore() const { return spinSemaphore_; }
    // True while a game is being built: the skeletal-animation clock stands still meanwhile.
    bool isPaused() const { return paused_; }
    // The last wager, replaced by the wager an accepted spin answer echoes; null before the first
    // spin. Used in remote events only.
    const std::shared_ptr<ProtectedNumber>& wager() const { return wager_; }
    // Where the spin reports take the game sequence number from (the game loader's count of games
    // shown); 1 until one is set. Null puts the default back.
    void setGameSequenceSource(std::function<int32_t()> source);

private:
    void environmentLoaded(const std::shared_ptr<EnvironmentConfig>& environment);
    void init();
    void applyEnvironmentNames();
    void addGaffControls();

    void loginAsGuest();
    void facebookLoginAnswer(const pf::ext::SocialNetwork::LoginResult& result);
    void facebookLoginFailed(const std::string& errorText);
    void playerIdKnown(const std::string& id, std::optional<std::string> token);
    void playerDataLoaded();
    // The forced social login of a record that belongs to a social-network account.
    void showLoginWithFacebookDialog();
    void updatePromoCode(const std::string& code);

    void onLogout();
    void reloadApplication();
    // The accounting half (MainAccounting.cpp). initAccounting: initUI's spin reporters and prize
    // listener; the listener sets of initAll and of the player record.
    void initAccounting();
    void addPaymentListeners();
    void addBalanceListeners();
    void addSpinListeners();
    void onGameResult(const std::string& game, double winFactor, double wager);
    void onFreeSpin(const std::string& game, double winFactor, double wager, int32_t count, int32_t total,
                    const std::optional<std::string>& giftId);
    void onPostSpin();
    void onSpinAnswer(const pf::json::Value& answer, bool paid);
    void replayHeldAnswers(bool paid);
    // A refused spin report: an error line, and the balance is read again from the server once
    // every balance call is answered and no spin runs (earlier, it would take back coins of
    // reports the server has not applied yet).
    void onSpinReportRefused(const pf::json::Value& answer, bool paid);
    void rereadBalanceWhenSettled();
    void onBalanceReread(const pf::json::Value& record);
    // The balance read from the server plus what the spin reports still waiting will change.
    void takeServerBalance(double ledger);
    // The ledger of a bonus answer plus what the spin reports still waiting will change.
    double takeBonusBalance(double ledger);
    void onHourlyBonusCollected(const pf::json::Value& answer);
    void onPickResult(const pf::json::Value& answer);
    void onPaymentVerified(const std::shared_ptr<PurchaseResponse>& response, bool restored);
    void applyPurchaseBalance(const PurchaseResponse& response);
    void onTournamentPriceClaimed(const std::shared_ptr<TournamentPrice>& claimed);
    void setPaused(bool paused);
    void announceSemaphore(int32_t value);
    int32_t gameSequenceId() const;

    void onPopUpAdded();
    void onPopUpRemoved(int32_t remaining);
    void onResume();

    std::unique_ptr<ClientConfig> clientConfig_;
    std::shared_ptr<EnvironmentConfig> environmentConfig_;
    std::shared_ptr<EnvironmentConfigRequest> environmentConfigRequest_;
    std::shared_ptr<ErrorHandler> errorHandler_;
    std::unique_ptr<SoundManager> soundManager_;
    std::shared_ptr<ISlotMachineConfig> slotMachineConfig_;
    std::shared_ptr<VelloranUtils> deviceUtils_;
    std::unique_ptr<Upstart> upstart_;
    std::unique_ptr<VersionCheck> versionCheck_;
    std::unique_ptr<EventTracker> eventTracker_;
    // The social-network dialogs last opened: each is held until it is on the pop-up layer and
    // afterwards until the next one of its kind replaces it.
    std::shared_ptr<ConnectWithFacebookDialog> connectDialog_;
    std::shared_ptr<FacebookRewardDialog> rewardDialog_;
    std::shared_ptr<LoginWithFacebookDialog> loginDialog_;

    std::shared_ptr<pf::display::Sprite> gameContainer_;
    std::shared_ptr<pf::display::Sprite> payTableContainer_;
    std::shared_ptr<pf::display::Sprite> overlayContainer_;
    std::shared_ptr<Loader> loader_;
    std::unique_ptr<GameDownloads> gameDownloads_;
    std::unique_ptr<GameLoader> gameLoader_;
    std::unique_ptr<EventFactory> eventFactory_;  // made by initUI
    std::shared_ptr<MainClickArea> clickArea_;
    std::shared_ptr<GaffControls> gaffControls_;
    std::shared_ptr<BigWinWidget> bigWinWidget_;
    std::shared_ptr<BigWinWidget> megaWinWidget_;
    std::unique_ptr<RatingController> ratingController_;
    std::unique_ptr<PickingGameController> pickingGameController_;

    double startTime_ = 0;
    bool reload_ = false;
    // The last purchase answer applied set the server's balance (rather than adding its coins).
    bool lastPurchaseSetBalance_ = true;
    bool stopped_ = false;
    bool appLoadComplete_ = false;
    int32_t spinSemaphore_ = 0;
    bool paused_ = false;
    pf::anim::DelayedCall unpauseAutoSpinDelayCall_;

    std::shared_ptr<ProtectedNumber> wager_;
    std::unique_ptr<CrossUpdateRequest> crossUpdate_;
    std::unique_ptr<FreeSpinRequest> freeSpinRequest_;
    std::unique_ptr<RewardDialogFactory> rewardDialogFactory_;
    std::function<int32_t()> gameSequenceSource_;
    // Answers to spin reports that came while a spin was running, in arrival order, and the
    // one-time postSpin listeners that replay them. A reload keeps both.
    std::vector<pf::json::Value> delayedResult_;
    std::vector<pf::json::Value> delayedFreespinResult_;
    pf::core::Connection delayedResultReplay_;
    pf::core::Connection delayedFreespinReplay_;
    bool balanceRereadPending_ = false;
    bool balanceRereadOnItsWay_ = false;
    bool sessionRefreshPending_ = false;     // a resume waits to read the player record
    bool announceBalanceAfterSpin_ = false;  // a re-read came while the reels turned
    pf::core::LivenessGuard rereadGuard_;    // renewed by a reload, which drops a re-read on its way

    pf::core::ConnectionSet constructorConnections_;
    pf::core::ConnectionSet playerConnections_;   // added by loadPlayer and the record's handler
    pf::core::ConnectionSet initAllConnections_;  // added by initAll
    pf::core::ConnectionSet paymentConnections_;  // added by initAll, cut first at a reload
    pf::core::ConnectionSet spinConnections_;     // added when the player record is applied
    pf::core::Connection playerDataConnection_;
    pf::core::Connection resumeConnection_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran

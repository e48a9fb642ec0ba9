#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Connection.h"
#include "platform/json/Json.h"

namespace velloran {

// The player's record as the game server keeps it, loaded with /getPlayer once the player has
// logged in and refreshed on resume. It also keeps the login values (the external id, the social
// network's business token) and the two values that promotions derive from the player's level.
//
// The shell makes one Player for the whole run (std::make_shared: replies reach it through a weak
// pointer), logs it in, loads it and publishes it as ClientConfig::player once the record has
// arrived. The session number (`sessionID`, the text form of a masked number) stays masked here
// and never reaches a log: the record registers it with the log redactor.
class Player : public std::enable_shared_from_this<Player> {
public:
    using CompleteFunction = std::function<void(const pf::json::Value& reply)>;
    static constexpr double NO_VALUE = std::numeric_limits<double>::quiet_NaN();
    // Below this balance the bet index drops to 0 when the record loads.
    static constexpr double LOW_BALANCE = 6000;

    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The id used in most calls: the external id from init, replaced by the record's id.
    inline static std::optional<std::string> myPlayerId;

    // Keeps the login values; myPlayerId becomes the external id.
    void init(const std::string& externalId, std::string fbSource = "", std::string ref = "",
              pf::json::Value params = pf::json::Value::object(),
              std::optional<std::string> businessToken = std::nullopt);
    // Clears the login and every record field; the business token and the record's social id stay.
    void reset();

    std::string getId() const;
    const std::optional<std::string>& extId() const { return externalId_; }
    std::optional<std::string> facebookId() const;
    bool isFacebookLoginRequired(bool profileLoggedIn) const;
    bool shouldAskForRating() const;

    // GET /getPlayer, fatal (NR_PLAYER). The reply goes to `complete`, by default loadComplete.
    // `extraFields` (an object) are sent besides the login fields.
    void load(pf::json::Value extraFields = nullptr, CompleteFunction complete = {});
    // Applies the record and dispatches playerData.
    void loadComplete(const pf::json::Value& reply);
    // The last record loaded, as the logs may show it: every key but the session number.
    const pf::json::Value& recordForLog() const { return recordForLog_; }
    // A record without its session number.
    static pf::json::Value withoutSession(const pf::json::Value& record);
    // /getPlayer again; the reply's keys are copied, `applied` runs with the reply, and
    // sessionData is dispatched.
    void updateSession(CompleteFunction applied = {});

    // The request fields of /getPlayer (without the envelope's common fields).
    pf::json::Value playerRequestFields(const pf::json::Value& extraFields) const;

    // Copies each key of the reply into the member of that name, converted to its type. Keys
    // without a member, or read-only ones, are written to the debug log and skipped.
    void applyRecordKeys(const pf::json::Value& reply);

    double getCoinMultiplier() const { return coinMultiplier_; }
    // Writes "set coinMultiplier: " and the value to the debug log.
    void setCoinMultiplier(double value);

    const std::optional<std::string>& sessionID() const { return sessionID_; }
    void setSessionID(std::optional<std::string> text);

    // Record fields (the keys of the /getPlayer reply).
    std::optional<std::string> id;
    std::string name;
    std::string firstName;
    double balance = NO_VALUE;
    double xp = NO_VALUE;
    int32_t level = 0;
    double lastActivity = NO_VALUE;
    double timeSinceLastBonus = NO_VALUE;
    double timeToNextFreeSpin = NO_VALUE;
    bool dailyBonusAvailable = false;
    int32_t nextNumberOfPicks = 0;
    int32_t numberOfSessions = 0;
    bool newPlayer = false;
    std::optional<std::string> group;
    double userCategory = NO_VALUE;
    std::optional<std::string> lastGamePlayed;
    pf::json::Value created;            // number or text, as sent
    std::optional<double> createdDate;  // ms since the epoch, UTC
    bool hasRated = false;
    bool backAfterWinningSession = false;
    pf::json::Value reward;
    std::optional<std::string> state;
    bool wheelMultiplierPurchased = false;
    bool getCoinsPushed = false;
    double purchasedCreditsPending = NO_VALUE;
    double timeToNextWheelBonus = NO_VALUE;
    double wheelDaysReturned = NO_VALUE;
    double wheelBonusAmount = NO_VALUE;
    double lastBonusAmount = NO_VALUE;
    double numberOfGoldMedals = NO_VALUE;
    double numberOfSilverMedals = NO_VALUE;
    double numberOfBronzeMedals = NO_VALUE;
    double playedWheelMechGame = NO_VALUE;
    double totalWin = NO_VALUE;
    int32_t numberOfPayments = 0;

    // Derived from the promotions and the player's level.
    double pickBaseLine = 1;

    // Login values.
    std::string fbSource;
    std::string ref;
    pf::json::Value params = pf::json::Value::object();
    std::optional<std::string> token_for_business;

    // "2015-06-16T14:00:00.000Z" (year, month, day and time of day at fixed places) or a number
    // of ms; none for anything else.
    static std::optional<double> parseCreated(const pf::json::Value& created);

private:
    void applyPromotions();
    void installAccessors();

    std::optional<std::string> externalId_;
    std::optional<std::string> facebookId_;  // the record's social-network profile id
    std::optional<std::string> sessionID_;
    double coinMultiplier_ = 1;
    pf::json::Value lastExtraFields_;
    pf::json::Value recordForLog_ = pf::json::Value::object();
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran

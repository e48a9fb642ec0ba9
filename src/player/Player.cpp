/*
 * Turns /getPlayer replies into the fields of one record and lets loggers, session calls and
 * signal listeners read it. A table maps reply keys to setters that convert the value; load and
 * updateSession both send replies through it, but only loadComplete goes on to derive the player
 * id, guest flag, creation date and bet index. Promotions overwrite the pick baseline and coin
 * multiplier when configLoaded is dispatched. Session numbers go through setSessionID, which keeps
 * the log redactor in step. Request callbacks hold weak pointers, so the object must be owned by a
 * shared_ptr.
 */
#include "player/Player.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/LogRedactor.h"
#include "common/LoggedPlayer.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "network/RequestLoader.h"
#include "network/SessionPlayer.h"
#include "platform/core/Clock.h"
#include "platform/json/Numbers.h"
#include "preferences/UserPreferences.h"

namespace velloran {

namespace {

// The scripting language's conversions of a reply value to a member's type.
std::optional<std::string> toText(const pf::json::Value& value) {
    // Null becomes "no text", which optional members keep as none and plain text members turn into
    // an empty string.
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "true" : "false";
    }
    // Integers are printed from their 64-bit value, so a long numeric id does not pass through a
    // double and lose digits.
    if (value.is_number_integer()) {
        return std::to_string(value.get<int64_t>());
    }
    if (value.is_number()) {
        return pf::json::stringify(value);
    }
    return pf::json::stringify(value);
}

bool toFlag(const pf::json::Value& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        const double number = value.get<double>();
        // NaN counts as false, as 0 does. For text only the length matters, so "0" and "false" are
        // both true; arrays and objects are true as well.
        return number != 0 && !std::isnan(number);
    }
    if (value.is_string()) {
        return !value.get_ref<const std::string&>().empty();
    }
    return !value.is_null();
}

using Setter = std::function<void(Player&, const pf::json::Value&)>;

// These factories take a pointer to member and return a setter that converts the reply value to
// that member's type. The setter receives the Player as an argument, so one table serves whichever
// object is being filled.
template <class Member>
Setter number(Member member) {
    return [member](Player& player, const pf::json::Value& value) {
        player.*member = pf::json::toNumber(value);
    };
}
template <class Member>
Setter whole(Member member) {
    return [member](Player& player, const pf::json::Value& value) {
        player.*member = pf::json::toInt32(pf::json::toNumber(value));
    };
}
template <class Member>
Setter flag(Member member) {
    return [member](Player& player, const pf::json::Value& value) { player.*member = toFlag(value); };
}
template <class Member>
Setter optionalText(Member member) {
    return [member](Player& player, const pf::json::Value& value) { player.*member = toText(value); };
}
template <class Member>
Setter text(Member member) {
    return [member](Player& player, const pf::json::Value& value) {
        player.*member = toText(value).value_or("");
    };
}
template <class Member>
Setter any(Member member) {
    return [member](Player& player, const pf::json::Value& value) { player.*member = value; };
}

// The table is built on the first call and shared afterwards. A key must be listed here to be
// copied; facebookId is not listed, so loadComplete reads it separately. sessionID and
// coinMultiplier use their setter methods because those do more than assign.
const std::unordered_map<std::string, Setter>& recordMembers() {
    static const std::unordered_map<std::string, Setter> members = {
        {"id", optionalText(&Player::id)},
        {"name", text(&Player::name)},
        {"firstName", text(&Player::firstName)},
        {"balance", number(&Player::balance)},
        {"xp", number(&Player::xp)},
        {"level", whole(&Player::level)},
        {"sessionID",
         [](Player& player, const pf::json::Value& value) { player.setSessionID(toText(value)); }},
        {"lastActivity", number(&Player::lastActivity)},
        {"timeSinceLastBonus", number(&Player::timeSinceLastBonus)},
        {"timeToNextFreeSpin", number(&Player::timeToNextFreeSpin)},
        {"dailyBonusAvailable", flag(&Player::dailyBonusAvailable)},
        {"nextNumberOfPicks", whole(&Player::nextNumberOfPicks)},
        {"numberOfSessions", whole(&Player::numberOfSessions)},
        {"newPlayer", flag(&Player::newPlayer)},
        {"group", optionalText(&Player::group)},
        {"userCategory", number(&Player::userCategory)},
        {"lastGamePlayed", optionalText(&Player::lastGamePlayed)},
        {"created", any(&Player::created)},
        {"createdDate",
         [](Player& player, const pf::json::Value& value) {
             player.createdDate =
                 value.is_null() ? std::nullopt : std::optional<double>(pf::json::toNumber(value));
         }},
        {"hasRated", flag(&Player::hasRated)},
        {"backAfterWinningSession", flag(&Player::backAfterWinningSession)},
        {"reward", any(&Player::reward)},
        {"state", optionalText(&Player::state)},
        {"wheelMultiplierPurchased", flag(&Player::wheelMultiplierPurchased)},
        {"getCoinsPushed", flag(&Player::getCoinsPushed)},
        {"purchasedCreditsPending", number(&Player::purchasedCreditsPending)},
        {"timeToNextWheelBonus", number(&Player::timeToNextWheelBonus)},
        {"wheelDaysReturned", number(&Player::wheelDaysReturned)},
        {"wheelBonusAmount", number(&Player::wheelBonusAmount)},
        {"lastBonusAmount", number(&Player::lastBonusAmount)},
        {"numberOfGoldMedals", number(&Player::numberOfGoldMedals)},
        {"numberOfSilverMedals", number(&Player::numberOfSilverMedals)},
        {"numberOfBronzeMedals", number(&Player::numberOfBronzeMedals)},
        {"playedWheelMechGame", number(&Player::playedWheelMechGame)},
        {"totalWin", number(&Player::totalWin)},
        {"numberOfPayments", whole(&Player::numberOfPayments)},
        {"pickBaseLine", number(&Player::pickBaseLine)},
        {"coinMultiplier",
         [](Player& player, const pf::json::Value& value) {
             player.setCoinMultiplier(pf::json::toNumber(value));
         }},
        {"token_for_business", optionalText(&Player::token_for_business)},
    };
    return members;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day) {
    // Counting the year from March puts the leap day at its end, so January and February belong to
    // the year before.
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
    // negative years too.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // March is month 0 here. The -3 is converted to unsigned and wraps, yet the sum comes out
    // right: June gives 3. For 2015-06-16 the day of the year is (153 * 3 + 2) / 5 + 15 = 107, the
    // day of the era 5585, and the result 5 * 146097 + 5585 - 719468 = 16602.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

// Reads exactly `count` decimal digits from `start`. Text that ends too early, or a sign, space or
// other character in that range, gives none rather than a partial number.
std::optional<int> digits(std::string_view text, std::size_t start, std::size_t count) {
    if (start + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = start; i < start + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

Player::Player() {
    // The listener captures this, so its connection is kept in the object's own connection set.
    connections_ += GameConfig::configLoaded.add([this] { applyPromotions(); });
    installAccessors();
}

// The session number is withdrawn from the redactor here because no later setSessionID call will
// do it.
Player::~Player() {
    if (sessionID_) {
        LogRedactor::removeSecret(*sessionID_);
    }
}

void Player::installAccessors() {
    // The loggers and session calls read the published record (or the class-level id), never this
    // object directly: the record they see is the one the shell published.
    LoggedPlayer::install({
        .id = [] { return Player::myPlayerId; },
        .group = []() -> std::optional<std::string> {
            return ClientConfig::player ? ClientConfig::player->group : std::nullopt;
        },
        .setLastActivity =
            [](double wallMs) {
                if (ClientConfig::player) {
                    ClientConfig::player->lastActivity = wallMs;
                }
            },
        .lastActivity = []() -> std::optional<double> {
            // NaN marks a time that has not been set, so it is reported as none and does not reach
            // callers as a number.
            if (!ClientConfig::player || std::isnan(ClientConfig::player->lastActivity)) {
                return std::nullopt;
            }
            return ClientConfig::player->lastActivity;
        },
    });
    SessionPlayer::install({
        .id = [] { return ClientConfig::player ? ClientConfig::player->getId() : std::string(); },
        .sessionID =
            [] {
                return ClientConfig::player ? ClientConfig::player->sessionID().value_or("") : std::string();
            },
    });
}

void Player::init(const std::string& externalId, std::string fbSourceValue, std::string refValue,
                  pf::json::Value paramsValue, std::optional<std::string> businessToken) {
    externalId_ = externalId;
    fbSource = std::move(fbSourceValue);
    ref = std::move(refValue);
    // Params that are not an object are replaced by an empty one, so that a key can be added to
    // them when the request is built.
    params = paramsValue.is_object() ? std::move(paramsValue) : pf::json::Value::object();
    // A login without a business token keeps the one already held.
    if (businessToken) {
        token_for_business = std::move(businessToken);
    }
    myPlayerId = externalId;
    DebugConsole::getInstance().info("player init: " + externalId);
}

// Numbers return to NaN, which differs from a real 0 sent by the server; counters and the level
// return to 0. A new record field needs a line here, or its value carries over into the next
// login.
void Player::reset() {
    myPlayerId.reset();
    id.reset();
    externalId_.reset();
    fbSource.clear();
    ref.clear();
    params = pf::json::Value::object();
    name.clear();
    firstName.clear();
    balance = xp = lastActivity = timeSinceLastBonus = timeToNextFreeSpin = userCategory = NO_VALUE;
    purchasedCreditsPending = timeToNextWheelBonus = wheelDaysReturned = wheelBonusAmount = NO_VALUE;
    lastBonusAmount = numberOfGoldMedals = numberOfSilverMedals = numberOfBronzeMedals = NO_VALUE;
    playedWheelMechGame = totalWin = NO_VALUE;
    dailyBonusAvailable = newPlayer = hasRated = backAfterWinningSession = false;
    wheelMultiplierPurchased = getCoinsPushed = false;
    numberOfSessions = numberOfPayments = nextNumberOfPicks = level = 0;
    reward = nullptr;
    state.reset();
    group.reset();
    lastGamePlayed.reset();
    created = nullptr;
    createdDate.reset();
    // Going through the setter also withdraws the old number from the redactor, which clearing the
    // member directly would not do.
    setSessionID(std::nullopt);
    recordForLog_ = pf::json::Value::object();
    pickBaseLine = 1;
    coinMultiplier_ = 1;
}

// The record's id wins; before a record has arrived the login's external id stands in, and with
// neither the result is empty text.
std::string Player::getId() const {
    return id ? *id : externalId_.value_or("");
}

std::optional<std::string> Player::facebookId() const {
    return facebookId_ ? facebookId_ : externalId_;
}

// A login is needed when the profile is logged out and the record carries a social id other than
// the external id used for this login. Without a social id in the record the answer is false.
bool Player::isFacebookLoginRequired(bool profileLoggedIn) const {
    return !profileLoggedIn && facebookId_.has_value() && facebookId_ != externalId_;
}

bool Player::shouldAskForRating() const {
    return !hasRated && UserPreferences::getInstance().askForRating() && numberOfSessions >= 3;
}

void Player::setCoinMultiplier(double value) {
    coinMultiplier_ = value;
    DebugConsole::getInstance().debug("set coinMultiplier: " + pf::json::stringify(value));
}

void Player::setSessionID(std::optional<std::string> text) {
    // The old text is withdrawn before it is overwritten, since the redactor needs it to find the
    // entry. Setting the same text again leaves its entry in place.
    if (sessionID_ && sessionID_ != text) {
        LogRedactor::removeSecret(*sessionID_);
    }
    sessionID_ = std::move(text);
    if (sessionID_) {
        LogRedactor::addSecret(*sessionID_);
    }
}

pf::json::Value Player::playerRequestFields(const pf::json::Value& extraFields) const {
    // Works on a copy, so claimFreespins is added to what is sent but not to the stored params.
    // The object travels as JSON text inside a single field.
    pf::json::Value loginParams = params.is_object() ? params : pf::json::Value::object();
    loginParams["claimFreespins"] = false;
    pf::json::Value fields = {
        {"noCache", static_cast<double>(pf::core::Clock::runtime().wallMs())},
        {"playerId", externalId_.value_or("")},
        {"extId", externalId_.value_or("")},
        {"promoCode", ""},
        {"fbSource", fbSource},
        {"ref", ref},
        {"params", pf::json::stringify(loginParams)},
    };
    // Extra fields are written over the login fields, so an extra promoCode replaces the empty
    // one. The business token follows and wins over an extra field of the same name.
    if (extraFields.is_object()) {
        for (const auto& [key, value] : extraFields.items()) {
            fields[key] = value;
        }
    }
    if (token_for_business) {
        fields["token_for_business"] = *token_for_business;
    }
    return fields;
}

void Player::load(pf::json::Value extraFields, CompleteFunction complete) {
    // Remembered so that updateSession can repeat the request with the same extra fields.
    lastExtraFields_ = extraFields;
    std::weak_ptr<Player> weak = weak_from_this();
    RequestLoader::GET(
        ClientConfig::serverUrl + "/getPlayer",
        [weak, complete = std::move(complete)](const pf::json::Value& reply) {
            // A given `complete` takes the place of loadComplete: it runs even if the Player is
            // gone, and it must call loadComplete itself if the record is to be applied. The
            // default path does nothing once the Player has been destroyed.
            if (complete) {
                complete(reply);
            } else if (auto self = weak.lock()) {
                self->loadComplete(reply);
            }
        },
        true, ErrorIds::NR_PLAYER, playerRequestFields(extraFields));
}

void Player::loadComplete(const pf::json::Value& reply) {
    DebugConsole::getInstance().info("player data received");
    // The session number is removed before the record is logged, and the stripped copy is what
    // recordForLog returns. The full reply is used for the fields below.
    recordForLog_ = withoutSession(reply);
    DebugConsole::getInstance().debug(recordForLog_);
    applyRecordKeys(reply);
    // Runs after the keys are copied, so that session calls and loggers move from the external id
    // to the record's id.
    if (id) {
        myPlayerId = id;
    }
    if (!name.empty()) {
        ClientConfig::guest = false;
    }
    if (const auto it = reply.find("facebookId"); reply.is_object() && it != reply.end()) {
        facebookId_ = toText(*it);
    }
    if (const auto it = reply.find("created"); reply.is_object() && it != reply.end()) {
        // Comes after the key copy, so a date parsed from "created" replaces one sent as
        // "createdDate"; if "created" cannot be parsed, the date becomes none.
        createdDate = parseCreated(*it);
    }
    // Comparison with NaN is false, so an unknown balance leaves the bet index alone. A balance of
    // 5999 resets it, while 6000 does not.
    if (balance < LOW_BALANCE) {
        BetLevelConfig::setBetLevel(0);
        SlotSignals::updateBetLevel.dispatch();
    }
    // Dispatched last, so listeners find the fields, id and bet index already updated.
    SlotSignals::playerData.dispatch();
}

pf::json::Value Player::withoutSession(const pf::json::Value& record) {
    pf::json::Value copy = record.is_object() ? record : pf::json::Value::object();
    copy.erase("sessionID");
    return copy;
}

// A lighter refresh than load: it copies the keys but leaves myPlayerId, the social id, the log
// copy and the bet index as they were, and does not parse "created" again.
void Player::updateSession(CompleteFunction applied) {
    std::weak_ptr<Player> weak = weak_from_this();
    RequestLoader::GET(
        ClientConfig::serverUrl + "/getPlayer",
        [weak, applied = std::move(applied)](const pf::json::Value& reply) {
            auto self = weak.lock();
            // Unlike load, a destroyed Player ends the whole callback: `applied` is not called and
            // sessionData is not dispatched.
            if (!self) {
                return;
            }
            self->applyRecordKeys(reply);
            if (applied) {
                applied(reply);
            }
            DebugConsole::getInstance().debug("sessionUpdateComplete");
            SlotSignals::sessionData.dispatch();
        },
        true, ErrorIds::NR_PLAYER, playerRequestFields(lastExtraFields_));
}

void Player::applyRecordKeys(const pf::json::Value& reply) {
    if (!reply.is_object()) {
        return;
    }
    const auto& members = recordMembers();
    // Keys absent from the reply leave their members unchanged, so a partial record updates just
    // what it contains.
    for (const auto& [key, value] : reply.items()) {
        const auto member = members.find(key);
        if (member == members.end()) {
            // Only the key is logged, so the value of an unknown key stays out of the debug log.
            DebugConsole::getInstance().debug("Player: no member " + key + ", skipped");
            continue;
        }
        member->second(*this, value);
    }
}

void Player::applyPromotions() {
    // The first entry whose level the player has reached wins, so the order of the list matters.
    // With levels 20, 10 and 1 in that order, a level 12 player gets the entry for 10. With no
    // match the baseline stays as it is.
    for (const Promotion& promotion : ClientConfig::diamondPromotions) {
        if (promotion.level <= level) {
            pickBaseLine = promotion.value;
            break;
        }
    }
    for (const Promotion& promotion : ClientConfig::coinPromotions) {
        if (promotion.level <= level) {
            // A value of 1 or less keeps the current multiplier, but the entry still ends the
            // search, so later entries are not tried.
            if (promotion.value > 1) {
                setCoinMultiplier(promotion.value);
            }
            break;
        }
    }
}

std::optional<double> Player::parseCreated(const pf::json::Value& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    // Digits are read at the fixed places of "2015-06-16T14:00:00.000Z"; the fraction and the zone
    // suffix do not enter the result, which is taken as UTC.
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *month < 1 || *month > 12 || *day < 1 ||
        *day > 31) {
        return std::nullopt;
    }
    const int64_t days = daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    // The days are 64-bit, so the count of seconds does not overflow an int. The example date is
    // 16602 days and 14 hours, or 1434463200 seconds, which gives 1434463200000 ms, the value of
    // BIG_DIAMOND_DATE in the picking game.
    return static_cast<double>(((days * 24 + *hour) * 60 + *minute) * 60 + *second) * 1000.0;
}

}  // namespace velloran

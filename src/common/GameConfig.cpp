/*
 * Fetches the game configuration from the server, spreads its values over the shared settings and
 * builds the list of games. A load replaces everything: loadComplete applies the shared values,
 * sets up storage, reads the record of stored games, builds the catalogue from both and then
 * signals configLoaded. updateValues is the light variant, which takes over only the raw answer
 * and the server time. Separately, a table of built-in game classes is made on demand from the
 * factories registered so far.
 */
#include "common/GameConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/FileUtil.h"
#include "common/GameData.h"
#include "common/GameDataFactory.h"
#include "common/GameFolders.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "config/DeploymentSettings.h"
#include "error/ErrorIds.h"
#include "network/RequestLoader.h"
#include "platform/core/Clock.h"
#include "platform/io/Storage.h"
#include "platform/json/Fields.h"
#include "platform/json/Numbers.h"

namespace velloran {

namespace {

constexpr const char* kStoredGamesFile = "games.json";
constexpr const char* kDynamicResources = "dynamic_resources";

// A missing member or one that is not an array gives an empty list. Entries that are not strings
// are skipped, so positions in the result can differ from those in the answer.
std::vector<std::string> textList(const pf::json::Value& answer, const char* key) {
    std::vector<std::string> list;
    const pf::json::Value* member = pf::json::find(answer, key);
    if (member && member->is_array()) {
        for (const pf::json::Value& entry : *member) {
            if (entry.is_string()) {
                list.push_back(entry.get<std::string>());
            }
        }
    }
    return list;
}

std::vector<double> numberList(const pf::json::Value& answer, const char* key) {
    std::vector<double> list;
    const pf::json::Value* member = pf::json::find(answer, key);
    if (member && member->is_array()) {
        for (const pf::json::Value& entry : *member) {
            // Every entry is converted and none is skipped, so positions match the answer's, which
            // matters for lists read by index.
            list.push_back(pf::json::toNumber(entry));
        }
    }
    return list;
}

// The promotions of one type, highest level first (equal levels keep the answer's order).
std::vector<Promotion> promotionsOf(const pf::json::Value& answer, const std::string& type) {
    std::vector<Promotion> list;
    const pf::json::Value* member = pf::json::find(answer, "promotions");
    if (member && member->is_array()) {
        for (const pf::json::Value& entry : *member) {
            if (pf::json::getString(entry, "type") == type) {
                // A missing level or value is passed to toNumber as JSON null.
                list.push_back({type, pf::json::toNumber(entry.value("level", pf::json::Value())),
                                pf::json::toNumber(entry.value("value", pf::json::Value()))});
            }
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Promotion& a, const Promotion& b) { return a.level > b.level; });
    return list;
}

double nowMs() {
    return static_cast<double>(pf::core::Clock::runtime().wallMs());
}

}  // namespace

// NaN is unequal to everything, itself included, so this starting value can only be recognised
// with std::isnan.
GameConfig::GameConfig() : connectedWithFacebookBonus(std::numeric_limits<double>::quiet_NaN()) {
    // instance_ is assigned after construction, so the call made by getInstance() finds it null.
    if (instance_) {
        throw std::logic_error("Singleton can only be accessed through GameConfig.getInstance()");
    }
    updateEndpointUrl();
    configKey = DeploymentSettings::current().gameDefinitionKey();
    connections_ += SlotSignals::updateCurrentGame.add([this](const std::string& id) { currentGame_ = id; });
}

GameConfig::~GameConfig() = default;

GameConfig& GameConfig::getInstance() {
    if (!instance_) {
        instance_ = std::make_unique<GameConfig>();
    }
    return *instance_;
}

void GameConfig::resetInstance() {
    instance_.reset();
    // configLoaded is static and outlives the instance, so it has to be reset on its own.
    configLoaded.reset();
}

void GameConfig::updateEndpointUrl() {
    // The address is copied here. After a change of ClientConfig::serverUrl this must be called
    // again, or requests keep going to the former server.
    url_ = ClientConfig::serverUrl + "/gameConfig";
}

void GameConfig::load() {
    // The reply may come after a test has dropped the instance: reach it through the singleton.
    RequestLoader::GET(
        url_,
        [](const pf::json::Value& answer) {
            if (instance_) {
                instance_->loadComplete(answer);
            }
        },
        true, ErrorIds::NR_CONFIG);
}

void GameConfig::updateValues() {
    // The handler goes through instance_ for the same reason as in load(): it must not capture an
    // object that may be gone when the reply arrives.
    RequestLoader::GET(
        url_,
        [](const pf::json::Value& answer) {
            if (instance_) {
                instance_->updateComplete(answer);
            }
        },
        true, ErrorIds::NR_CONFIG_UPDATE);
}

void GameConfig::loadComplete(const pf::json::Value& answer) {
    // The entries are shared: a game on screen, a tile or a download may still hold one of the
    // previous answer, which stays whole for them.
    games.clear();
    loadedGames.clear();

    loaded = true;
    raw = answer;
    applySharedValues(answer);
    setUpStorage(answer);
    // readStoredGames() works through FileUtil, so it has to come after setUpStorage(), which
    // points FileUtil at its directory.
    buildCatalogue(answer, readStoredGames());
    // Sent last, so that listeners find the shared values and the full catalogue in place.
    configLoaded.dispatch();
}

void GameConfig::updateComplete(const pf::json::Value& answer) {
    // The catalogue, products, promotions and bet levels keep the values of the last full load;
    // only raw and the clock difference change.
    raw = answer;
    if (pf::json::isNumber(answer, "serverTime")) {
        ClientConfig::serverTimeDiff = nowMs() - pf::json::getNumber(answer, "serverTime");
    }
    SlotSignals::configUpdated.dispatch();
}

void GameConfig::applySharedValues(const pf::json::Value& answer) {
    // The difference is local minus server time: 10500 here and 10000 there give 500, and local
    // time minus 500 is server time again. Without a numeric serverTime the previous difference
    // stays.
    if (pf::json::isNumber(answer, "serverTime")) {
        ClientConfig::serverTimeDiff = nowMs() - pf::json::getNumber(answer, "serverTime");
    }
    BetLevelConfig::setBetLevels(numberList(answer, "betLevels"));
    const pf::json::Value* productList = pf::json::find(answer, "products");
    // Unlike the server time, this and the lists below are replaced even when the answer lacks
    // them, so nothing from an earlier answer lingers.
    products = productList ? *productList : pf::json::Value();
    ClientConfig::coinPromotions = promotionsOf(answer, "coin");
    // The answer's type "pick" is what fills the diamond promotions.
    ClientConfig::diamondPromotions = promotionsOf(answer, "pick");
    hotGames = textList(answer, "hot");
    newGames = textList(answer, "new");
    backGames = textList(answer, "back");
    ClientConfig::xpLevels = numberList(answer, "xpLevels");
    ClientConfig::bonusAmounts = numberList(answer, "bonusAmounts");
    const std::vector<std::string> features = textList(answer, "features");
    // Both switches are worked out anew on each load: a feature that is no longer listed is turned
    // off.
    enableAdjust = std::find(features.begin(), features.end(), "adjust") != features.end();
    enableBranch = std::find(features.begin(), features.end(), "branch") != features.end();

    pf::json::Value bets = pf::json::Value::array();
    for (double amount : BetLevelConfig::betLevels()) {
        // Whole amounts enter the log as integers: 5.0 becomes 5, while 0.5 stays a double. The
        // bound keeps the cast within int64_t. Infinity fails the bound and NaN fails the first
        // comparison, so neither is cast.
        if (std::trunc(amount) == amount && std::abs(amount) < 9e15) {
            bets.push_back(static_cast<int64_t>(amount));
        } else {
            bets.push_back(amount);
        }
    }
    DebugConsole::getInstance().debug("betLevels: " + pf::json::stringify(bets));
}

void GameConfig::setUpStorage(const pf::json::Value& answer) {
    const std::shared_ptr<FileUtil> files = FileUtil::getInstance();
    // The root stays that of the process-wide storage, but init() gives FileUtil a Storage of its
    // own and marks the directory as not to be backed up.
    files->init(pf::io::Storage::instance().root());
    LoadUtil::getInstance()->init(pf::json::getString(answer, "contentUrlV2"));
    DebugConsole::getInstance().debug(std::string("dynamicResources.exists: ") +
                                      (files->exists(kDynamicResources) ? "true" : "false"));
}

pf::json::Value GameConfig::readStoredGames() const {
    const std::shared_ptr<FileUtil> files = FileUtil::getInstance();
    // Without this entry games.json is not looked at, and there is no warning. From here on each
    // failure is logged and gives null, which buildCatalogue() treats as no stored games, so a
    // damaged record never stops a load.
    if (!files->exists(kDynamicResources)) {
        return nullptr;
    }
    if (!files->exists(kStoredGamesFile)) {
        DebugConsole::getInstance().warn("games.json is missing next to dynamic_resources, no stored games");
        return nullptr;
    }
    pf::core::Result<std::string> text = files->readTextFile(kStoredGamesFile);
    if (!text) {
        DebugConsole::getInstance().warn("games.json cannot be read, no stored games: " + text.error());
        return nullptr;
    }
    pf::core::Result<pf::json::Value> record = pf::json::parse(text.value());
    // Must be an object because buildCatalogue() looks up games in it by id.
    if (!record || !record.value().is_object()) {
        DebugConsole::getInstance().warn("games.json is not a JSON object, no stored games");
        return nullptr;
    }
    return std::move(record.value());
}

// Merges the server's entries with the record of stored games. A string entry is a preloaded game
// and goes into both lists; an object goes through GameDataFactory, and its stored version decides
// whether it counts as loaded. Anything else is skipped. The caller has cleared both lists, as
// this only appends.
void GameConfig::buildCatalogue(const pf::json::Value& answer, const pf::json::Value& storedGames) {
    const pf::json::Value* entries = pf::json::find(answer, "_games");
    if (!entries || !entries->is_array()) {
        return;
    }
    for (const pf::json::Value& entry : *entries) {
        if (entry.is_string()) {
            auto game = std::make_shared<GameData>(entry.get<std::string>(), GameData::PRELOADED, "1.0");
            games.push_back(game);
            loadedGames.push_back(game);
            continue;
        }
        if (!entry.is_object()) {
            continue;
        }
        const std::string id = pf::json::getString(entry, "name");
        // The id is used below to name a folder that may be deleted, so one that is not a plain
        // folder name is refused before that, and the game is left out.
        if (!GameFolders::isFolderName(id)) {
            DebugConsole::getInstance().warn("game id refused: " +
                                             pf::json::stringify(entry.value("name", pf::json::Value())));
            continue;
        }
        std::shared_ptr<GameData> game;
        const pf::json::Value* stored = storedGames.is_object() ? pf::json::find(storedGames, id) : nullptr;
        if (stored) {
            const pf::json::Value* version = pf::json::find(*stored, "version");
            // Stays empty when the record has no version or one that is not a string. The game is
            // then neither counted as loaded nor has its folder removed.
            std::optional<std::string> recorded;
            if (version && version->is_string()) {
                recorded = version->get<std::string>();
            }
            game = GameDataFactory::createGameData(entry, recorded);
            // A stored copy counts only if its version is the game's current one. With "1.2"
            // recorded and "1.2" current the game is loaded; if the current version is "1.3", the
            // copy is stale and its folder is deleted.
            if (recorded && game->currentVersion() == recorded) {
                loadedGames.push_back(game);
            } else if (recorded && !recorded->empty()) {
                const std::string folder = GameFolders::gameFolder(id).value();
                // A failed removal is only logged; the game can still enter the catalogue.
                if (pf::core::Status removed = FileUtil::getInstance()->removeLoadedFolder(folder);
                    !removed) {
                    DebugConsole::getInstance().warn("stale game copy not removed: " + folder + ": " +
                                                     removed.error());
                }
            }
        } else {
            game = GameDataFactory::createGameData(entry);
        }
        // Games without a current version are left out. Those added to loadedGames above matched a
        // recorded version and so have one, which keeps loadedGames a subset of games.
        if (game->currentVersion()) {
            games.push_back(game);
        }
    }
}

std::shared_ptr<GameData> GameConfig::getGameData(const std::string& id) const {
    // If two entries share a name, the first in the answer's order wins.
    for (const auto& game : games) {
        if (game->name() == id) {
            return game;
        }
    }
    return nullptr;
}

bool GameConfig::gamesContains(const std::string& id) const {
    return getGameData(id) != nullptr;
}

// Clears the loaded state but not the request address, configKey, the hot, new and back lists or
// the values in ClientConfig; the next load writes those lists and values again.
void GameConfig::reset() {
    raw = nullptr;
    appId.reset();
    products = nullptr;
    startGame.reset();
    testGroup.reset();
    newPlayer = false;
    daysSinceLastActivity = 0;
    games.clear();
    loadedGames.clear();
    loaded = false;
}

// The order counts: an id's position here is also the index of its factory in
// registeredFactories().
const std::vector<std::string>& GameConfig::builtInGameIds() {
    static const std::vector<std::string> ids = {"noble_hues", "grey_jasper", "violet_garnets", "osmultistep",
                                                 "osbigsix",   "ember_rush",  "os_velloran_2x", "prism"};
    return ids;
}

namespace {

std::vector<StringClassMap<SlotMachine>::Factory>& registeredFactories() {
    // Starts with one empty factory per built-in id. As a function-local static it is created on
    // first use, so a registration made during static initialisation elsewhere already finds it.
    static std::vector<StringClassMap<SlotMachine>::Factory> factories(GameConfig::builtInGameIds().size());
    return factories;
}

std::unique_ptr<StringClassMap<SlotMachine>>& gameClasses() {
    // Null means that the table has to be built, either for the first time or after a new
    // registration.
    static std::unique_ptr<StringClassMap<SlotMachine>> table;
    return table;
}

}  // namespace

// Built on the first call and then reused. The reference is good only until the next
// registerGameClass(), so it must not be kept across one.
const StringClassMap<SlotMachine>& GameConfig::GAME_CLASSES() {
    std::unique_ptr<StringClassMap<SlotMachine>>& table = gameClasses();
    if (!table) {
        table = std::make_unique<StringClassMap<SlotMachine>>(builtInGameIds(), registeredFactories());
    }
    return *table;
}

void GameConfig::registerGameClass(const std::string& id, StringClassMap<SlotMachine>::Factory factory) {
    const std::vector<std::string>& ids = builtInGameIds();
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end()) {
        throw std::invalid_argument("not a built-in game: " + id);
    }
    // "osbigsix" is the fifth id, so its factory goes to index 4. Registering an id again replaces
    // its earlier factory.
    registeredFactories()[static_cast<std::size_t>(found - ids.begin())] = std::move(factory);
    // Drops the finished table so that the next GAME_CLASSES() call builds one with the new
    // factory in it.
    gameClasses().reset();
}

}  // namespace velloran

/*
 * Feeds a game definition to the reader from memory and records what the reader announces.
 * readDefinition() turns a JSON value into text and passes it to readDefinitionText(), which
 * builds a ScriptedLoadUtil around that text, connects the record's counters to the reader and
 * starts the load. The loader gives the definition back at once and answers for the assets either
 * directly or through a waiting list that the test works off.
 */
#include "tests/src/games/dynamicgame/DefinitionTestSupport.h"

#include <fstream>
#include <sstream>

#include "common/GameData.h"
#include "config/DeploymentSettings.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Des.h"
#include "platform/json/Fields.h"

namespace velloran::test {

pf::json::Value definitionFixture(const std::string& file) {
    std::ifstream in(std::string(VELLORAN_SOURCE_DIR) + "/tests/src/games/dynamicgame/definitions/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return pf::json::parse(text.str()).value();
}

std::string encipherDefinition(const std::string& text, const std::string& base64Key) {
    // The Base64 text holds the key as hex digits, so it takes two steps to get the key bytes.
    const std::string keyHex = pf::codec::Base64::decode(base64Key).value();
    const std::string key = pf::codec::Des::keyFromHex(keyHex).value();
    return pf::codec::Des::encryptEcb(key, text).value();
}

std::string developmentKey() {
    return DeploymentSettings::fromFile(std::string(VELLORAN_SOURCE_DIR) + "/config/dev.json")
        .value()
        .gameDefinitionKey();
}

void ScriptedLoadUtil::answer(std::function<void()> fn) {
    if (deferred_) {
        pending.push_back(std::move(fn));
    } else {
        fn();
    }
}

void ScriptedLoadUtil::loadConfig(ConfigCallback callback, const std::string& fileName) {
    // Noted before the callback runs: the reader may ask for the assets inside it, and `asked` has
    // to keep the asking order.
    asked.push_back(fileName);
    // The definition itself always comes at once; the assets are what downloads reorder.
    callback(std::make_shared<const std::vector<uint8_t>>(definition_.begin(), definition_.end()));
}

void ScriptedLoadUtil::parseAndLoadGraphicAssets(const pf::json::Value& assets, GraphicCallback callback) {
    for (const pf::json::Value& entry : assets) {
        const std::string name = pf::json::getString(entry, "name");
        const std::string type = pf::json::getString(entry, "type");
        asked.push_back(name);
        // Captures copies, since a deferred answer runs after `entry` and the loop are gone.
        answer([callback, name, type] {
            callback(std::make_shared<const std::vector<uint8_t>>(name.begin(), name.end()), type, name);
        });
    }
}

void ScriptedLoadUtil::parseAndLoadSoundAssets(const pf::json::Value& assets, SoundCallback callback) {
    for (const pf::json::Value& entry : assets) {
        const std::string name = pf::json::getString(entry, "name");
        asked.push_back(name);
        answer([callback, name] {
            callback(std::make_shared<const std::vector<uint8_t>>(name.begin(), name.end()), name);
        });
    }
}

bool DefinitionRead::names(const std::string& text) const {
    for (const std::string& fault : faults) {
        if (fault.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<DefinitionRead> readDefinitionText(const std::string& text, ReadOptions options) {
    auto record = std::make_shared<DefinitionRead>();
    DefinitionRead& run = *record;
    const std::string key = options.key.empty() ? developmentKey() : options.key;
    // The text is enciphered with the development key whatever options.key says, so giving another
    // key there makes the reader decipher with the wrong one.
    run.loader = std::make_shared<ScriptedLoadUtil>(
        options.encipher ? encipherDefinition(text, developmentKey()) : text, options.deferred);
    DynamicConfig::Setup setup;
    setup.loader = run.loader;
    setup.configFileName = options.encipher ? "config.bin" : "config.json";
    setup.useEncryption = options.encipher;
    setup.configKey = key;
    setup.engines = std::move(options.engines);
    setup.reportErrors = options.reportErrors;
    run.config = DynamicConfig::create(std::move(setup));
    // The listeners hold a plain pointer: the record owns the config, and a shared pointer back to
    // the record would keep both alive for good. They are added before load(), which may announce
    // its result before it returns.
    run.config->loaded.add([r = record.get()] { ++r->loadedCount; });
    run.config->refused.add([r = record.get()](const std::vector<std::string>& lines) {
        ++r->refusedCount;
        r->faults = lines;
    });
    run.config->load(std::make_shared<GameData>("testgame", GameData::DOWNLOADABLE, "1.0"));
    return record;
}

std::shared_ptr<DefinitionRead> readDefinition(const pf::json::Value& definition, ReadOptions options) {
    return readDefinitionText(pf::json::stringify(definition), std::move(options));
}

}  // namespace velloran::test

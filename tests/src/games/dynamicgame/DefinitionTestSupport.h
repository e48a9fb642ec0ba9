#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/IGameLoadUtil.h"
#include "platform/json/Json.h"

namespace velloran::test {

// The reader's fixture definitions (tests/src/games/dynamicgame/definitions).
pf::json::Value definitionFixture(const std::string& file);
// The text of a definition enciphered as "config.bin" is, under a key given as the settings hold it.
std::string encipherDefinition(const std::string& text, const std::string& base64Key);
// The development game-definition key of config/dev.json.
std::string developmentKey();

// A game file loader that answers from memory: the definition's bytes, and for every asset the
// bytes "<name>". Answers come inside the calls, or, with `deferred`, only when the test calls
// release() on the waiting ones, in the order it chooses.
class ScriptedLoadUtil : public IGameLoadUtil {
public:
    explicit ScriptedLoadUtil(std::string definition, bool deferred = false)
        : definition_(std::move(definition)), deferred_(deferred) {}

    void init(std::shared_ptr<GameData>, bool reload) override { reloads.push_back(reload); }
    void loadConfig(ConfigCallback callback, const std::string& fileName) override;
    void parseAndLoadGraphicAssets(const pf::json::Value& assets, GraphicCallback callback) override;
    void parseAndLoadSoundAssets(const pf::json::Value& assets, SoundCallback callback) override;
    void destroy() override { ++destroyed; }

    // Runs the i-th waiting answer (in the order the files were asked for).
    void release(std::size_t i) { pending.at(i)(); }

    std::vector<std::function<void()>> pending;
    std::vector<std::string> asked;  // file names and asset names, in asking order
    std::vector<bool> reloads;
    int destroyed = 0;

private:
    void answer(std::function<void()> fn);

    std::string definition_;
    bool deferred_;
};

// One read of a definition, with what the reader announced.
struct DefinitionRead {
    std::shared_ptr<DynamicConfig> config;
    std::shared_ptr<ScriptedLoadUtil> loader;
    int loadedCount = 0;
    int refusedCount = 0;
    std::vector<std::string> faults;

    // True when any fault line holds `text`.
    bool names(const std::string& text) const;
};

struct ReadOptions {
    bool encipher = false;
    std::string key = {};   // empty: the development key
    bool deferred = false;  // see ScriptedLoadUtil
    std::map<std::string, DynamicConfig::EngineMaker> engines = {};
    bool reportErrors = false;  // through InstanceManager's error funnel
};

// Reads a definition given as JSON (as "config.json", or enciphered as "config.bin"); the record
// stays where the reader's listeners can reach it.
std::shared_ptr<DefinitionRead> readDefinition(const pf::json::Value& definition, ReadOptions options = {});
// The same with the file's text as it is.
std::shared_ptr<DefinitionRead> readDefinitionText(const std::string& text, ReadOptions options = {});

}  // namespace velloran::test

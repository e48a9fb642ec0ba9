/*
 * Serves a definition from a storage folder and answers each request before the call returns, so a
 * whole check runs in one pass.
 */
#include "games/dynamicgame/DefinitionFileLoadUtil.h"

#include <vector>

#include "platform/json/Fields.h"

namespace velloran {

void DefinitionFileLoadUtil::loadConfig(ConfigCallback callback, const std::string& fileName) {
    auto bytes = storage_.readAll(fileName);
    if (!bytes.ok()) {
        // Set before the callback runs, so code reacting to the null bytes can already ask for the
        // reason.
        readError_ = bytes.error();
        callback(nullptr);
        return;
    }
    callback(std::make_shared<const std::vector<uint8_t>>(bytes.value().begin(), bytes.value().end()));
}

void DefinitionFileLoadUtil::parseAndLoadGraphicAssets(const pf::json::Value& assets,
                                                       GraphicCallback callback) {
    for (const pf::json::Value& entry : assets) {
        // Each entry gets one answer, because DynamicConfig counts answers against the list's
        // length.
        callback(nullptr, pf::json::getString(entry, "type"), pf::json::getString(entry, "name"));
    }
}

void DefinitionFileLoadUtil::parseAndLoadSoundAssets(const pf::json::Value& assets, SoundCallback callback) {
    for (const pf::json::Value& entry : assets) {
        callback(nullptr, pf::json::getString(entry, "name"));
    }
}

}  // namespace velloran

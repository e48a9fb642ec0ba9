#pragma once

#include <filesystem>
#include <string>

#include "games/dynamicgame/IGameLoadUtil.h"
#include "platform/io/Storage.h"

namespace velloran {

// A game file loader for checking a definition on its own: the definition is read from a folder
// at once, and every asset it lists is answered at once with no bytes (the reader passes asset
// bytes on unread, so every check of the definition still runs). A definition file that cannot be
// read is answered with no bytes, which the reader refuses.
class DefinitionFileLoadUtil : public IGameLoadUtil {
public:
    explicit DefinitionFileLoadUtil(std::filesystem::path folder) : storage_(std::move(folder)) {}

    void init(std::shared_ptr<GameData>, bool) override {}
    void loadConfig(ConfigCallback callback, const std::string& fileName) override;
    void parseAndLoadGraphicAssets(const pf::json::Value& assets, GraphicCallback callback) override;
    void parseAndLoadSoundAssets(const pf::json::Value& assets, SoundCallback callback) override;
    void destroy() override {}

    // Why the definition file gave no bytes; empty when it was read.
    const std::string& readError() const { return readError_; }

private:
    pf::io::Storage storage_;
    std::string readError_;
};

}  // namespace velloran

/*
 * Serves a game's config, graphics and sounds from one local folder in place of downloads. Every
 * load goes through read() and calls its callback before it returns, in the order of the asset
 * list, so a test needs no waiting but must have its callbacks' targets ready beforehand.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "games/dynamicgame/IGameLoadUtil.h"
#include "platform/json/Json.h"

namespace velloran::test {

// A downloaded game whose files are all stored in one folder: each answers inside the call.
class FolderLoadUtil : public IGameLoadUtil {
public:
    explicit FolderLoadUtil(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void init(std::shared_ptr<GameData>, bool) override {}
    void loadConfig(ConfigCallback callback, const std::string& fileName) override {
        callback(read(fileName));
    }
    void parseAndLoadGraphicAssets(const pf::json::Value& assets, GraphicCallback callback) override {
        for (const auto& entry : assets) {
            callback(read(entry["url"].get<std::string>()), entry["type"].get<std::string>(),
                     entry["name"].get<std::string>());
        }
    }
    void parseAndLoadSoundAssets(const pf::json::Value& assets, SoundCallback callback) override {
        for (const auto& entry : assets) {
            callback(read(entry["url"].get<std::string>()), entry["name"].get<std::string>());
        }
    }
    void destroy() override {}

private:
    // Takes the file as raw bytes. A missing file is not an error here: nothing is copied, and the
    // callback gets a non-null pointer to an empty vector.
    Bytes read(const std::string& file) const {
        std::ifstream in(folder_ / file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        return std::make_shared<const std::vector<uint8_t>>(text.begin(), text.end());
    }
    std::filesystem::path folder_;
};

}  // namespace velloran::test

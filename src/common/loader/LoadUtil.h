#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/loader/ContentLimits.h"
#include "common/loader/ILoadUtil.h"
#include "common/loader/UrlLoader.h"
#include "platform/core/Result.h"

namespace velloran {

// Builds the content server's addresses and starts the downloads of downloadable games, game
// icons and promotion pictures. Nothing here retries or reports to the error funnel: the callers'
// error handlers do.
//
//   baseUrl + "/games/" + game id + "/" + version + "/" + file   a game's files and its icon
//   baseUrl + "/" + path                                         icons of other games, art
//
// Every download is bounded in bytes by its kind (a longer answer fails as an ioError naming the
// limit, before it is held whole or stored) and in time by the content time-out (a server that
// stalls fails the download as an ioError). One instance for the whole run (getInstance());
// registered in InstanceManager as ILoadUtil.
class LoadUtil : public ILoadUtil {
public:
    // A game definition: as much as the definition reader reads.
    static constexpr uint64_t MAX_DEFINITION_BYTES = 4u << 20;
    // A sound: as much as the sound decoder takes.
    static constexpr uint64_t MAX_SOUND_BYTES = velloran::MAX_SOUND_BYTES;
    // A bundle: one page of the format's largest size compresses far below it.
    static constexpr uint64_t MAX_BUNDLE_BYTES = 64u << 20;
    // A picture: its pixel budget uncompressed, four bytes a pixel, with room for the headers.
    static constexpr uint64_t MAX_PICTURE_BYTES = static_cast<uint64_t>(MAX_PICTURE_PIXELS) * 4 + (1u << 20);
    // The whole transfer of one content file.
    static constexpr int64_t CONTENT_TIMEOUT_MS = 120000;

    // Fails with "Singleton can only be accessed through LoadUtil.getInstance()" when the
    // instance exists already.
    LoadUtil();
    ~LoadUtil() override;

    static std::shared_ptr<LoadUtil> getInstance();
    // Tests only.
    static void resetInstance();

    // The content server's base URL; a trailing "/" is dropped.
    void init(std::string baseUrl);
    const std::string& baseUrl() const { return baseUrl_; }
    // Tests: a shorter time-out for the downloads started afterwards.
    void setContentTimeoutMs(int64_t ms) { contentTimeoutMs_ = ms; }
    int64_t contentTimeoutMs() const { return contentTimeoutMs_; }

    std::shared_ptr<DynamicGraphicsLoader> parseAndLoadGraphicsAsset(const pf::json::Value& assetEntry,
                                                                     LoadCompleteHandler onComplete,
                                                                     LoadErrorHandler onError,
                                                                     const GameFolderRef& game) override;
    std::shared_ptr<DynamicSoundLoader> parseAndLoadSoundAsset(const pf::json::Value& assetEntry,
                                                               LoadCompleteHandler onComplete,
                                                               LoadErrorHandler onError,
                                                               const GameFolderRef& game) override;
    std::shared_ptr<VLUrlLoader> loadJsonFile(LoadCompleteHandler onComplete, LoadErrorHandler onError,
                                              const std::string& fileName,
                                              const GameFolderRef& game) override;
    std::shared_ptr<VLUrlLoader> loadBinaryFile(LoadCompleteHandler onComplete, LoadErrorHandler onError,
                                                const std::string& fileName,
                                                const GameFolderRef& game) override;
    std::string loadBinaryFileFromUrl(LoadCompleteHandler onComplete, LoadErrorHandler onError,
                                      const std::string& path) override;
    std::shared_ptr<pf::ui::ImageLoader> loadImageFromUrl(const std::string& path) override;

    void addEventListeners(UrlLoader& loader, LoadCompleteHandler onComplete,
                           LoadErrorHandler onError) override;
    void removeEventListeners(UrlLoader& loader) override;

    // baseUrl + "/games/" + id + "/" + version + "/", with the id and version checked.
    pf::core::Result<std::string> gameFolderUrl(const GameFolderRef& game) const;

private:
    // The full URL of a file of the game folder, or the reason its path is refused.
    pf::core::Result<std::string> gameFileUrl(const GameFolderRef& game, const std::string& file) const;
    // The same address unchecked, for reporting a refusal.
    std::string rawGameFileUrl(const GameFolderRef& game, const std::string& file) const;

    UrlLoader::Limits limitsOf(uint64_t maxBodyBytes) const { return {maxBodyBytes, contentTimeoutMs_}; }

    std::string baseUrl_;
    int64_t contentTimeoutMs_ = CONTENT_TIMEOUT_MS;

    inline static std::shared_ptr<LoadUtil> instance_;
};

}  // namespace velloran

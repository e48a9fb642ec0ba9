#pragma once

#include <memory>
#include <string>

#include "common/loader/ILoadUtil.h"
#include "platform/core/Result.h"

namespace velloran {

// Builds the content server's addresses and starts the downloads of downloadable games, game
// icons and promotion pictures. Nothing here retries or reports to the error funnel: the callers'
// error handlers do.
//
//   baseUrl + "/games/" + game id + "/" + version + "/" + file   a game's files and its icon
//   baseUrl + "/" + path                                         icons of other games, art
//
// One instance for the whole run (getInstance()); registered in InstanceManager as ILoadUtil.
class LoadUtil : public ILoadUtil {
public:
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

    std::string baseUrl_;

    inline static std::shared_ptr<LoadUtil> instance_;
};

}  // namespace velloran

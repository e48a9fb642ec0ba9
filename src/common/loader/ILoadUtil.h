#pragma once

#include <memory>
#include <string>

#include "common/JsonValue.h"
#include "common/loader/UrlLoader.h"

namespace pf::ui {
class ImageLoader;
}

namespace velloran {

class DynamicGraphicsLoader;
class DynamicSoundLoader;
class VLUrlLoader;

// Which game folder of the content server a download is for: the game's id and its chosen
// version (GameData's `name` and `currentVersion`).
struct GameFolderRef {
    std::string name;
    std::string currentVersion;
};

// The content loader as callers see it (registered in InstanceManager). Every address is built
// below the content server's base URL from server and content data, and every such path passes
// the storage layer's confinement check first: a refused path is reported to the error handler
// as an ioError, asynchronously like any failed download, and nothing is requested. Each download
// is bounded by the limit of its kind (a graphics asset is a bundle, a sound asset a sound, the
// json and binary game files a definition, a file from a url a picture) and by a time-out; one
// past either fails as an ioError.
class ILoadUtil {
public:
    virtual ~ILoadUtil() = default;

    // GET of the game folder URL + the entry's `url`; the loader remembers `url`, `name`, `type`.
    virtual std::shared_ptr<DynamicGraphicsLoader> parseAndLoadGraphicsAsset(
        const pf::json::Value& assetEntry, LoadCompleteHandler onComplete, LoadErrorHandler onError,
        const GameFolderRef& game) = 0;
    virtual std::shared_ptr<DynamicSoundLoader> parseAndLoadSoundAsset(const pf::json::Value& assetEntry,
                                                                       LoadCompleteHandler onComplete,
                                                                       LoadErrorHandler onError,
                                                                       const GameFolderRef& game) = 0;
    // GET of the game folder URL + fileName, asking for JSON.
    virtual std::shared_ptr<VLUrlLoader> loadJsonFile(LoadCompleteHandler onComplete,
                                                      LoadErrorHandler onError, const std::string& fileName,
                                                      const GameFolderRef& game) = 0;
    virtual std::shared_ptr<VLUrlLoader> loadBinaryFile(LoadCompleteHandler onComplete,
                                                        LoadErrorHandler onError, const std::string& fileName,
                                                        const GameFolderRef& game) = 0;
    // GET of baseUrl + "/" + path; returns that full URL, which equals the loader's url().
    virtual std::string loadBinaryFileFromUrl(LoadCompleteHandler onComplete, LoadErrorHandler onError,
                                              const std::string& path) = 0;
    // An image loader of the UI kit whose source is baseUrl + "/" + path; the kit fetches and shows
    // the picture itself. A refused path gives a loader without a source, whose onIoError follows
    // on the next turn of the clock.
    virtual std::shared_ptr<pf::ui::ImageLoader> loadImageFromUrl(const std::string& path) = 0;

    // The completion handler hears `complete`; the error handler hears `ioError` and
    // `securityError`; `httpStatus` is heard and ignored.
    virtual void addEventListeners(UrlLoader& loader, LoadCompleteHandler onComplete,
                                   LoadErrorHandler onError) = 0;
    // Removes what addEventListeners added; callers call it when a load ends, before they use its
    // data.
    virtual void removeEventListeners(UrlLoader& loader) = 0;
};

}  // namespace velloran

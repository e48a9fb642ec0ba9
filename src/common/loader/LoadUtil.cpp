/*
 * Turns a game reference or a content path into an address below the base URL, checks the path,
 * and starts a loader for it. Game files get their address from gameFileUrl(), which builds on
 * gameFolderUrl(); the two calls that take a bare path check it themselves. The calls that take
 * handlers set limits and listeners on a fresh loader before the path is judged, so a started
 * download and a refused one report to the same handlers. init() has to run before the first
 * download, because the base URL starts out empty.
 */
#include "common/loader/LoadUtil.h"

#include <stdexcept>
#include <utility>

#include "common/DebugConsole.h"
#include "common/loader/DynamicGraphicsLoader.h"
#include "common/loader/DynamicSoundLoader.h"
#include "common/loader/VLUrlLoader.h"
#include "platform/core/Clock.h"
#include "platform/io/Storage.h"
#include "platform/json/Fields.h"
#include "platform/ui/ImageLoader.h"

namespace velloran {

namespace {

// A content path may carry a query ("?invalidation=..."); only the path part names a file.
pf::core::Status checkContentPath(std::string_view path) {
    // "art/a.png?invalidation=3" is checked as "art/a.png". Without a '?' find() gives npos and
    // substr() keeps the whole path.
    const std::string_view file = path.substr(0, path.find('?'));
    auto confined = pf::io::Storage::confine(file);
    return confined ? pf::core::Status::success() : pf::core::Status::failure(confined.error());
}

// Runs start before returning or not at all, which is why the callers' lambdas may capture their
// locals by reference. On a refusal shownUrl becomes the loader's requested address, so an error
// handler can still tell which download failed.
template <class Loader>
void startOrRefuse(Loader& loader, const pf::core::Result<std::string>& url, const std::string& shownUrl,
                   const std::function<void(const std::string&)>& start) {
    if (url) {
        start(url.value());
        return;
    }
    DebugConsole::getInstance().error("LoadUtil: refused content path: " + url.error());
    loader.refuse(shownUrl, url.error());
}

}  // namespace

LoadUtil::LoadUtil() {
    // getInstance() passes this test because instance_ is assigned only after the constructor has
    // returned.
    if (instance_) {
        throw std::logic_error("Singleton can only be accessed through LoadUtil.getInstance()");
    }
}

LoadUtil::~LoadUtil() = default;

std::shared_ptr<LoadUtil> LoadUtil::getInstance() {
    if (!instance_) {
        instance_ = std::make_shared<LoadUtil>();
    }
    return instance_;
}

// Holders of the old instance keep it alive. The next getInstance() makes a new one with an empty
// base URL and the default time-out, so init() is needed again.
void LoadUtil::resetInstance() {
    instance_.reset();
}

void LoadUtil::init(std::string baseUrl) {
    // Strips every trailing slash, so "base//" becomes "base"; the address builders add their own
    // "/" after it.
    while (!baseUrl.empty() && baseUrl.back() == '/') {
        baseUrl.pop_back();
    }
    baseUrl_ = std::move(baseUrl);
}

pf::core::Result<std::string> LoadUtil::gameFolderUrl(const GameFolderRef& game) const {
    // An empty id or version would leave an empty segment, as in "games//1", and so name a
    // different folder.
    if (game.name.empty() || game.currentVersion.empty()) {
        return pf::core::Result<std::string>::failure("a game folder needs a game id and a version");
    }
    const std::string folder = "games/" + game.name + "/" + game.currentVersion;
    // checkContentPath() looks only at what precedes a '?'. An id of "a?b" with version "1" would
    // be checked as "games/a" while the version and file slid into the query, so a '?' in the
    // folder is refused separately.
    if (auto checked = checkContentPath(folder); !checked || folder.find('?') != std::string::npos) {
        return pf::core::Result<std::string>::failure(checked ? "a query in " + folder : checked.error());
    }
    return baseUrl_ + "/" + folder + "/";
}

std::string LoadUtil::rawGameFileUrl(const GameFolderRef& game, const std::string& file) const {
    return baseUrl_ + "/games/" + game.name + "/" + game.currentVersion + "/" + file;
}

pf::core::Result<std::string> LoadUtil::gameFileUrl(const GameFolderRef& game,
                                                    const std::string& file) const {
    // The folder is judged first, so a '?' in the id or version is caught before the joined path
    // is checked. After that, the first '?' in the joined path can only come from the file, where
    // a query is allowed.
    pf::core::Result<std::string> folder = gameFolderUrl(game);
    if (!folder) {
        return folder;
    }
    if (auto checked = checkContentPath("games/" + game.name + "/" + game.currentVersion + "/" + file);
        !checked) {
        return pf::core::Result<std::string>::failure(checked.error());
    }
    return folder.value() + file;
}

std::shared_ptr<DynamicGraphicsLoader> LoadUtil::parseAndLoadGraphicsAsset(const pf::json::Value& assetEntry,
                                                                           LoadCompleteHandler onComplete,
                                                                           LoadErrorHandler onError,
                                                                           const GameFolderRef& game) {
    auto loader = std::make_shared<DynamicGraphicsLoader>();
    // Limits must be in place before the load starts, since load() copies them into the request at
    // that moment.
    loader->setLimits(limitsOf(MAX_BUNDLE_BYTES));
    addEventListeners(*loader, std::move(onComplete), std::move(onError));
    const std::string url = pf::json::getString(assetEntry, "url");
    const std::string name = pf::json::getString(assetEntry, "name");
    const std::string type = pf::json::getString(assetEntry, "type");
    pf::core::Result<std::string> full = gameFileUrl(game, url);
    // The checked address is left unused because loadAsset() joins folder and url itself, to
    // remember the url in its relative form. value() holds here: gameFileUrl() succeeds only when
    // gameFolderUrl() did for the same game.
    startOrRefuse(*loader, full, rawGameFileUrl(game, url), [&](const std::string&) {
        loader->loadAsset(gameFolderUrl(game).value(), url, name, type);
    });
    return loader;
}

std::shared_ptr<DynamicSoundLoader> LoadUtil::parseAndLoadSoundAsset(const pf::json::Value& assetEntry,
                                                                     LoadCompleteHandler onComplete,
                                                                     LoadErrorHandler onError,
                                                                     const GameFolderRef& game) {
    auto loader = std::make_shared<DynamicSoundLoader>();
    loader->setLimits(limitsOf(MAX_SOUND_BYTES));
    addEventListeners(*loader, std::move(onComplete), std::move(onError));
    const std::string url = pf::json::getString(assetEntry, "url");
    const std::string name = pf::json::getString(assetEntry, "name");
    // Follows the same path as a graphics asset, with the smaller sound limit and no type to
    // remember.
    pf::core::Result<std::string> full = gameFileUrl(game, url);
    startOrRefuse(*loader, full, rawGameFileUrl(game, url),
                  [&](const std::string&) { loader->loadAsset(gameFolderUrl(game).value(), url, name); });
    return loader;
}

std::shared_ptr<VLUrlLoader> LoadUtil::loadJsonFile(LoadCompleteHandler onComplete, LoadErrorHandler onError,
                                                    const std::string& fileName, const GameFolderRef& game) {
    auto loader = std::make_shared<VLUrlLoader>();
    loader->setLimits(limitsOf(MAX_DEFINITION_BYTES));
    addEventListeners(*loader, std::move(onComplete), std::move(onError));
    // The loader receives the checked address whole, so its url() equals what gameFileUrl() built.
    startOrRefuse(*loader, gameFileUrl(game, fileName), rawGameFileUrl(game, fileName),
                  [&](const std::string& url) {
                      loader->load(pf::net::HttpRequest{.url = url,
                                                        .headers = {{"Content-Type", "application/json"},
                                                                    {"Accept", "application/json"},
                                                                    {"Accept-Encoding", "gzip"}}});
                  });
    return loader;
}

std::shared_ptr<VLUrlLoader> LoadUtil::loadBinaryFile(LoadCompleteHandler onComplete,
                                                      LoadErrorHandler onError, const std::string& fileName,
                                                      const GameFolderRef& game) {
    auto loader = std::make_shared<VLUrlLoader>();
    loader->setLimits(limitsOf(MAX_DEFINITION_BYTES));
    addEventListeners(*loader, std::move(onComplete), std::move(onError));
    startOrRefuse(*loader, gameFileUrl(game, fileName), rawGameFileUrl(game, fileName),
                  [&](const std::string& url) { loader->load(pf::net::HttpRequest{.url = url}); });
    return loader;
}

// The loader is not returned. A load under way, or a scheduled refusal, holds it through its own
// shared pointer until the outcome is announced, and callers recognise it by comparing its url()
// with the returned address, which is the same for a refused path.
std::string LoadUtil::loadBinaryFileFromUrl(LoadCompleteHandler onComplete, LoadErrorHandler onError,
                                            const std::string& path) {
    auto loader = std::make_shared<VLUrlLoader>();
    loader->setLimits(limitsOf(MAX_PICTURE_BYTES));
    addEventListeners(*loader, std::move(onComplete), std::move(onError));
    const std::string url = baseUrl_ + "/" + path;
    pf::core::Status checked = checkContentPath(path);
    if (checked) {
        loader->load(pf::net::HttpRequest{.url = url});
    } else {
        DebugConsole::getInstance().error("LoadUtil: refused content path: " + checked.error());
        loader->refuse(url, checked.error());
    }
    return url;
}

std::shared_ptr<pf::ui::ImageLoader> LoadUtil::loadImageFromUrl(const std::string& path) {
    std::shared_ptr<pf::ui::ImageLoader> loader = pf::ui::ImageLoader::create();
    pf::core::Status checked = checkContentPath(path);
    if (checked) {
        loader->setSource(baseUrl_ + "/" + path);
        return loader;
    }
    DebugConsole::getInstance().error("LoadUtil: refused content path: " + checked.error());
    // Held weakly so that the pending report does not prolong the loader's life: if the caller
    // drops it before the clock's next turn, nothing is dispatched. The delay also gives the
    // caller time to connect to onIoError after this returns.
    std::weak_ptr<pf::ui::ImageLoader> weak = loader;
    pf::core::Clock::runtime().schedule(0, [weak, text = checked.error()] {
        if (std::shared_ptr<pf::ui::ImageLoader> refused = weak.lock()) {
            refused->onIoError.dispatch(text);
        }
    });
    return loader;
}

// Empty handlers are skipped. A second call adds to the earlier listeners instead of replacing
// them, so both sets would run.
void LoadUtil::addEventListeners(UrlLoader& loader, LoadCompleteHandler onComplete,
                                 LoadErrorHandler onError) {
    pf::core::ConnectionSet& listeners = loader.eventListeners();
    if (onComplete) {
        listeners += loader.complete.add(onComplete);
    }
    if (onError) {
        // onError is copied, not moved, because two signals need it.
        listeners += loader.ioError.add(onError);
        listeners += loader.securityError.add(onError);
    }
    listeners += loader.httpStatus.add([](UrlLoader&, int) {});
}

// Disconnects everything collected in the loader's set, over however many calls; connections a
// caller made directly on the signals and kept elsewhere stay.
void LoadUtil::removeEventListeners(UrlLoader& loader) {
    loader.eventListeners().disconnectAll();
}

}  // namespace velloran

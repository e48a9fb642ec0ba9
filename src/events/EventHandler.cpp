/*
 * Holds the one current player event and puts it into effect: its art overrides the UI, dialog and
 * theme bundles, and its features switch the sale, the level boost and the splash. Events arrive
 * through SlotSignals; onEvent swaps the event, overridePass starts the downloads, and a download
 * of the current pass ends in settle whether it worked or not. The last one to settle lets a
 * waiting start-up go on through giveStartSignals. Passes are numbered, and an answer that carries
 * an older number is dropped.
 */
#include "events/EventHandler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/AssetBundleLoaders.h"
#include "asset/UIAssets.h"
#include "common/DebugConsole.h"
#include "common/InstanceManager.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/loader/ILoadUtil.h"
#include "error/IErrorHandler.h"
#include "events/IEventImageLoader.h"
#include "events/PlayerEvent.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "theme/ThemeAssets.h"
#include "time/TickEvent.h"
#include "time/Ticker.h"

namespace velloran {

namespace {

DebugConsole& console() {
    return DebugConsole::getInstance();
}

// A multiplier the server gave, or 1 when it is not a positive number.
double usableMultiplier(double value, const char* what) {
    // 0.5 and 2 pass; 0, -2, NaN and infinity fall through to 1, so a multiplication by the result
    // neither wipes out nor flips a value.
    if (std::isfinite(value) && value > 0) return value;
    console().warn(std::string("EventHandler: the event has no usable ") + what + "; it runs at 1");
    return 1;
}

}  // namespace

EventHandler::EventHandler() {
    const auto alive = [this](auto fn) { return guard_.whileAlive(std::move(fn)); };
    connections_ +=
        SlotSignals::event.add(alive([this](const std::shared_ptr<PlayerEvent>& e) { onEvent(e); }));
    connections_ += SlotSignals::noEvent.add(alive([this] { onNoEvent(); }));
    connections_ += SlotSignals::showSplashEvent.add(alive([this] { onShowSplashEvent(); }));
    // There may be no stage yet; init() tries again.
    listenToStage();
}

EventHandler::~EventHandler() {
    // Revoked first, so that guarded callbacks still held elsewhere, such as those of running
    // downloads or a scheduled sale end, do nothing once the members go.
    guard_.revoke();
    connections_.disconnectAll();
    stageConnections_.disconnectAll();
    saleConnections_.disconnectAll();
    if (saleTicker_) saleTicker_->dispose();
}

EventHandler& EventHandler::getInstance() {
    if (!instance_) {
        // Created on first use and shared with IEventHandler, so both ways of access reach the
        // same object.
        instance_ = std::make_shared<EventHandler>();
        IEventHandler::install(instance_);
    }
    return *instance_;
}

void EventHandler::resetForTests() {
    if (instance_) IEventHandler::install(nullptr);
    instance_.reset();
}

// Takes the loaders and the file names under which an event lists its three kinds of art. An event
// may have come earlier; its features are on already and only its art is made up for here.
void EventHandler::init(std::shared_ptr<AssetBundleLoaders> loaders, std::string themeAssetName,
                        std::string uiAssetName, std::string dialogAssetName) {
    loaders_ = std::move(loaders);
    themeAssetName_ = std::move(themeAssetName);
    uiAssetName_ = std::move(uiAssetName);
    dialogAssetName_ = std::move(dialogAssetName);
    initialized_ = true;
    listenToStage();
    if (artPending_ && event_) {
        // The event came before the loaders: its art is fetched now, and start-up, if it waits
        // for it, hears of it when the art is in.
        artPending_ = false;
        // The pending pass may have been started for start-up; that is carried over, because
        // overridePass replaces pass_. No previous event is passed, since nothing was installed
        // before the loaders came.
        const bool startup = pass_.startup || startupWaits();
        if (overridePass(nullptr, event_, startup) && startup) giveStartSignals(event_);
    }
}

// Follows the current stage. Calling it again with the same stage, or with none, changes nothing;
// a different stage replaces the old subscription, so one context loss does not start two passes.
void EventHandler::listenToStage() {
    pf::display::Stage* stage = pf::display::Stage::current();
    if (!stage || stage == stage_) return;
    stage_ = stage;
    stageConnections_.disconnectAll();
    stageConnections_ += stage->onContextCreated.add(guard_.whileAlive([this] { onContextCreated(); }));
}

bool EventHandler::isFeatureActive(const std::string& feature) const {
    return std::find(activeFeatures_.begin(), activeFeatures_.end(), feature) != activeFeatures_.end();
}

// Start-up waits until handleStartEventComplete has been dispatched; the signal itself keeps that
// state, so there is no flag here to fall out of step.
bool EventHandler::startupWaits() {
    return !UpstartSignals::handleStartEventComplete.isDispatched();
}

// Replaces the current event in a fixed order: old features off, old art out and new downloads
// started, new features on. An event with the id of the current one is not applied again.
void EventHandler::onEvent(const std::shared_ptr<PlayerEvent>& incoming) {
    if (!incoming) return;
    const bool startup = startupWaits();
    if (event_ && event_->id == incoming->id) {
        // Nothing changes; but after a reload start-up waits again, and hears of the event as it
        // stands (once its art is in, when that is still on its way).
        if (startup) {
            // Art is still on its way when init() has not run or when, say, 1 of 2 downloads has
            // settled. Marking the pass is enough then, as its last download gives the start
            // signals.
            if (artPending_ || pass_.settled < pass_.downloads) {
                pass_.startup = true;
            } else {
                giveStartSignals(event_);
            }
        }
        return;
    }
    // Run whether or not the old event had these features, so listeners get the neutral values
    // before the new event sets its own.
    saleOff();
    levelBoostOff();
    splashOff();
    const std::shared_ptr<PlayerEvent> previous = event_;
    // Current before the pass: an answer repeating this id from inside a start-up listener
    // changes nothing.
    event_ = incoming;
    const bool nothingToLoad = overridePass(previous, incoming, startup);
    switchOn(incoming);
    // Only the case without art is signalled here, after the features are on. With art, settle()
    // does it; before init(), init() sees to it.
    if (nothingToLoad && startup) giveStartSignals(incoming);
}

void EventHandler::onNoEvent() {
    if (event_) {
        console().debug("no event");
        // Needs event_ for its list of files, so it comes before the reset.
        if (initialized_) removeOverrides(*event_);
        // Downloads still on their way belong to a pass that is over.
        pass_ = Pass{.number = ++nextPass_, .event = nullptr};
        artPending_ = false;
        event_.reset();
        if (isFeatureActive(SALE_FEATURE)) saleOff();
        if (isFeatureActive(SPLASH_FEATURE)) splashOff();
        if (isFeatureActive(LEVEL_BOOST_FEATURE)) levelBoostOff();
    }
    // Start-up waits for an answer even when that answer is that there is no event; null tells it
    // so.
    if (startupWaits()) giveStartSignals(nullptr);
}

void EventHandler::onShowSplashEvent() {
    if (event_) SlotSignals::createEvent.dispatch(SPLASH_FEATURE, event_);
}

void EventHandler::onContextCreated() {
    // The override factories went with the context: the art is fetched and installed again.
    if (!event_ || !initialized_) return;
    // A start-up still waiting for the art keeps waiting for the new downloads.
    const bool startup = pass_.startup && startupWaits();
    // The same event is both old and new: its overrides are cleared and announced as gone, then
    // its files are downloaded under a new pass number.
    if (overridePass(event_, event_, startup) && startup) giveStartSignals(event_);
}

bool EventHandler::removeFeature(const std::string& feature) {
    const auto found = std::find(activeFeatures_.begin(), activeFeatures_.end(), feature);
    if (found == activeFeatures_.end()) return false;
    activeFeatures_.erase(found);
    console().debug("disable " + feature);
    return true;
}

// Keeps each name in the list once, so that removeFeature, which erases a single entry, really
// switches the feature off.
void EventHandler::addFeature(const std::string& feature) {
    if (isFeatureActive(feature)) return;
    activeFeatures_.push_back(feature);
    console().debug("enable " + feature);
}

// Ends the sale, also when none is running. The multiplier is back at 1 before updateDiscount goes
// out, so listeners that read it see the normal price.
void EventHandler::saleOff() {
    removeFeature(SALE_FEATURE);
    saleConnections_.disconnectAll();
    if (saleTicker_) {
        saleTicker_->dispose();
        saleTicker_.reset();
    }
    saleMultiplier_ = 1;
    SlotSignals::updateDiscount.dispatch();
}

void EventHandler::levelBoostOff() {
    removeFeature(LEVEL_BOOST_FEATURE);
    levelBoostMultiplier_ = 1;
    SlotSignals::updateLevelBoost.dispatch();
}

void EventHandler::splashOff() {
    removeFeature(SPLASH_FEATURE);
    SlotSignals::splashEventEnded.dispatch();
}

// Switches on the features the event lists. The values are set before the matching update signal,
// because listeners may read them while it is dispatched.
void EventHandler::switchOn(const std::shared_ptr<PlayerEvent>& event) {
    if (event->hasFeature(SPLASH_FEATURE)) {
        addFeature(SPLASH_FEATURE);
        SlotSignals::splashEventStarted.dispatch();
        // A start event's splash is left to start-up; later ones show once a welcome dialog has
        // closed in this run.
        if (UpstartSignals::welcomeScreenShown.isDispatched()) {
            SlotSignals::createEvent.dispatch(SPLASH_FEATURE, event);
        }
    }
    if (event->hasFeature(SALE_FEATURE)) {
        addFeature(SALE_FEATURE);
        saleMultiplier_ = usableMultiplier(event->saleMultiplier, "sale_multiplier");
        saleTitle_ = event->saleTitle.value_or("");
        saleTitleColor_ = event->saleTitleColor;
        // Without an end time the sale gets no countdown and lasts until the event is replaced or
        // withdrawn.
        if (event->endTime) {
            saleTicker_ = std::make_shared<Ticker>(*event->endTime);
            // A sale whose end has passed ends with its countdown; the ticker is let go after the
            // tick that says so, not inside it.
            saleConnections_ += saleTicker_->addEventListener(
                TickEvent::EVENT, guard_.whileAlive([this](pf::core::Event& ticked) {
                    const auto* tick = dynamic_cast<const TickEvent*>(&ticked);
                    if (!tick || tick->timeLeft > 0) return;
                    // Remembers which ticker ran out without keeping it alive, for the check in
                    // the scheduled call.
                    const std::weak_ptr<Ticker> ended = saleTicker_;
                    pf::core::Clock::runtime().schedule(0, guard_.whileAlive([this, ended] {
                        // By now another event may have started its own sale with a new ticker;
                        // that one must go on. A second call for the same ticker finds saleTicker_
                        // empty and stops too.
                        if (!saleTicker_ || saleTicker_ != ended.lock()) return;
                        console().debug("the sale has ended");
                        saleOff();
                    }));
                }));
        }
        console().debug("dispatch sale");
        SlotSignals::updateDiscount.dispatch();
    }
    if (event->hasFeature(LEVEL_BOOST_FEATURE)) {
        addFeature(LEVEL_BOOST_FEATURE);
        levelBoostMultiplier_ = usableMultiplier(event->levelBoostMultiplier, "level_boost_multiplier");
        SlotSignals::updateLevelBoost.dispatch();
    }
}

// Pairs each file name given to init() with the fixed name of the bundle it overrides.
// removeOverrides picks the entries by position, so the order UI, dialogs, theme must stay.
std::vector<EventHandler::Bundle> EventHandler::bundles() const {
    return {{uiAssetName_, UIAssets::ASSET_NAME},
            {dialogAssetName_, DialogAssets::ASSET_NAME},
            {themeAssetName_, ThemeAssets::THEME_ASSET_NAME}};
}

// Null until init() has supplied the loaders. A name that is neither the UI's nor the dialogs'
// counts as the theme's, as in dispatchBundleSignal.
std::shared_ptr<AssetBundleLoader> EventHandler::loaderOf(const Bundle& bundle) const {
    if (!loaders_) return nullptr;
    if (bundle.name == UIAssets::ASSET_NAME) return loaders_->getUi();
    if (bundle.name == DialogAssets::ASSET_NAME) return loaders_->getDialogs();
    return loaders_->getTheme();
}

namespace {

void dispatchBundleSignal(const std::string& name) {
    if (name == UIAssets::ASSET_NAME) {
        SlotSignals::cleanUITextures.dispatch();
    } else if (name == DialogAssets::ASSET_NAME) {
        SlotSignals::cleanDialogTextures.dispatch();
    } else {
        SlotSignals::themeAssetsOverride.dispatch();
    }
}

}  // namespace

// Takes out the overrides for the files the event lists, whether or not their downloads succeeded,
// and tells the users of each bundle.
void EventHandler::removeOverrides(const PlayerEvent& event) {
    const std::vector<Bundle> all = bundles();
    const Bundle& ui = all[0];
    const Bundle& dialogs = all[1];
    const Bundle& theme = all[2];
    bool uiOrDialogs = false;
    for (const Bundle* bundle : {&theme, &ui, &dialogs}) {
        if (!event.hasResource(bundle->file)) continue;
        if (const std::shared_ptr<AssetBundleLoader> loader = loaderOf(*bundle))
            loader->clearOverride(bundle->name);
        dispatchBundleSignal(bundle->name);
        if (bundle != &theme) uiOrDialogs = true;
    }
    // Sent once, after both bundles are clear. An event that lists only theme art gets
    // themeAssetsOverride and not this signal.
    if (uiOrDialogs) SlotSignals::uiAssetsOverride.dispatch();
}

// Starts a new pass: clears the art of current, if given, and downloads what next lists. Returns
// true only when there is nothing to load, and the caller then gives the start signals itself;
// false means they come later or have been given already.
bool EventHandler::overridePass(const std::shared_ptr<PlayerEvent>& current,
                                const std::shared_ptr<PlayerEvent>& next, bool startup) {
    // The new number makes answers to earlier downloads stale at once.
    pass_ = Pass{.number = ++nextPass_, .event = next, .startup = startup};
    if (!initialized_) {
        // No loaders yet: init() fetches the art, and gives the start signals after it.
        artPending_ = true;
        return false;
    }
    if (current) removeOverrides(*current);
    std::vector<Bundle> listed;
    for (const Bundle& bundle : bundles()) {
        if (next->hasResource(bundle.file)) listed.push_back(bundle);
    }
    if (listed.empty()) return true;
    // Set before the first download starts, because one can fail inside the call. With 2 files and
    // no content loader, the first failure gives 1 of 2 settled and waits; the second completes
    // the pass before this method returns.
    pass_.downloads = static_cast<int>(listed.size());
    const uint64_t number = pass_.number;
    for (const Bundle& bundle : listed) download(bundle, *next, number);
    return false;
}

void EventHandler::download(const Bundle& bundle, const PlayerEvent& event, uint64_t pass) {
    const std::shared_ptr<ILoadUtil>& loads = InstanceManager::loadUtil();
    if (!loads) {
        onDownloadFailed(bundle, pass, bundle.file, {.type = "ioError", .text = "no content loader"});
        return;
    }
    // The clock value makes the address differ between fetches, so a cached copy of an older file
    // under the same name is not picked up.
    const std::string path = "event_resources/" + event.graphics + "/" + bundle.file +
                             "?invalidation=" + std::to_string(pf::core::Clock::runtime().wallMs());
    // The folder name was confined when the record was read; LoadUtil confines the whole path.
    loads->loadBinaryFileFromUrl(
        guard_.whileAlive([this, bundle, pass](UrlLoader& loader) {
            if (const std::shared_ptr<ILoadUtil>& util = InstanceManager::loadUtil()) {
                util->removeEventListeners(loader);
            }
            onDownloaded(bundle, pass, loader.data());
        }),
        guard_.whileAlive([this, bundle, pass](UrlLoader& loader, const LoaderError& error) {
            if (const std::shared_ptr<ILoadUtil>& util = InstanceManager::loadUtil()) {
                util->removeEventListeners(loader);
            }
            onDownloadFailed(bundle, pass, loader.requestedUrl(), error);
        }),
        path);
}

void EventHandler::onDownloaded(const Bundle& bundle, uint64_t pass, const std::string& bytes) {
    // Checked before the bytes reach the loader, so art of a replaced event cannot override the
    // bundle of the current one.
    if (pass != pass_.number) {
        console().debug("EventHandler: " + bundle.file + " of an earlier pass arrived; dropped");
        return;
    }
    const std::shared_ptr<AssetBundleLoader> loader = loaderOf(bundle);
    if (!loader) {
        onDownloadFailed(bundle, pass, bundle.file,
                         {.type = "ioError", .text = "no loader for " + bundle.name});
        return;
    }
    // Arrived is not yet installed: the download settles only when the loader reports the bundle
    // as ready or as undecodable. The pass may change in between, so both callbacks check the
    // number again.
    loader->addOverrideBundle(
        std::make_shared<AssetBundle>(bundle.name, bytes, 1), guard_.whileAlive([this, bundle, pass] {
            if (pass != pass_.number) return;
            settle(pass, &bundle);
        }),
        guard_.whileAlive([this, bundle, pass](const std::string& why) {
            onDownloadFailed(bundle, pass, bundle.file, {.type = "ioError", .text = "undecodable: " + why});
        }));
}

void EventHandler::onDownloadFailed(const Bundle& bundle, uint64_t pass, const std::string& url,
                                    const LoaderError& error) {
    if (pass != pass_.number) return;
    console().error("EventHandler: the override " + bundle.file + " failed (" + error.type +
                    "): " + error.text);
    if (const std::shared_ptr<IErrorHandler>& errors = InstanceManager::errorHandler()) {
        // Reported as neither fatal nor a timeout and without a retry: the app goes on with the
        // art it has.
        errors->handleError(false, false, DOWNLOAD_ERROR_ID, error.type, error.errorId, error.status, url,
                            error.text, nullptr);
    }
    // A failure counts as settled, otherwise one missing file would hold up start-up for good.
    settle(pass, nullptr);
}

// Counts one finished download; installed is null for a failure. With 3 files of which 1 fails,
// the third call finds 3 settled and 2 installed, announces the new art once and then lets
// start-up go on.
void EventHandler::settle(uint64_t pass, const Bundle* installed) {
    if (pass != pass_.number) return;
    if (installed) {
        dispatchBundleSignal(installed->name);
        ++pass_.installed;
    }
    ++pass_.settled;
    if (pass != pass_.number || pass_.settled < pass_.downloads) return;
    // Unlike removeOverrides, this also goes out when the theme was the only bundle installed. If
    // every download failed, nothing has changed and it is left out.
    if (pass_.installed > 0) SlotSignals::uiAssetsOverride.dispatch();
    // A listener of the signal may have brought in another event; its own pass then answers for
    // start-up.
    if (pass != pass_.number) return;
    if (pass_.startup) giveStartSignals(pass_.event);
}

// Hands start-up its event, or null for none. The event goes first, because the second signal ends
// the wait; after that, further calls return at once.
void EventHandler::giveStartSignals(const std::shared_ptr<PlayerEvent>& event) {
    if (!startupWaits()) return;
    SlotSignals::setStartEvent.dispatch(event);
    UpstartSignals::handleStartEventComplete.dispatch();
}

std::shared_ptr<pf::ui::ImageLoader> EventHandler::loadEventImage(const std::string& image,
                                                                  std::shared_ptr<PlayerEvent> event) {
    // A given event takes precedence over the current one; with neither there is no loader to
    // return, so callers must expect null.
    const std::shared_ptr<PlayerEvent> of = event ? std::move(event) : event_;
    if (!of) return nullptr;
    return IEventImageLoader::instance().loadEventImage(image, *of);
}

}  // namespace velloran

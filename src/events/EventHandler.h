#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "events/IEventHandler.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"

namespace pf::display {
class Stage;
}
namespace pf::ui {
class ImageLoader;
}

namespace velloran {

class AssetBundleLoaders;
class Ticker;
class UrlLoader;
struct LoaderError;

// Applies the server's promotion events: it switches the event's features on and off ("splash",
// "sale", "level_boost"), holds the sale's multiplier, title, colour and countdown and the level
// boost's multiplier, downloads the event's replacement art for the ui, dialogs and theme bundles
// and installs it into the app-wide bundle loaders (again after a lost graphics context), and tells
// start-up when the start event is ready (setStartEvent, then handleStartEventComplete).
//
// Model. An answer naming an event whose id is the current one changes nothing (but gives the
// start signals again when a reload made start-up wait for them). A new id switches every feature
// off (sale, level boost, splash, in that order), runs an override pass, makes the record current
// and switches on what it lists (splash, sale, level boost). An answer without an event drops the
// current one with its art. The start signals come once the pass is over, after the features are
// on, so that the start-up dialogs see the sale.
//
// An override pass first removes the art of the event being replaced, then downloads the bundles
// the new event lists (ui, dialogs, theme). Each install dispatches its bundle's signal; once every
// download of the pass has settled, installed or failed, the pass dispatches uiAssetsOverride
// (when something installed) and its start signals. A failed download (transport, non-2xx, bytes
// that do not parse) is left out and reported as 7001, never stalling start-up. Every pass has a
// number: a download of an older pass installs and dispatches nothing.
//
// Bounds: a sale or level boost without a positive multiplier runs at 1; a sale ends when its
// countdown reaches 0 (its end time has passed).
//
// One instance for the run (getInstance), installed as the IEventHandler; an event that arrives
// before init() is kept, and its art is fetched at init(). Test-only reset: resetForTests().
class EventHandler : public IEventHandler {
public:
    static constexpr const char* SPLASH_FEATURE = "splash";
    static constexpr const char* SALE_FEATURE = "sale";
    static constexpr const char* LEVEL_BOOST_FEATURE = "level_boost";
    static constexpr int DOWNLOAD_ERROR_ID = 7001;

    EventHandler();
    ~EventHandler() override;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    static EventHandler& getInstance();
    static void resetForTests();

    // Keeps the loaders and the bundle file names; a current event whose art was not fetched yet
    // gets its override pass now.
    void init(std::shared_ptr<AssetBundleLoaders> loaders, std::string themeAssetName = "theme.pack",
              std::string uiAssetName = "ui.pack", std::string dialogAssetName = "dialogs.pack");

    bool isFeatureActive(const std::string& feature) const override;
    std::shared_ptr<PlayerEvent> event() const override { return event_; }
    double getSaleMultiplier() const override { return saleMultiplier_; }
    std::shared_ptr<Ticker> saleTicker() const override { return saleTicker_; }
    double getLevelBoostMultiplier() const override { return levelBoostMultiplier_; }
    const std::string& getSaleTitle() const { return saleTitle_; }
    uint32_t getSaleTitleColor() const { return saleTitleColor_; }
    // The features on, in the order they were switched on.
    const std::vector<std::string>& activeFeatures() const { return activeFeatures_; }

    // A picture of the event's art folder (null: the current event); null when there is none.
    std::shared_ptr<pf::ui::ImageLoader> loadEventImage(const std::string& image,
                                                        std::shared_ptr<PlayerEvent> event = nullptr);

    // The pass under way: its number, its downloads and how many have settled.
    uint64_t passNumber() const { return pass_.number; }
    int passDownloads() const { return pass_.downloads; }
    int passSettled() const { return pass_.settled; }

private:
    struct Bundle {
        std::string file;
        std::string name;  // the loader's bundle name
    };
    struct Pass {
        uint64_t number = 0;
        std::shared_ptr<PlayerEvent> event;
        int downloads = 0;
        int installed = 0;
        int settled = 0;
        bool startup = false;  // gives the start signals when it ends
    };

    void onEvent(const std::shared_ptr<PlayerEvent>& incoming);
    void onNoEvent();
    void onShowSplashEvent();
    void onContextCreated();
    void listenToStage();

    void saleOff();
    void levelBoostOff();
    void splashOff();
    bool removeFeature(const std::string& feature);
    void addFeature(const std::string& feature);
    void switchOn(const std::shared_ptr<PlayerEvent>& event);

    // Removes the art of `current`, starts the downloads of `next`; true when there is nothing to
    // download (the caller gives the start signals itself then).
    bool overridePass(const std::shared_ptr<PlayerEvent>& current, const std::shared_ptr<PlayerEvent>& next,
                      bool startup);
    void removeOverrides(const PlayerEvent& event);
    void download(const Bundle& bundle, const PlayerEvent& event, uint64_t pass);
    void onDownloaded(const Bundle& bundle, uint64_t pass, const std::string& bytes);
    void onDownloadFailed(const Bundle& bundle, uint64_t pass, const std::string& url,
                          const LoaderError& error);
    void settle(uint64_t pass, const Bundle* installed);
    void giveStartSignals(const std::shared_ptr<PlayerEvent>& event);
    static bool startupWaits();

    std::vector<Bundle> bundles() const;  // ui, dialogs, theme
    std::shared_ptr<class AssetBundleLoader> loaderOf(const Bundle& bundle) const;

    inline static std::shared_ptr<EventHandler> instance_;

    std::shared_ptr<PlayerEvent> event_;
    std::vector<std::string> activeFeatures_;
    double saleMultiplier_ = 1;
    std::string saleTitle_;
    uint32_t saleTitleColor_ = 0;
    double levelBoostMultiplier_ = 1;
    std::shared_ptr<Ticker> saleTicker_;
    pf::core::ConnectionSet saleConnections_;

    std::shared_ptr<AssetBundleLoaders> loaders_;
    std::string themeAssetName_;
    std::string uiAssetName_;
    std::string dialogAssetName_;
    bool initialized_ = false;
    // The current event's art has not been fetched (it came before init).
    bool artPending_ = false;

    Pass pass_;
    uint64_t nextPass_ = 0;
    pf::display::Stage* stage_ = nullptr;
    pf::core::ConnectionSet stageConnections_;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran

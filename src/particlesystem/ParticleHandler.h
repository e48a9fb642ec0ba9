#pragma once

#include <memory>

#include "platform/core/Signal.h"

namespace pf::display {
class DisplayObjectContainer;
}

namespace velloran {

class AssetBundleLoader;
class EmbeddedAsset;
class ParticleAnimation;

// The app-wide holder of the coin and star particle bundles and of the two ready-made effects of
// the game screen: the coin-up shower and the coin explosion, each a coin effect with a star effect
// started at the same point for the same time.
//
// The main controller calls create() once when it builds the UI: the bundles load at the UI scale,
// and once both are parsed the handler reports "PARTICLES" with SlotSignals::componentLoaded (and
// on its own onLoaded, for whoever waits for it alone). init() builds the four effects the first
// time it runs after that; later calls do nothing. An effect whose frames or configuration cannot
// be had is logged and left out, so that its start does nothing.
class ParticleHandler {
public:
    // Fails with "Singleton can only be accessed through ParticleHandler.getInstance()" when the
    // instance exists already.
    ParticleHandler();
    ~ParticleHandler();
    ParticleHandler(const ParticleHandler&) = delete;
    ParticleHandler& operator=(const ParticleHandler&) = delete;

    static ParticleHandler& getInstance();
    // Test-only: drops the instance (and its loader and effects).
    static void resetInstance();

    // Starts loading the two bundles; call once.
    void create();
    // Builds the four effects, once; before the bundles are parsed it does nothing.
    void init();
    bool initComplete() const { return initComplete_; }
    bool loaded() const { return loaded_; }
    double scale() const { return scale_; }

    // The coin-up shower, then the star-up shower, at (emitterX, emitterY) of the container for
    // `duration` seconds.
    void startCoinUpShower(const std::shared_ptr<pf::display::DisplayObjectContainer>& container,
                           double emitterX, double emitterY, double duration);
    // The coin explosion, then the star explosion, likewise.
    void startCoinExplosion(const std::shared_ptr<pf::display::DisplayObjectContainer>& container,
                            double emitterX, double emitterY, double duration);

    // A new effect from the "theme" atlas of a loaded bundle (frames baseName + 1 to `frames`) and an
    // embedded configuration; null, with the reason logged, when either cannot be had.
    std::shared_ptr<ParticleAnimation> makeEffect(const char* bundle, const char* baseName, int frames,
                                                  const EmbeddedAsset& config) const;

    // Dispatched once, when both bundles are parsed, just before "PARTICLES" is reported.
    pf::core::Signal<> onLoaded;

    const std::shared_ptr<ParticleAnimation>& coinUpShower() const { return coinUpShower_; }
    const std::shared_ptr<ParticleAnimation>& starUpShower() const { return starUpShower_; }
    const std::shared_ptr<ParticleAnimation>& coinExplosion() const { return coinExplosion_; }
    const std::shared_ptr<ParticleAnimation>& starExplosion() const { return starExplosion_; }
    const std::shared_ptr<AssetBundleLoader>& loader() const { return loader_; }

private:
    void bundlesLoaded();

    pf::core::Signal<> bundlesParsed_;
    std::shared_ptr<AssetBundleLoader> loader_;
    double scale_ = 1;
    bool loaded_ = false;
    bool initComplete_ = false;
    std::shared_ptr<ParticleAnimation> coinUpShower_;
    std::shared_ptr<ParticleAnimation> starUpShower_;
    std::shared_ptr<ParticleAnimation> coinExplosion_;
    std::shared_ptr<ParticleAnimation> starExplosion_;

    inline static ParticleHandler* instance_ = nullptr;
    inline static std::unique_ptr<ParticleHandler> owned_;
};

}  // namespace velloran

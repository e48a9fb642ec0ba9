/*
 * Holds one app-wide instance that loads two texture bundles and turns them into four particle
 * effects, started in coin and star pairs. The order is create(), then the loader's parse signal,
 * which runs bundlesLoaded(), then init(), which only builds once loaded_ is set. Each effect
 * comes from makeEffect(), which needs an atlas from the loader, an embedded configuration and the
 * frames. A failure there leaves a null effect, which the start methods skip, so a broken asset
 * costs one effect and not the screen.
 */
#include "particlesystem/ParticleHandler.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "common/Components.h"
#include "common/DebugConsole.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "particlesystem/ParticleAnimation.h"
#include "particlesystem/ParticleAssets.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/skel/Factory.h"
#include "platform/skel/TextureAtlas.h"

namespace velloran {

// The constructor registers itself in instance_, so a handler built directly is also the one
// getInstance() returns. In that case owned_ stays empty and resetInstance() does not remove it.
ParticleHandler::ParticleHandler() {
    if (instance_ != nullptr) {
        throw std::logic_error("Singleton can only be accessed through ParticleHandler.getInstance()");
    }
    instance_ = this;
}

ParticleHandler::~ParticleHandler() {
    // The effects were built from atlases that came from the loader, so the handler's references
    // to them go before the loader is destroyed.
    coinUpShower_.reset();
    starUpShower_.reset();
    coinExplosion_.reset();
    starExplosion_.reset();
    if (loader_) {
        loader_->destroy();
    }
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

ParticleHandler& ParticleHandler::getInstance() {
    if (instance_ == nullptr) {
        // The constructor sets instance_ during this call, which is why the return below can
        // dereference it. After resetInstance() the next call builds a fresh handler with nothing
        // loaded.
        owned_ = std::make_unique<ParticleHandler>();
    }
    return *instance_;
}

void ParticleHandler::resetInstance() {
    owned_.reset();
}

void ParticleHandler::create() {
    // loader_ doubles as the "already started" flag, so a repeated call neither loads twice nor
    // changes scale_.
    if (loader_) {
        return;
    }
    scale_ = SizeConfig::UI_SCALE_FACTOR;
    std::vector<std::shared_ptr<AssetBundle>> bundles{
        std::make_shared<AssetBundle>(ParticleAssets::COIN_ASSET_NAME, ParticleAssets::CoinAsset),
        std::make_shared<AssetBundle>(ParticleAssets::STAR_ASSET_NAME, ParticleAssets::StarAsset)};
    // The listener is added and loader_ assigned before loadAssets(), so even a load that finishes
    // at once is noticed, and an init() called from that notice finds the loader.
    bundlesParsed_.addOnce([this] { bundlesLoaded(); });
    loader_ = std::make_shared<AssetBundleLoader>(std::move(bundles), scale_, bundlesParsed_);
    loader_->loadAssets();
}

void ParticleHandler::bundlesLoaded() {
    // Set before either signal goes out, because a listener may call init() straight away and
    // init() does nothing while this is false.
    loaded_ = true;
    onLoaded.dispatch();
    SlotSignals::componentLoaded.dispatch(Components::PARTICLES);
}

std::shared_ptr<ParticleAnimation> ParticleHandler::makeEffect(const char* bundle, const char* baseName,
                                                               int frames,
                                                               const EmbeddedAsset& config) const {
    auto fail = [&](const std::string& why) -> std::shared_ptr<ParticleAnimation> {
        DebugConsole::getInstance().error("ParticleHandler: no effect " + config.relativePath() + ": " + why);
        return nullptr;
    };
    // Without a loader or a factory the atlas is null too, so all three cases end in the same "has
    // no atlas" message.
    const std::shared_ptr<pf::skel::Factory> factory = loader_ ? loader_->getFactory(bundle) : nullptr;
    const std::shared_ptr<pf::skel::TextureAtlas> atlas =
        factory ? factory->getTextureAtlas(ParticleAssets::ATLAS_NAME) : nullptr;
    if (!atlas) {
        return fail(std::string("bundle ") + bundle + " has no atlas " + ParticleAssets::ATLAS_NAME);
    }
    const auto text = config.bytes();
    if (!text) {
        return fail(text.error());
    }
    auto parsed = pf::particles::ParticleConfig::parse(text.value());
    if (!parsed) {
        return fail(parsed.error());
    }
    // Frame numbers run from 1 to `frames` inclusive: with 10 coin frames, COIN_1 to COIN_10.
    auto effect = ParticleAnimation::create(*atlas, baseName, 1, frames, std::move(parsed.value()));
    if (!effect) {
        return fail(effect.error());
    }
    return effect.value();
}

void ParticleHandler::init() {
    if (initComplete_ || !loaded_) {
        return;
    }
    // Set before the effects are built and whatever their outcome, so an effect that failed stays
    // null and is not tried again. A call that came before loading finished leaves the flag false,
    // so a later call still works.
    initComplete_ = true;
    coinUpShower_ = makeEffect(ParticleAssets::COIN_ASSET_NAME, ParticleAssets::COIN_FRAME_BASE_NAME,
                               ParticleAssets::COIN_FRAMES, ParticleAssets::coin_up_shower);
    starUpShower_ = makeEffect(ParticleAssets::STAR_ASSET_NAME, ParticleAssets::STAR_FRAME_BASE_NAME,
                               ParticleAssets::STAR_FRAMES, ParticleAssets::star_up_shower);
    coinExplosion_ = makeEffect(ParticleAssets::COIN_ASSET_NAME, ParticleAssets::COIN_FRAME_BASE_NAME,
                                ParticleAssets::COIN_FRAMES, ParticleAssets::coin_explosion);
    starExplosion_ = makeEffect(ParticleAssets::STAR_ASSET_NAME, ParticleAssets::STAR_FRAME_BASE_NAME,
                                ParticleAssets::STAR_FRAMES, ParticleAssets::star_explosion);
}

namespace {
void startPair(const std::shared_ptr<ParticleAnimation>& first,
               const std::shared_ptr<ParticleAnimation>& second,
               const std::shared_ptr<pf::display::DisplayObjectContainer>& container, double x, double y,
               double duration) {
    // The loop goes over pointers to the shared pointers to avoid copying them. Each is tested by
    // itself, so a missing coin effect does not hold back the star effect.
    for (const auto* effect : {&first, &second}) {
        if (*effect) {
            (*effect)->start(container, x, y, duration);
        }
    }
}
}  // namespace

void ParticleHandler::startCoinUpShower(const std::shared_ptr<pf::display::DisplayObjectContainer>& container,
                                        double emitterX, double emitterY, double duration) {
    startPair(coinUpShower_, starUpShower_, container, emitterX, emitterY, duration);
}

void ParticleHandler::startCoinExplosion(
    const std::shared_ptr<pf::display::DisplayObjectContainer>& container, double emitterX, double emitterY,
    double duration) {
    startPair(coinExplosion_, starExplosion_, container, emitterX, emitterY, duration);
}

}  // namespace velloran

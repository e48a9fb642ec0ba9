/*
 * Builds a banner from the machine's configuration and plays its animations as the reels stop and
 * wins come in. The constructor starts loading the asset bundles; the load report leads through
 * onLoaded to build, which lays the background, places or tiles the clips, prepares the animators
 * and then announces the banner. Afterwards play, playWinAction and the machine signals start
 * animations by label on the clips, the animators and the features. Until build has run the lists
 * are empty and the animation maps null, so such calls reach no clip or animator. destroy ends all
 * of this for good.
 */
#include "games/common/topbanner/DynamicTopBanner.h"

#include <cmath>

#include "asset/Asset.h"
#include "asset/AssetBundleLoader.h"
#include "asset/GameSymbol.h"
#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/SizeConfig.h"
#include "common/animator/AnimationFactory.h"
#include "common/animator/AnimationMap.h"
#include "common/animator/Animator.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAssetBundles.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/topbanner/TopBannerClip.h"
#include "games/common/topbanner/TopBannerLabels.h"
#include "games/common/topbanner/TopBannerLayout.h"
#include "games/common/topbanner/features/ITopBannerFeature.h"
#include "platform/display/Quad.h"
#include "platform/json/Fields.h"
#include "platform/runtime/Runtime.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"

namespace velloran {

namespace {

constexpr const char* kGradient = "gradient";
constexpr const char* kBgTile = "bg_tile";
constexpr const char* kTopBannerGradient = "topbanner_gradient";
constexpr const char* kTopBannerTile = "topbanner_tile";
constexpr const char* kClipLayer = "mc";

// Null both when the slot is missing and when it shows nothing.
std::shared_ptr<pf::display::DisplayObject> slotDisplay(const pf::skel::Armature& armature,
                                                        const std::string& name) {
    const auto slot = armature.getSlot(name);
    return slot ? slot->display() : nullptr;
}

// The next light of a clip: the child armature of that slot, when the slot exists.
struct FoundLight {
    // Kept apart from a null light because the two cases differ for collectLights: a missing slot
    // ends its search, while a slot without a child armature is only skipped.
    bool slotExists = false;
    std::shared_ptr<pf::skel::Armature> light;
};

FoundLight findLight(const pf::skel::Armature& armature, const std::string& name) {
    const auto slot = armature.getSlot(name);
    return slot ? FoundLight{true, slot->childArmature()} : FoundLight{};
}

void maskLight(pf::skel::Armature& light, const std::shared_ptr<pf::display::DisplayObject>& mask) {
    if (mask && light.display()) {
        light.display()->setMask(mask);
    }
}

// The child armatures of the slots prefix + 1, 2, ... while such a slot exists. Without a mask yet,
// the display of the slot maskPrefix + i becomes it; the mask carries over to later calls.
LightSet collectLights(const pf::skel::Armature& armature, const std::string& prefix,
                       const std::string& maskPrefix, std::shared_ptr<pf::display::DisplayObject>& mask) {
    LightSet lights;
    // The numbering must have no gaps: with slots mc1, mc2 and mc4 the search stops at 3 and mc4
    // is never found.
    for (int i = 1;; ++i) {
        const std::string name = prefix + std::to_string(i);
        const FoundLight found = findLight(armature, name);
        if (!found.slotExists) {
            break;
        }
        // Lights met before a mask is found stay unmasked. If only mask_mc2 exists, mc1 gets no
        // mask, while mc2 and the lights after it share that one.
        if (!mask) {
            mask = slotDisplay(armature, maskPrefix + std::to_string(i));
        }
        if (found.light) {
            maskLight(*found.light, mask);
            lights.put(name, found.light);
        }
    }
    return lights;
}

}  // namespace

// assetScale_ is computed from config_ and fixedScale_, so both must be declared ahead of it in
// the class. The reel scale is used only when the configuration asks for it; without a
// configuration the fixed UI scale applies.
DynamicTopBanner::DynamicTopBanner(std::shared_ptr<const ISlotMachineConfig> config,
                                   std::shared_ptr<pf::display::DisplayObjectContainer> bgContainer,
                                   SlotMachineSignals& slotMachineSignals, double reelTextureScale)
    : config_(std::move(config)),
      bgContainer_(std::move(bgContainer)),
      slotMachineSignals_(&slotMachineSignals),
      fixedScale_(SizeConfig::UI_SCALE_FACTOR),
      assetScale_(config_ && config_->scaleTopbannerAccordingToReels() ? reelTextureScale : fixedScale_) {
    auto bundles = toAssetBundles(config_ ? config_->topBannerGraphicsAssets().get() : nullptr);
    // Has to be read before the bundles are moved into the loader on the next line.
    const bool none = bundles.empty();
    loader_ = std::make_shared<AssetBundleLoader>(std::move(bundles), assetScale_, loaded_);
    // The listeners are attached before loadAssets is called, so a load that reports during that
    // call is still heard.
    connections_ += loaded_.add(guard_.whileAlive([this] { onLoaded(); }));
    // The first reel's stop plays the symbol in cell 0 of the line and the second reel's stop the
    // one in cell 1, both under keys that start with "hit".
    connections_ += slotMachineSignals_->reelOneStopped.add(
        guard_.whileAlive([this](ReelLine line) { playSymbolOf(line, 0, "hit"); }));
    connections_ += slotMachineSignals_->reelTwoStopped.add(
        guard_.whileAlive([this](ReelLine line) { playSymbolOf(line, 1, "hit"); }));
    connections_ += slotMachineSignals_->animateTopbannerSymbol.add(
        guard_.whileAlive([this](const std::string& label) { animateSymbol(label); }));
    loader_->loadAssets();
    if (none) {
        // A loader with nothing to load never reports; a banner without bundles still builds (its
        // pieces are all left out), or its machine would never finish loading.
        emptyLoad_ = FrameClockUtil::delayCall(guard_.whileAlive([this] { onLoaded(); }), 0);
    }
}

DynamicTopBanner::~DynamicTopBanner() {
    // Revoked ahead of the teardown so that the callbacks wrapped by whileAlive no longer reach
    // this object.
    guard_.revoke();
    destroy();
}

void DynamicTopBanner::onLoaded() {
    // Several load reports lead to one build: a report is dropped when the banner is built or
    // destroyed, or while a build request is still waiting.
    if (destroyed_ || built_ || buildRequest_.connected()) {
        return;
    }
    buildRequest_ = pf::runtime::Runtime::instance().runWhenActive(guard_.whileAlive([this] {
        // Checked again because the banner may have been destroyed between the request and the
        // moment it runs.
        if (!destroyed_ && !built_) {
            build();
        }
    }));
}

// Reads config_ without a check, so it may be called only on the path from build, which has
// already returned when there is no configuration.
bool DynamicTopBanner::hasLabelAnimations() const {
    const auto list = config_->topBannerAnimations();
    return list && list->is_array() && !list->empty();
}

bool DynamicTopBanner::hasSymbolAnimations() const {
    const auto list = config_->topBannerSymbolAnimations();
    return list && list->is_array() && !list->empty();
}

void DynamicTopBanner::build() {
    // Set before anything else, so even a banner without a configuration counts as built and is
    // not tried again. That banner stays empty and does not dispatch topBannerLoaded.
    built_ = true;
    if (!config_) {
        return;
    }
    // Needs the banner to be held by a shared_ptr already, which rules out calling build from the
    // constructor.
    auto self = std::static_pointer_cast<DynamicTopBanner>(shared_from_this());
    addBackground();
    // Features that belong to the banner itself start here; those that name a clip as their parent
    // wait until placeClip has put that clip in place.
    initFeatures(ITopBannerFeature::BANNER_PARENT, self);
    if (const auto clips = config_->topBannerClips()) {
        for (const auto& clip : *clips) {
            if (!clip) {
                continue;
            }
            if (clip->tile) {
                tileClip(*clip);
            } else {
                placeClip(clip);
            }
        }
    }
    // Both maps must exist before reset below, which resets the symbol animators only when
    // symbolAnimationMap_ is set.
    if (const auto list = config_->topBannerAnimations(); list && list->is_array()) {
        animationMap_ = AnimationFactory::createFromArray(*list, 0);
    }
    if (const auto list = config_->topBannerSymbolAnimations(); list && list->is_array()) {
        symbolAnimationMap_ = AnimationFactory::createFromArray(*list, 1);
    }
    reset();
    if (config_->topBannerMaskEnabled()) {
        const topbanner::Metrics m = topbanner::Metrics::current();
        setClipRect(pf::display::Rectangle{0, 0, m.gameWidth, m.topBarHeight});
    }
    // Comes last so that listeners receive a banner with its clips, animators and clip rectangle
    // in place.
    slotMachineSignals_->topBannerLoaded.dispatch(self);
}

// Gives null when the id is unknown or the layer is missing, and callers then leave the piece out.
// Created pieces are recorded in assets_, which is how destroy finds them.
std::shared_ptr<Asset> DynamicTopBanner::addPiece(
    const std::string& assetId, const std::shared_ptr<pf::display::DisplayObjectContainer>& layer) {
    const auto assets = config_->assets();
    const auto data = assets ? assets->get(assetId) : nullptr;
    if (!data || !layer) {
        return nullptr;
    }
    auto piece = loader_->createAsset(data->getLocation(), data->getBundleName(), layer);
    assets_.push_back(piece);
    return piece;
}

void DynamicTopBanner::addTiles(const std::string& assetId,
                                const std::shared_ptr<pf::display::DisplayObjectContainer>& layer,
                                double tileWidth, double tileHeight, double width, double height) {
    const auto assets = config_->assets();
    // A tile size of 0 (or less) asks for no tiles at all: not even the first is laid.
    if (!assets || !assets->get(assetId) || !(tileWidth > 0) || !(tileHeight > 0)) {
        return;
    }
    // Neighbouring tiles overlap by one source unit.
    const topbanner::TileStep step{(tileWidth - 1) * assetScale_, (tileHeight - 1) * assetScale_};
    const auto count = topbanner::tile({.x0 = 0, .y0 = 0, .xEnd = width, .yEnd = height}, MAX_TILES,
                                       [&](double x, double y) {
                                           if (auto piece = addPiece(assetId, layer)) {
                                               piece->scale(assetScale_);
                                               piece->add(x, y);
                                           }
                                           // The step is the same for every position and does not
                                           // depend on whether a piece was created.
                                           return step;
                                       });
    if (count.cut) {
        DebugConsole::getInstance().error("DynamicTopBanner: \"" + assetId + "\" would take more than " +
                                          std::to_string(MAX_TILES) + " tiles; the rest are left out");
    }
}

// Fills two areas: bgContainer_ gets a gradient and tiles over the long side by the short side of
// the screen, while the banner gets its own colour, gradient and tiles over the height of the top
// bar only.
void DynamicTopBanner::addBackground() {
    const topbanner::Metrics m = topbanner::Metrics::current();
    const double shortSide = SizeConfig::getShortSide();
    const auto self = std::static_pointer_cast<DynamicTopBanner>(shared_from_this());
    if (auto gradient = addPiece(kGradient, bgContainer_)) {
        gradient->add(0, 0);
        if (const auto sprite = gradient->sprite()) {
            sprite->setWidth(m.longSide + 7 * SizeConfig::SCALE);
            sprite->setHeight(shortSide);
        }
    }
    addTiles(kBgTile, bgContainer_, config_->bgTileWidth(), config_->bgTileHeight(), m.longSide, shortSide);
    // A colour of 0 means no colour quad, so plain black written as 0 cannot be asked for here.
    if (const uint32_t color = config_->topBannerBackgroundColor(); color != 0) {
        topBannerBgColorClip_ = pf::display::Quad::create(m.longSide, m.topBarHeight, color);
        // Inserted at index 0, so it comes before the banner's other children.
        addChildAt(topBannerBgColorClip_, 0);
    }
    if (auto gradient = addPiece(kTopBannerGradient, self)) {
        gradient->add(0, 0);
        if (const auto sprite = gradient->sprite()) {
            sprite->setWidth(m.longSide);
            sprite->setHeight(m.topBarHeight + 1 * SizeConfig::SCALE);
        }
    }
    addTiles(kTopBannerTile, self, config_->topBannerTileWidth(), config_->topBannerTileHeight(), m.longSide,
             m.topBarHeight);
}

// Called once for the banner and once for each placed clip that has a sprite; only features whose
// parentName equals the given name are started, inside the given container.
void DynamicTopBanner::initFeatures(const std::string& parentName,
                                    const std::shared_ptr<pf::display::DisplayObjectContainer>& container) {
    const auto features = config_->topBannerFeatures();
    const auto assets = config_->assets();
    if (!features || !assets || !container) {
        return;
    }
    for (const auto& feature : *features) {
        if (feature && feature->parentName() == parentName) {
            feature->init(*loader_, *assets, container);
        }
    }
}

// Null when the clip's resource name is not among the assets. The symbol is scaled but not yet
// added or recorded, which is left to placeClip and tileClip.
std::shared_ptr<GameSymbol> DynamicTopBanner::makeClip(const TopBannerClip& clip) {
    const auto assets = config_->assets();
    const auto data = assets ? assets->get(clip.resourceName) : nullptr;
    if (!data) {
        return nullptr;
    }
    auto self = std::static_pointer_cast<DynamicTopBanner>(shared_from_this());
    auto symbol = loader_->createGameSymbol(data->getLocation(), data->getBundleName(), self);
    symbol->scale(assetScale_);
    return symbol;
}

void DynamicTopBanner::placeClip(const std::shared_ptr<TopBannerClip>& record) {
    const TopBannerClip& clip = *record;
    auto symbol = makeClip(clip);
    if (!symbol) {
        return;
    }
    const topbanner::Metrics m = topbanner::Metrics::current();
    const auto sprite = symbol->sprite();
    // Stay 0 when the symbol has no sprite, and the placement is then computed from a size of 0.
    double naturalWidth = 0;
    double naturalHeight = 0;
    if (sprite) {
        // Measured in the sprite's own coordinates, so the scale set by makeClip is not counted;
        // assetScale_ is passed to the placement separately.
        const auto bounds = sprite->getBounds(sprite.get());
        naturalWidth = bounds.width;
        naturalHeight = bounds.height;
    }
    const topbanner::Placement p = topbanner::placeClip(clip, m, naturalWidth, naturalHeight, assetScale_);
    symbol->add(p.x, p.y, TopBannerLabels::IDLE);
    if (sprite) {
        // The placement's scales replace the uniform one from makeClip, so width and height may be
        // scaled differently.
        sprite->setScaleX(p.scaleX);
        sprite->setScaleY(p.scaleY);
    }
    // This list is what playClips, reset and destroy walk through; a clip left out of it would
    // neither play nor be released.
    animations_.push_back(symbol);
    if (clip.animateInCode && symbol->getArmature()) {
        const pf::skel::Armature& armature = *symbol->getArmature();
        if (hasLabelAnimations()) {
            codeAnimations_.push_back(
                std::make_shared<Animator>(getTopBannerClips(armature), clip.resourceName));
        }
        if (hasSymbolAnimations()) {
            // There is room for one set of symbol animators. When several clips qualify, the last
            // one placed wins and the earlier set is destroyed first.
            if (symbolCodeAnimations_) {
                symbolCodeAnimations_->destroy();
            }
            symbolCodeAnimations_ = getTopBannerSymbolClips(armature, clip.resourceName);
            // Must change together with symbolCodeAnimations_, because playSymbolAnimation builds
            // its lookup key from this name.
            symbolResourceName_ = clip.resourceName;
        }
    }
    // Done after the clip has its position and scale, since the features are placed inside its
    // sprite.
    if (sprite) {
        initFeatures(clip.resourceName, sprite);
    }
    if (clip.downLightOnTopBannerSymbolAnimationWin && symbol->getArmature()) {
        for (const auto& slot : symbol->getArmature()->slots()) {
            const auto child = slot->childArmature();
            // A child armature counts as a down light only if it has the normal bone;
            // playWinAction later switches these lights.
            if (child && child->getBone(Light::NORMAL_BONE)) {
                downLightList_.push_back(child);
            }
        }
    }
    // Sent while the banner is still being built, so listeners hear of the clip before
    // topBannerLoaded.
    if (clip.usedInFeature) {
        slotMachineSignals_->topBannerClipUsedInFeature.dispatch(record, symbol);
    }
}

void DynamicTopBanner::tileClip(const TopBannerClip& clip) {
    const auto assets = config_->assets();
    // Checking the asset once here is what lets the loop below use the result of makeClip without
    // a null test.
    if (!assets || !assets->get(clip.resourceName)) {
        return;
    }
    const bool codeLights = clip.animateInCode && hasLabelAnimations();
    const auto count = topbanner::tile(
        topbanner::clipBand(clip, topbanner::Metrics::current()), MAX_TILES, [&](double x, double y) {
            auto symbol = makeClip(clip);
            symbol->add(x, y, TopBannerLabels::IDLE);
            animations_.push_back(symbol);
            // Each copy gets its own animator over its own lights. All copies share the resource
            // name, so one label starts them together.
            if (codeLights && symbol->getArmature()) {
                codeAnimations_.push_back(
                    std::make_shared<Animator>(getTopBannerClips(*symbol->getArmature()), clip.resourceName));
            }
            const auto sprite = symbol->sprite();
            // The step comes from the size of the copy just added, less one unit of overlap: a
            // copy 200 wide moves the next one on by 199.
            return sprite ? topbanner::TileStep{sprite->width() - 1, sprite->height() - 1}
                          : topbanner::TileStep{};
        });
    if (count.cut) {
        DebugConsole::getInstance().error("DynamicTopBanner: the tiled clip \"" + clip.resourceName +
                                          "\" would take more than " + std::to_string(MAX_TILES) +
                                          " copies; the rest are left out");
    }
}

// A slot named "mask" serves all the lights when it has a display; otherwise collectLights looks
// for a numbered mask.
LightSet DynamicTopBanner::getTopBannerClips(const pf::skel::Armature& armature) {
    auto mask = slotDisplay(armature, "mask");
    return collectLights(armature, "mc", "mask_mc", mask);
}

std::shared_ptr<StringAnimatorMap> DynamicTopBanner::getTopBannerSymbolClips(
    const pf::skel::Armature& armature, const std::string& resourceName) const {
    auto animators = std::make_shared<StringAnimatorMap>();
    // Lives outside the loop, so a mask found for one entry is also used for the lights of the
    // entries after it.
    auto mask = slotDisplay(armature, "mask");
    for (const pf::json::Value& entry : *config_->topBannerSymbolAnimations()) {
        // An entry needs a symbol index and a string key; others are skipped without stopping the
        // rest.
        if (!entry.is_array() || entry.size() < 2 || !entry[1].is_string()) {
            continue;
        }
        // The entry [3, "hit3"] collects the slots mcs3_1, mcs3_2 and so on, and its animator is
        // stored under "hit3".
        const std::string prefix = "mcs" + std::to_string(pf::json::asInt32(entry[0])) + "_";
        // The mask slot's name carries no symbol index.
        LightSet lights = collectLights(armature, prefix, "mask_mcs", mask);
        animators->put(entry[1].get<std::string>(),
                       std::make_shared<Animator>(std::move(lights), resourceName));
    }
    return animators;
}

void DynamicTopBanner::animateSymbol(const std::string& label) {
    if (!animationMap_) {
        return;
    }
    for (const auto& animator : codeAnimations_) {
        // Animations are listed per label and clip: label "win" on a clip with the resource name
        // "lamp" looks up "win_lamp". Animators without such an entry are left as they are.
        const std::string key = label + "_" + animator->resourceName();
        if (const AnimationList* list = animationMap_->get(key)) {
            animator->queueAnimations(*list, animationMap_->getAnimationRounds(key));
        }
    }
}

void DynamicTopBanner::playSymbolAnimation(const std::string& key) {
    if (!symbolCodeAnimations_ || !symbolAnimationMap_) {
        return;
    }
    // Two different keys are in use: for "hit3" on the clip "lamp" the animation list is found
    // under "hit3_lamp", but the animator under plain "hit3". Both must exist for anything to
    // play.
    const std::string mapKey = key + "_" + symbolResourceName_;
    const AnimationList* list = symbolAnimationMap_->get(mapKey);
    const auto animator = symbolCodeAnimations_->get(key);
    if (list && animator) {
        animator->queueAnimations(*list, symbolAnimationMap_->getAnimationRounds(mapKey));
    }
}

void DynamicTopBanner::playSymbolOf(ReelLine line, std::size_t cell, const char* prefix) {
    // A line that is too short, an empty cell or a cell without a symbol plays nothing. Otherwise
    // prefix and index form the key, so "hit" and index 7 give "hit7".
    if (cell < line.size() && line[cell] && line[cell]->symbol) {
        playSymbolAnimation(prefix + std::to_string(line[cell]->symbol->index));
    }
}

void DynamicTopBanner::playClips(const std::string& label, int32_t playTimes) {
    for (const auto& clip : animations_) {
        // The label is played on the clip's inner layer "mc", unlike in reset, which plays on the
        // clip itself.
        clip->playChild(label, kClipLayer, playTimes, 0);
    }
}

void DynamicTopBanner::play(const std::string& label, int32_t playTimes) {
    // After a jackpot the welcome animation is held back. reset does not clear winAction_, so this
    // lasts until playWinAction records another action.
    if (winAction_ == TopBannerLabels::JACKPOT && label == TopBannerLabels::WELCOME) {
        return;
    }
    playClips(label, playTimes);
    animateSymbol(label);
    if (const auto features = config_ ? config_->topBannerFeatures() : nullptr) {
        for (const auto& feature : *features) {
            feature->start(label);
        }
    }
}

void DynamicTopBanner::playWinAction(const WinAction& winAction, ReelLine line,
                                     const std::vector<int32_t>& winningPositions) {
    // Remembered for play, which checks it before a welcome.
    winAction_ = winAction.action();
    // Puts every down light into its normal look before the win animations start: highlight
    // transparent, default hidden, normal opaque. A bone without a display is passed over.
    for (const auto& light : downLightList_) {
        if (const auto h = Light::boneDisplay(*light, Light::HIGHLIGHT_BONE)) {
            h->setAlpha(0);
        }
        if (const auto standard = Light::boneDisplay(*light, Light::DEFAULT_BONE)) {
            standard->setVisible(false);
        }
        if (const auto n = Light::boneDisplay(*light, Light::NORMAL_BONE)) {
            n->setAlpha(1);
        }
    }
    playClips(winAction.action(), 1);
    animateSymbol(winAction.action());
    for (const int32_t position : winningPositions) {
        // Positions index into the line. Negative ones are dropped before the cast, which would
        // turn them into huge values; those past the end are dropped by playSymbolOf.
        if (position >= 0) {
            playSymbolOf(line, static_cast<std::size_t>(position), "win");
        }
    }
    if (const auto features = config_ ? config_->topBannerFeatures() : nullptr) {
        for (const auto& feature : *features) {
            feature->start(winAction.action());
        }
    }
}

// Returns clips, animators and features to rest. build calls it too, which moves freshly added
// clips from the idle label to the normal one.
void DynamicTopBanner::reset() {
    for (const auto& clip : animations_) {
        clip->play(TopBannerLabels::NORMAL);
    }
    for (const auto& animator : codeAnimations_) {
        animator->reset();
    }
    if (const auto features = config_ ? config_->topBannerFeatures() : nullptr) {
        for (const auto& feature : *features) {
            feature->stop();
        }
    }
    if (symbolCodeAnimations_ && symbolAnimationMap_) {
        for (const auto& animator : symbolCodeAnimations_->values()) {
            animator->reset();
        }
    }
}

void DynamicTopBanner::destroy() {
    if (destroyed_) {
        return;
    }
    // Set first, so a second call returns at once and a late load report builds nothing.
    destroyed_ = true;
    // Signals, the waiting build and the delayed empty load are cut off before any piece is
    // released, so none of them can start work on a half-destroyed banner.
    connections_.disconnectAll();
    buildRequest_.disconnect();
    emptyLoad_.cancel();
    removeChildren();
    // The features are reached through config_, so they have to be destroyed before it is dropped
    // at the end.
    if (const auto features = config_ ? config_->topBannerFeatures() : nullptr) {
        for (const auto& feature : *features) {
            feature->destroy();
        }
    }
    for (const auto& map : {animationMap_, symbolAnimationMap_}) {
        if (map) {
            map->destroy();
        }
    }
    for (const auto& animator : codeAnimations_) {
        animator->destroy();
    }
    if (symbolCodeAnimations_) {
        for (const auto& animator : symbolCodeAnimations_->values()) {
            animator->destroy();
        }
        symbolCodeAnimations_->destroy();
    }
    if (topBannerBgColorClip_) {
        topBannerBgColorClip_->dispose();
    }
    // Pieces and clips go before the loader that created them.
    for (const auto& piece : assets_) {
        piece->destroy();
    }
    for (const auto& clip : animations_) {
        clip->destroy();
    }
    if (loader_) {
        loader_->destroy();
    }
    assets_.clear();
    animations_.clear();
    codeAnimations_.clear();
    symbolCodeAnimations_.reset();
    animationMap_.reset();
    symbolAnimationMap_.reset();
    downLightList_.clear();
    topBannerBgColorClip_.reset();
    loader_.reset();
    bgContainer_.reset();
    // With the configuration gone, the lists empty and the maps null, a later play or reset finds
    // nothing to act on.
    config_.reset();
}

}  // namespace velloran

/*
 * Registers how the stretchable pictures of two bundles are cut, and repeats that registration
 * when a clean signal asks for fresh textures. create() builds a factory, registers its slices,
 * publishes it as the instance and then hooks clean() to the signal. clean() empties the texture
 * creator, runs createTexturesData() again and announces the result last, so listeners find the
 * slices in place. The UI and dialogs factories follow the same steps with their own tables and
 * signals.
 */
#include "asset/UIAssetsFactory.h"

#include "asset/AssetBundleLoader.h"
#include "asset/ScaledRectangle.h"
#include "asset/UIAssets.h"
#include "common/DebugConsole.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"

namespace velloran {

namespace {

// Rectangle of the stretching middle part; what lies outside it forms the borders and corners.
// BLACK_FRAME's 8, 8, 16, 16 spans 8 to 24 both ways.
struct Grid {
    const char* name;
    double x, y, width, height;
};

// The centre rectangles of the UI bundle's nine-slice pictures, in bundle units.
constexpr Grid kUiGrids[] = {
    {UIAssets::BLACK_FRAME, 8, 8, 16, 16},
    {UIAssets::BLACK_GOLD_FRAME, 16, 16, 8, 8},
    {UIAssets::BOTTOM_BAR, 37, 16, 27, 43},
    {UIAssets::FRAME, 15, 15, 10, 10},
    {UIAssets::GOLD_TRANSPARENT_FRAME, 16, 16, 8, 8},
    {UIAssets::INPUT_FIELD, 8, 8, 32, 32},
    {UIAssets::NUMBER_FIELD, 10, 14, 32, 28},
    {UIAssets::POPUP, 32, 32, 64, 64},
    {UIAssets::POPUP_2, 46, 46, 34, 36},
    {UIAssets::POPUP_FRAME, 8, 8, 48, 48},
    {UIAssets::RED_BAR, 8, 8, 16, 16},
    {UIAssets::SMALL_BORDERLESS_BUTTON, 6, 5, 32, 32},
    {UIAssets::TOURNAMENT_COMPETITOR_ROW, 180, 8, 4, 60},
    {UIAssets::TOURNAMENT_HEADER, 7, 18, 112, 48},
    {UIAssets::TOURNAMENT_HEADER_COLOR, 8, 8, 64, 32},
    {UIAssets::TOURNAMENT_HEADER_OVERLAY, 92, 24, 184, 48},
    {UIAssets::TOURNAMENT_PLAYER_ROW, 180, 8, 4, 60},
    {UIAssets::TOURNAMENT_PRICE_POOL_FRAME, 48, 14, 95, 29},
    {UIAssets::TOURNAMENT_PRICE_POOL_LABEL, 24, 8, 16, 44},
};

// Both numbers go to createScale3TexturesData() as they stand, without the texture scale that the
// nine-slice grids get.
struct Slices {
    const char* name;
    double first, second;
};

// The dialogs bundle's three-slice pictures (all horizontal), in bundle units.
constexpr Slices kDialogSlices[] = {
    {DialogAssets::COLLECT_FRAME, 41, 43},
    {DialogAssets::PURCHASE_ITEM_ROW, 17, 7},
    {DialogAssets::PURCHASE_ITEM_POPULAR_ROW, 120, 38},
    {DialogAssets::PURCHASE_SUCCESS_COIN_CONTAINER, 25, 6},
    {DialogAssets::REWARD_COIN_CONTAINER, 25, 6},
};

}  // namespace

UIAssetsFactory::UIAssetsFactory(std::shared_ptr<AssetBundleLoader> loader, std::string bundleName)
    : AssetFactory(std::move(loader), std::move(bundleName)) {}

std::shared_ptr<UIAssetsFactory> UIAssetsFactory::create(std::shared_ptr<AssetBundleLoader> loader,
                                                         std::string bundleName) {
    auto factory = std::make_shared<UIAssetsFactory>(std::move(loader), std::move(bundleName));
    factory->createTexturesData();
    // Set after the registration, so a listener of uiFactoryTexturesCreated that calls
    // getInstance() during create() gets the previous factory or null.
    instance_ = factory;
    UIAssetsFactory* self = factory.get();
    // Captures a raw pointer, since a shared_ptr in the listener would let the signal keep the
    // factory alive.
    factory->cleanListener_ = SlotSignals::cleanUITextures.add([self] { self->clean(); });
    return factory;
}

void UIAssetsFactory::createTexturesData() {
    DebugConsole::getInstance().debug("createTexturesData");
    const double s = bundleLoader->getTextureScale();
    for (const Grid& grid : kUiGrids) {
        textureCreator()->createScale9TexturesData(
            grid.name, ScaledRectangle(grid.x, grid.y, grid.width, grid.height, s));
    }
    textureCreator()->createScale3TexturesData(UIAssets::FRAME_SHADOW, 8, 40, true);
    UpstartSignals::uiFactoryTexturesCreated.dispatch();
}

void UIAssetsFactory::clean() {
    textureCreator()->clean();
    // Dispatches uiFactoryTexturesCreated on each clean too, ahead of uiFactoryRecreatedTextures.
    createTexturesData();
    SlotSignals::uiFactoryRecreatedTextures.dispatch();
}

DialogsAssetFactory::DialogsAssetFactory(std::shared_ptr<AssetBundleLoader> loader, std::string bundleName)
    : AssetFactory(std::move(loader), std::move(bundleName)) {}

std::shared_ptr<DialogsAssetFactory> DialogsAssetFactory::create(std::shared_ptr<AssetBundleLoader> loader,
                                                                 std::string bundleName) {
    auto factory = std::make_shared<DialogsAssetFactory>(std::move(loader), std::move(bundleName));
    factory->createTexturesData();
    instance_ = factory;
    DialogsAssetFactory* self = factory.get();
    factory->cleanListener_ = SlotSignals::cleanDialogTextures.add([self] { self->clean(); });
    return factory;
}

// Needs no scale and, unlike the UI version, dispatches nothing itself, so clean() gives the one
// signal.
void DialogsAssetFactory::createTexturesData() {
    for (const Slices& slices : kDialogSlices) {
        textureCreator()->createScale3TexturesData(slices.name, slices.first, slices.second, true);
    }
}

void DialogsAssetFactory::clean() {
    textureCreator()->clean();
    createTexturesData();
    SlotSignals::dialogFactoryRecreatedTextures.dispatch();
}

}  // namespace velloran

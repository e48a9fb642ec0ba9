#pragma once

#include <memory>
#include <string>

#include "asset/AssetFactory.h"
#include "platform/core/Connection.h"

namespace velloran {

// The asset factory of the UI bundle ("UI_ASSET_NAME"): registers how the bundle's stretchable
// pictures are sliced (19 nine-slice grids scaled by the loader's texture scale, and the
// three-slice "export/frame_shadow"), is reachable as getInstance(), and renders its textures
// anew on SlotSignals::cleanUITextures (after a promotion installed or removed an override of the
// UI bundle) and when the app reloads.
//
// The UI hub makes it once (create()); it lives for the whole run.
class UIAssetsFactory : public AssetFactory {
public:
    // Use create(); public for std::make_shared.
    UIAssetsFactory(std::shared_ptr<AssetBundleLoader> loader, std::string bundleName);

    // Constructs, registers the slicing, becomes the instance and listens to cleanUITextures.
    static std::shared_ptr<UIAssetsFactory> create(std::shared_ptr<AssetBundleLoader> loader,
                                                   std::string bundleName);
    // The most recently made factory; null before the first.
    static std::shared_ptr<UIAssetsFactory> getInstance() { return instance_; }
    // Tests only.
    static void resetInstance() { instance_.reset(); }

    // Empties the texture cache (every image fetches its texture again), registers the slicing
    // again (kept as it was) and dispatches SlotSignals::uiFactoryRecreatedTextures.
    void clean();

private:
    // Registers the slicing and dispatches UpstartSignals::uiFactoryTexturesCreated.
    void createTexturesData();

    pf::core::ScopedConnection cleanListener_;
    inline static std::shared_ptr<UIAssetsFactory> instance_;
};

// The asset factory of the dialogs bundle ("DIALOG_ASSET_NAME"), on the same pattern: five
// horizontal three-slice registrations, getInstance(), and clean() on
// SlotSignals::cleanDialogTextures, ending with SlotSignals::dialogFactoryRecreatedTextures.
class DialogsAssetFactory : public AssetFactory {
public:
    DialogsAssetFactory(std::shared_ptr<AssetBundleLoader> loader, std::string bundleName);

    static std::shared_ptr<DialogsAssetFactory> create(std::shared_ptr<AssetBundleLoader> loader,
                                                       std::string bundleName);
    // The most recently made factory, as a plain AssetFactory; null before the first.
    static std::shared_ptr<AssetFactory> getInstance() { return instance_; }
    static void resetInstance() { instance_.reset(); }

    void clean();

private:
    void createTexturesData();

    pf::core::ScopedConnection cleanListener_;
    inline static std::shared_ptr<DialogsAssetFactory> instance_;
};

}  // namespace velloran

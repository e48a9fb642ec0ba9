/*
 * Fixture base for tests that need asset bundles and their loaders, layered over whatever fixture
 * is passed as Base. SetUp points the embedded assets at the resource folder and installs the
 * process-wide services, and TearDown takes them down again, so tests share no singleton state
 * through them. In between, startLoader builds a loader over bundles read from disk, starts it and
 * drives the main frame clock by hand, because loading progresses with frames and not with real
 * time. The fixture keeps the loaders, their signals and the recorded errors alive while the test
 * body runs.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "asset/AssetBundle.h"
#include "asset/AssetBundleLoader.h"
#include "asset/EmbeddedAsset.h"
#include "asset/StringFileAssetDataMap.h"
#include "asset/UIAssetsFactory.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/UpstartSignal.h"
#include "common/loader/LoadUtil.h"
#include "error/IErrorHandler.h"
#include "platform/anim/FrameClock.h"
#include "tests/src/asset/RecordingErrorHandler.h"

namespace velloran::test {

// Binary mode keeps line-end bytes untouched on platforms that translate them. A file that can't
// be opened yields an empty string, with no error raised here.
inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bundle loaders as their owners make them, on the generated bundles: the embedded ones of the
// app (VELLORAN_RESOURCES_DIR) and the test bundles (VELLORAN_TEST_BUNDLES_DIR). The file store
// and content loader are the app's, over the test's storage folder; errors are recorded.
template <class Base>
class AssetLoaderTest : public Base {
protected:
    static constexpr const char* kTestBundle = "ASSET_TEST";

    void SetUp() override {
        Base::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before services are installed. TearDown still runs after a skip.
        if (this->IsSkipped()) {
            return;
        }
        EmbeddedAsset::setResourceRoot(VELLORAN_RESOURCES_DIR);
        errors = std::make_shared<RecordingErrorHandler>();
        InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), errors, nullptr, nullptr);
    }

    void TearDown() override {
        // Loaders go first, while the services installed in SetUp are still in place.
        // Base::TearDown comes last, mirroring the order of SetUp.
        loaders.clear();
        UIAssetsFactory::resetInstance();
        DialogsAssetFactory::resetInstance();
        UpstartSignals::resetForTests();
        InstanceManager::resetForTests();
        FileUtil::resetInstance();
        LoadUtil::resetInstance();
        EmbeddedAsset::setResourceRoot({});
        Base::TearDown();
    }

    static std::string testBundleBytes(const std::string& file) {
        return readBytes(std::filesystem::path(VELLORAN_TEST_BUNDLES_DIR) / file);
    }
    static std::shared_ptr<AssetBundle> testBundle(const std::string& file = "assettest.vlb",
                                                   const std::string& key = kTestBundle, double scale = 1) {
        return std::make_shared<AssetBundle>(key, testBundleBytes(file), scale);
    }

    struct Loaded {
        std::shared_ptr<AssetBundleLoader> loader;
        // Shared with the completion listener, so copies of Loaded see the same count and the
        // listener stays valid after startLoader returns.
        std::shared_ptr<int> completions = std::make_shared<int>(0);
    };

    // Makes a loader, starts it and lets frames pass until it completes (or `frames` passed).
    Loaded startLoader(std::vector<std::shared_ptr<AssetBundle>> bundles, double scale,
                       std::shared_ptr<StringFileAssetDataMap> files = nullptr, int frames = 5) {
        auto signal = std::make_shared<pf::core::Signal<>>();
        Loaded loaded;
        loaded.loader =
            std::make_shared<AssetBundleLoader>(std::move(bundles), scale, *signal, std::move(files));
        // Connected before loadAssets, so a completion raised during that call would be counted
        // too.
        signal->add([count = loaded.completions] { ++*count; });
        // The fixture holds the signal because the loader is handed only a dereferenced one. It is
        // declared before the loaders, so it is destroyed after them.
        signals.push_back(signal);
        loaders.push_back(loaded.loader);
        loaded.loader->loadAssets();
        // The frames run in full even if the loader completes early. The default of 5 advances the
        // clock by 5/60, about 0.083 s.
        passFrames(frames);
        return loaded;
    }

    static void passFrames(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The floating-point 1.0 matters, since 1 / 60 in integers would advance the clock by
            // 0.
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
        }
    }

    std::shared_ptr<RecordingErrorHandler> errors;
    std::vector<std::shared_ptr<pf::core::Signal<>>> signals;
    std::vector<std::shared_ptr<AssetBundleLoader>> loaders;
};

}  // namespace velloran::test

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "asset/AssetBundle.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/ActionLogger.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/loader/LoadUtil.h"
#include "common/sound/SoundPlayer.h"
#include "events/IEventImageLoader.h"
#include "platform/anim/FrameClock.h"
#include "platform/sound/SoundSystem.h"
#include "tests/src/theme/ThemeTestSupport.h"
#include "ui/BalanceContainerFactory.h"

namespace velloran::test {

// The app's screens as the UI builds them: the theme over the embedded theme bundle, the UI asset
// factory over the embedded UI bundle, the theme registered for ad-hoc text styles, the common
// sound player on a silent sound system of the manual clock, and the action log recording what it
// would send.
class UiTest : public ThemeTest {
protected:
    void SetUp() override {
        ThemeTest::SetUp();
        if (IsSkipped()) return;
        initTheme(1);
        InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), errors,
                              VelloranTheme::instancePtr(), nullptr);
        auto ui =
            startLoader({std::make_shared<AssetBundle>(UIAssets::ASSET_NAME, UIAssets::UIAsset, 1.0)}, 1.0);
        uiFactory = UIAssetsFactory::create(ui.loader, UIAssets::ASSET_NAME);

        auto made = pf::sound::SoundSystem::create(
            {.backend = pf::sound::SoundBackend::Silent, .maxChannels = 8, .clock = clock.get()});
        ASSERT_TRUE(made.ok()) << made.error();
        sounds = made.value();
        pf::sound::SoundSystem::setInstance(sounds);
        previousSoundRoot = pf::sound::SoundSystem::resourceRoot();
        pf::sound::SoundSystem::setResourceRoot(VELLORAN_RESOURCES_DIR);

        installPlayerRecord();
        loggly = std::make_shared<RecordingLoggly>();
        ActionLogger::instance().init(loggly);
    }

    void TearDown() override {
        BalanceContainerFactory::resetInstance();
        IEventImageLoader::install(nullptr);
        ActionLogger::resetInstance();
        SoundPlayer::resetInstance();
        pf::sound::SoundSystem::setInstance(nullptr);
        pf::sound::SoundSystem::setResourceRoot(previousSoundRoot);
        sounds.reset();
        uiFactory.reset();
        ThemeTest::TearDown();
    }

    // What the dialogs stand on: the balance counter over the UI factory and the common sound
    // player, and the dialogs' asset factory over the embedded dialog bundle, which the test keeps.
    std::shared_ptr<DialogsAssetFactory> startDialogs() {
        BalanceContainerFactory::getInstance().init(uiFactory, SoundPlayer::getInstance(),
                                                    UIAssets::NUMBER_FIELD);
        auto dialogs = startLoader(
            {std::make_shared<AssetBundle>(DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, 1.0)}, 1.0);
        return DialogsAssetFactory::create(dialogs.loader, DialogAssets::ASSET_NAME);
    }

    // The runtime clock and the frame clock moved together in 10 ms frames, as the loop moves them.
    void advance(int ms) {
        for (int done = 0; done < ms; done += 10) {
            clock->advance(10);
            pf::anim::FrameClock::main().advanceTime(0.01);
        }
    }

    // The actions logged so far, in order.
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const auto& sent : loggly->sent) {
            if (sent.action == "playerAction") out.push_back(sent.payload["message"].get<std::string>());
        }
        return out;
    }

    std::shared_ptr<UIAssetsFactory> uiFactory;
    std::shared_ptr<pf::sound::SoundSystem> sounds;
    std::filesystem::path previousSoundRoot;
    std::shared_ptr<RecordingLoggly> loggly;
};

}  // namespace velloran::test

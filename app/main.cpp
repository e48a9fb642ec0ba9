// The desktop app's entry point: parses the command line, loads the deployment settings and runs the loop.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppLoop.h"
#include "CommandLine.h"
#include "StageHost.h"
#include "VelloranMobile.h"
#include "ane/velloranutils/VelloranUtils.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/loadscreen/LoaderAssets.h"
#include "config/DeploymentSettings.h"
#include "games/common/GameState.h"
#include "main/Main.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/ext/DesktopDeviceUtils.h"
#include "platform/ext/ExtensionContext.h"
#include "platform/ext/SocialNetwork.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/runtime/Runtime.h"
#include "platform/skel/Factory.h"
#include "store/purchase/DesktopStore.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The desktop's native side of the device-utils extension, with the device id chosen for the run.
void installDeviceUtils(const velloran::AppOptions& options) {
    const std::string device = "Desktop " + pf::runtime::Runtime::instance().capabilities().os;
    pf::ext::ExtensionContext::install(
        velloran::VelloranUtils::EXTENSION_ID, [deviceId = options.deviceId, device] {
            return std::make_shared<pf::ext::DesktopDeviceUtils>(pf::ext::DesktopDeviceUtils::Definition{
                .storage = nullptr, .deviceId = deviceId, .device = device});
        });
}

// The run ends at the first dispatch of the boot signal named by --quit-at.
void quitAt(const std::optional<std::string>& signalName) {
    if (!signalName) return;
    for (velloran::UpstartSignal* signal : velloran::UpstartSignals::all()) {
        if (signal->name() == *signalName) {
            signal->addOnce([] { pf::runtime::Runtime::instance().exit(0); });
        }
    }
}

// --spins N: once the start game is shown, SPIN is pressed, and again each time a spin has come
// to its end with the machine idle, N times in all; the run ends after the Nth spin's end. (A
// dialog that opens over the game stops an auto-spin, so the presses are made one by one.)
void spinOnItsOwn(const std::optional<int>& spins) {
    if (!spins) return;
    velloran::UpstartSignals::done.addOnce([count = *spins] {
        auto ended = std::make_shared<int>(0);
        velloran::SlotSignals::spinCompletelyDone.add([ended, count] {
            if (++*ended == count) {
                std::cerr << "velloran: " << count << " spins done\n";
                pf::runtime::Runtime::instance().exit(0);
            } else if (!velloran::GameState::getInstance().isSpinning) {
                velloran::SlotSignals::spinButtonPressed.dispatch();
            }
        });
        velloran::SlotSignals::spinButtonPressed.dispatch();
    });
}

// The application root over the stage, with the main controller as the root object of the app's
// display list.
int runApp(velloran::AppLoop& loop, velloran::StageHost& stage) {
    int code = 0;
    // Bundles decode on worker threads while the frames (and the login calls) go on.
    pf::skel::Factory::setBackgroundDecoding(true);
    {
        velloran::VelloranMobile root(velloran::VelloranMobile::Definition{
            .fullWidth = loop.stageWidth(),
            .fullHeight = loop.stageHeight(),
            .dpi = pf::runtime::Runtime::instance().capabilities().screenDPI,
            .stage = stage.stage(),
            .makeMain = [] { return std::make_shared<velloran::Main>(); },
        });
        // The first screen drawn once before the loop: its one-time GPU work (uploading the start
        // picture, compiling the programs that draw it) is done at start-up rather than in a frame.
        loop.graphics().makeCurrent();
        stage.stage()->render(stage.renderer());
        code = loop.run();
    }
    velloran::LoaderAssets::destroyLoaderAsset();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Buffers of a mebibyte and more (decoded pages, bundles' bytes, downloads) are mapped on their
    // own and unmapped when freed. Left to itself, glibc raises this bound after the first such free
    // and keeps the later ones in the heap, where they stay resident after they are freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = velloran::parseCommandLine(arguments);
    if (!parsed) {
        std::cerr << "velloran: " << parsed.error() << "\nTry 'velloran --help' for more information.\n";
        return 2;
    }
    const velloran::AppOptions& options = *parsed;
    if (options.showHelp) {
        std::cout << velloran::usageText();
        return 0;
    }
    if (options.showVersion) {
        std::cout << velloran::versionText();
        return 0;
    }

    auto settings = velloran::DeploymentSettings::load(options.configFile);
    if (!settings) {
        std::cerr << "velloran: " << settings.error() << '\n';
        return 1;
    }
    std::cerr << "velloran: deployment settings from " << settings->origin() << ": "
              << settings->redacted().dump() << '\n';
    velloran::DeploymentSettings::setCurrent(std::move(settings.value()));

    velloran::AppLoop loop(options);
    if (pf::core::Status opened = loop.open(); !opened) {
        std::cerr << "velloran: " << opened.error() << '\n';
        return 1;
    }
    velloran::StageHost stage(loop);
    if (pf::core::Status shown = stage.open(velloran::StageHost::resourcesDirectory()); !shown) {
        std::cerr << "velloran: " << shown.error() << '\n';
        return 1;
    }
    installDeviceUtils(options);
    if (options.socialLogin) {
        pf::ext::SocialNetwork::setInstance(
            std::make_shared<pf::ext::DesktopSocialNetwork>(pf::ext::DesktopSocialNetwork::StandInAccount{
                .userId = *options.socialLogin,
                .tokenKey = velloran::DeploymentSettings::current().socialTokenKey()}));
    }
    // The desktop's own store: purchases are credited by the game server like a device's.
    velloran::DesktopStore::install(velloran::DeploymentSettings::current().storeSigningKey());
    if (options.seed) {
        // Before anything draws: the whole run, reel stops included, then repeats itself.
        pf::core::Random::setInstance(std::make_shared<pf::core::Random>(*options.seed));
        std::cerr << "velloran: random source seeded with " << *options.seed << " (a test run)\n";
    }
    quitAt(options.quitAtSignal);
    spinOnItsOwn(options.spins);
    return runApp(loop, stage);
}

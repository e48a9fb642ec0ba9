// The desktop app's entry point: parses the command line, loads the deployment settings and runs the loop.
#include <iostream>
#include <string>
#include <vector>

#include "AppLoop.h"
#include "CommandLine.h"
#include "StageHost.h"
#include "VelloranMobile.h"
#include "ane/velloranutils/VelloranUtils.h"
#include "boot/UpstartSignal.h"
#include "config/DeploymentSettings.h"
#include "main/Main.h"
#include "platform/display/Stage.h"
#include "platform/ext/DesktopDeviceUtils.h"
#include "platform/ext/ExtensionContext.h"
#include "platform/runtime/Runtime.h"

int main(int argc, char** argv) {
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

    // The desktop's native side of the device utils: a device id kept in the app's storage.
    pf::ext::ExtensionContext::install(velloran::VelloranUtils::EXTENSION_ID, [] {
        return std::make_shared<pf::ext::DesktopDeviceUtils>(pf::ext::DesktopDeviceUtils::Definition{});
    });
    if (options.quitAtSignal) {
        for (velloran::UpstartSignal* signal : velloran::UpstartSignals::all()) {
            if (signal->name() == *options.quitAtSignal) {
                signal->addOnce([] { pf::runtime::Runtime::instance().exit(0); });
            }
        }
    }
    const pf::runtime::Capabilities& screen = pf::runtime::Runtime::instance().capabilities();
    velloran::VelloranMobile application(static_cast<int32_t>(screen.screenResolutionX),
                                         static_cast<int32_t>(screen.screenResolutionY), screen.screenDPI);
    auto root = std::make_shared<velloran::Main>();
    stage.stage()->addChild(root);
    const int status = loop.run();
    stage.stage()->removeChild(root.get());
    return status;
}

// The desktop app's entry point: parses the command line, loads the deployment settings and runs the loop.
#include <iostream>
#include <string>
#include <vector>

#include "AppLoop.h"
#include "CommandLine.h"
#include "StageHost.h"
#include "config/DeploymentSettings.h"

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
    return loop.run();
}

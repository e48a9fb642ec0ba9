// velloran-content: generates the placeholder art, sounds and bundles from the data in content/.
//
//   velloran-content --data DIR --resources DIR --content DIR [--tests DIR] [--config SETTINGS]
//   velloran-content check-definition FILE [--config SETTINGS]
//
// --config names the deployment settings file whose game-definition key enciphers the sample
// games' definitions.

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CheckDefinition.h"
#include "ContentGenerator.h"
#include "config/DeploymentSettings.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "check-definition") == 0) {
        return velloran::content::checkDefinition(std::vector<std::string>(argv + 2, argv + argc), stdout,
                                                  stderr);
    }
    static constexpr const char* kUsage =
        "usage: velloran-content --data DIR --resources DIR --content DIR [--tests DIR] [--config SETTINGS]\n"
        "       velloran-content check-definition FILE [--config SETTINGS]\n";
    for (int i = 1; i < argc; i += 2) {  // flags stand at odd places, each followed by its value
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    std::filesystem::path data;
    std::filesystem::path settingsFile;
    velloran::content::OutputRoots roots;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::filesystem::path value = argv[i + 1];
        if (flag == "--data")
            data = value;
        else if (flag == "--resources")
            roots.resources = value;
        else if (flag == "--content")
            roots.content = value;
        else if (flag == "--tests")
            roots.tests = value;
        else if (flag == "--config")
            settingsFile = value;
        else {
            std::fprintf(stderr, "velloran-content: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    if (argc % 2 == 0 || data.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string definitionKey;
    if (!settingsFile.empty()) {
        auto settings = velloran::DeploymentSettings::fromFile(settingsFile);
        if (!settings) {
            std::fprintf(stderr, "velloran-content: %s\n", settings.error().c_str());
            return 1;
        }
        definitionKey = settings->gameDefinitionKey();
    }
    velloran::content::ContentGenerator generator(roots, definitionKey);
    const auto status = generator.run(data);
    cairo_debug_reset_static_data();
    FcFini();
    if (!status.ok()) {
        std::fprintf(stderr, "velloran-content: %s\n", status.error().c_str());
        return 1;
    }
    std::printf("velloran-content: %d written, %d unchanged\n", generator.written(), generator.unchanged());
    return 0;
}

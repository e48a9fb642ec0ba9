/*
 * Runs one game definition through the DynamicConfig reader and turns what that reports into lines
 * on `err` and an exit status. Only a ".bin" file needs the settings, for its key. Refusals reach
 * a local list through the `refused` handler, so the handler is attached before load() and the
 * config is destroyed before that list goes out of scope.
 */
#include "CheckDefinition.h"

#include <filesystem>
#include <optional>

#include "config/DeploymentSettings.h"
#include "games/dynamicgame/DefinitionFileLoadUtil.h"
#include "games/dynamicgame/DynamicConfig.h"

namespace velloran::content {

int checkDefinition(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    static constexpr const char* kUsage =
        "usage: velloran-content check-definition FILE [--config SETTINGS]\n";
    std::optional<std::filesystem::path> file;
    std::optional<std::filesystem::path> settingsFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A "--config" in last place has no value and fails this test; as it starts with "--" it
        // fails the next one too and ends in the usage message. A second file name ends there as
        // well.
        if (args[i] == "--config" && i + 1 < args.size()) {
            settingsFile = args[++i];
        } else if (!file && args[i].rfind("--", 0) != 0) {
            file = args[i];
        } else {
            std::fputs(kUsage, err);
            return 2;
        }
    }
    if (!file) {
        std::fputs(kUsage, err);
        return 2;
    }
    const bool enciphered = file->extension() == ".bin";
    std::string key;
    if (enciphered) {
        auto settings = DeploymentSettings::load(settingsFile);
        if (!settings.ok()) {
            std::fprintf(err, "check-definition: %s\n", settings.error().c_str());
            return 2;
        }
        key = settings.value().gameDefinitionKey();
    }
    // A bare file name has no parent path, so the current folder is used.
    const std::filesystem::path folder = file->has_parent_path() ? file->parent_path() : ".";
    auto loader = std::make_shared<DefinitionFileLoadUtil>(folder);
    DynamicConfig::Setup setup;
    setup.loader = loader;
    setup.configFileName = file->filename().string();
    setup.useEncryption = enciphered;
    setup.configKey = key;
    setup.reportErrors = false;
    auto config = DynamicConfig::create(std::move(setup));
    std::vector<std::string> faults;
    config->refused.add([&faults](const std::vector<std::string>& lines) { faults = lines; });
    config->load(nullptr);
    const std::string name = file->string();
    if (!loader->readError().empty()) {
        std::fprintf(err, "%s: %s\n", name.c_str(), loader->readError().c_str());
        config->destroy();
        return 1;
    }
    // A load can stop short without a refusal; adding a fault here keeps such a file from being
    // reported as ok.
    if (!config->isLoaded() && faults.empty()) {
        faults.push_back("the definition was not read to its end");
    }
    for (const std::string& fault : faults) {
        std::fprintf(err, "%s: %s\n", name.c_str(), fault.c_str());
    }
    config->destroy();
    if (!faults.empty()) {
        return 1;
    }
    std::fprintf(out, "%s: ok\n", name.c_str());
    return 0;
}

}  // namespace velloran::content

/*
 * Describes the machine and process from uname, the locale variables, the build type and the
 * pointer size. probe() gathers these over the defaults of the struct, using the helpers to
 * normalise the processor name and language.
 */
#include "platform/runtime/Capabilities.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>

namespace pf::runtime {

namespace {

std::string cpuArchitectureOf(const std::string& machine) {
    if (machine == "x86_64" || machine == "amd64") return "x64";
    // Matches i386 to i686 by their first and last characters.
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return "x86";
    if (machine == "aarch64" || machine == "arm64") return "ARM64";
    // Has to follow the arm64 test, since that name shares the prefix; armv7l ends up here.
    if (machine.rfind("arm", 0) == 0) return "ARM";
    return machine;
}

const char* firstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, so the next name is tried.
        if (value != nullptr && *value != '\0') return value;
    }
    return nullptr;
}

}  // namespace

std::string languageFromLocale(const std::string& locale) {
    std::string language;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" stops at the dot as "c" and becomes "en"; a three-letter code such as "fil"
    // passes.
    if (language.size() < 2 || language.size() > 3 || language == "c" || language == "posix") return "en";
    return language;
}

Capabilities Capabilities::probe() {
    Capabilities caps;
    utsname names{};
    std::string sysname = "Linux";
    if (uname(&names) == 0) {
        sysname = names.sysname;
        caps.os = sysname + " " + names.release;
        caps.cpuArchitecture = cpuArchitectureOf(names.machine);
    } else {
        // cpuArchitecture stays empty on this path.
        caps.os = sysname;
    }
    caps.manufacturer = "Velloran " + sysname;
    caps.version = "LNX 1,0,0,0";
    const char* locale = firstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
    caps.language = languageFromLocale(locale != nullptr ? locale : "");
#ifdef NDEBUG
    caps.isDebugger = false;
#else
    caps.isDebugger = true;
#endif
    caps.supports64BitProcesses = sizeof(void*) == 8;
    caps.supports32BitProcesses = sizeof(void*) == 4;
    return caps;
}

}  // namespace pf::runtime

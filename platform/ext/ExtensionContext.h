#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/core/Signal.h"

namespace pf::ext {

// What a native function of an extension answers: nothing, a text or a flag.
using ExtensionValue = std::variant<std::monostate, std::string, bool>;

// The context of one native extension, as the runtime opens it by the extension's id: its native
// functions are called by name, and it reports status events (a code and a level text).
//
// Native sides are installed per extension id (the desktop build installs its own; tests install
// fakes); opening an extension with no native side installed gives null, as a missing extension
// does on a device.
class ExtensionContext {
public:
    using Maker = std::function<std::shared_ptr<ExtensionContext>()>;

    virtual ~ExtensionContext() = default;

    // Calls the native function of that name without arguments; an unknown name answers nothing.
    virtual ExtensionValue call(const std::string& functionName) = 0;

    // code, level
    pf::core::Signal<const std::string&, const std::string&> status;

    // A fresh context of the extension, or null when none is installed (or its maker gave none).
    static std::shared_ptr<ExtensionContext> createExtensionContext(const std::string& extensionId);
    // An empty maker uninstalls.
    static void install(const std::string& extensionId, Maker maker);
    static bool isInstalled(const std::string& extensionId);
    // Tests only: uninstalls every native side.
    static void uninstallAll();
};

}  // namespace pf::ext

#pragma once

#include <string>

namespace velloran {

// The build's support address and store pages, and the mail links the dialogs open. A mail link
// carries its subject percent-encoded (every byte but the unreserved letters, digits and "-._~"),
// so that no text of the player's id or the dialog can end the subject or add a header.
struct SupportLinks {
    static constexpr const char* SUPPORT_ADDRESS = "support@velloran.invalid";
    static constexpr const char* ANDROID_PACKAGE_ID = "com.velloran.slots";
    static constexpr const char* IOS_APP_STORE_ID = "1000000000";

    static std::string percentEncode(const std::string& text);
    // "mailto:" + address + "?subject=" + the encoded subject.
    static std::string mailLink(const std::string& address, const std::string& subject);
    static std::string googlePlayLink();
    static std::string appStoreLink();
    // Hands the link to the runtime's URL navigation; false when it refused it.
    static bool open(const std::string& link);
};

}  // namespace velloran

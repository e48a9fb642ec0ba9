/*
 * Builds the mail and store links as plain strings and hands them to the runtime; only a mail
 * subject is encoded, the address goes in as given.
 */
#include "components/dialogs/SupportLinks.h"

#include "platform/runtime/Runtime.h"

namespace velloran {

std::string SupportLinks::percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, in which each byte becomes three characters.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // char may be signed; without the cast a byte such as 0xE9 would give a negative table
        // index. As 233 it splits into 14 and 9 and becomes "%E9".
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                u == '-' || u == '.' || u == '_' || u == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0x0F]);
        }
    }
    return out;
}

std::string SupportLinks::mailLink(const std::string& address, const std::string& subject) {
    return "mailto:" + address + "?subject=" + percentEncode(subject);
}

std::string SupportLinks::googlePlayLink() {
    return std::string("market://details?id=") + ANDROID_PACKAGE_ID;
}

std::string SupportLinks::appStoreLink() {
    return std::string("itms-apps://itunes.apple.com/app/id") + IOS_APP_STORE_ID;
}

bool SupportLinks::open(const std::string& link) {
    return pf::runtime::Runtime::instance().navigateToURL(link);
}

}  // namespace velloran

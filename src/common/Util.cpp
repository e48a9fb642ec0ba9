/*
 * Implements the shared helpers, which fall into separate groups with little between them. The
 * platform tests read the runtime's capabilities and keep what they find in static members, on
 * which the platform code builds. Version folding, short number texts and style names are computed
 * from their arguments, though naming a style may also register it with a theme. Display trees are
 * disposed by one recursive walk that serves both normal and raw children.
 */
#include "common/Util.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/DebugConsole.h"
#include "common/IDisposableNode.h"
#include "common/ITheme.h"
#include "common/InstanceManager.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "platform/codec/Des.h"
#include "platform/core/Random.h"
#include "platform/runtime/Runtime.h"

namespace velloran {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The numeric value of one part of a version text: surrounding blanks ignored, empty is 0,
// anything but a decimal number is NaN.
double partValue(std::string_view part) {
    // The cast matters: std::isspace is undefined for negative char values.
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!part.empty() && isBlank(part.front())) {
        part.remove_prefix(1);
    }
    while (!part.empty() && isBlank(part.back())) {
        part.remove_suffix(1);
    }
    if (part.empty()) {
        return 0;
    }
    std::string_view digits = part;
    // std::from_chars accepts no leading plus, so the sign is taken off here and a minus is put
    // back at the return.
    if (digits.front() == '+' || digits.front() == '-') {
        digits.remove_prefix(1);
    }
    // Keeps out a second sign as well as "inf" and "nan", which std::from_chars would otherwise
    // read as numbers.
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
        return kNaN;
    }
    double value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Parsing must use up the whole part: "3b" stops at the b and gives NaN, as does a value out
    // of range.
    if (error != std::errc() || end != last) {
        return kNaN;
    }
    return part.front() == '-' ? -value : value;
}

void disposeTree(IDisposableNode& parent, bool raw) {
    // The flag picks both the child list and the test for going deeper. The node passed in is not
    // disposed itself, only what is below it.
    for (const std::shared_ptr<IDisposableNode>& child : raw ? parent.rawChildren() : parent.children()) {
        if (!child) {
            continue;
        }
        // Descendants go before the child itself, while its own list of children can still be
        // read.
        if (raw ? child->isScrollContainer() : child->isContainer()) {
            disposeTree(*child, raw);
        }
        child->dispose();
    }
}

std::string oneDecimal(double value, double unit, const char* suffix) {
    // Large enough for the biggest finite double: divided by 1000000000 it still has 300 digits
    // before the point.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.1f%s", value / unit, suffix);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// The parts joined with separators: run together, digits of neighbouring numbers would merge, and
// size 1 with colour 23 would share a name with size 12 and colour 3.
std::string fontStyleName(const std::string& fontName, double size, double colour,
                          const std::string& alignment, double scale) {
    return fontName + "_" + NumberFormatUtil::toPlainText(size) + "_" +
           NumberFormatUtil::toPlainText(colour) + "_" + alignment + "_" +
           NumberFormatUtil::toPlainText(scale);
}

}  // namespace

double Util::randomNumber(double min, double max) {
    return randomNumber(pf::core::Random::instance(), min, max);
}

double Util::randomNumber(pf::core::Random& random, double min, double max) {
    // With min 1 and max 6, a draw of 0 gives 1 and 0.99 gives floor(6.94) = 6. The draw has to
    // stay below 1, or the result would be max + 1.
    return std::floor(random.uniform() * (1 + max - min) + min);
}

void Util::move(pf::core::PropertyTarget& displayObject, double x, double y, double scale) {
    displayObject.setProperty("x", x * scale);
    displayObject.setProperty("y", y * scale);
}

bool Util::isIOS() {
    // Only a true answer skips the lookup; after a false one, the next call reads the capabilities
    // and logs again.
    if (!iosKnown_) {
        const bool result = contains(pf::runtime::Runtime::instance().capabilities().manufacturer, "iOS");
        DebugConsole::getInstance().debug(std::string("isIOS: ") + (result ? "true" : "false"));
        iosKnown_ = result;
    }
    return iosKnown_;
}

bool Util::isAndroid() {
    if (!androidKnown_) {
        const bool result = contains(pf::runtime::Runtime::instance().capabilities().manufacturer, "Android");
        DebugConsole::getInstance().debug(std::string("isAndroid: ") + (result ? "true" : "false"));
        androidKnown_ = result;
    }
    return androidKnown_;
}

bool Util::isCanvas() {
    if (!canvasKnown_) {
        std::string playerType = pf::runtime::Runtime::instance().capabilities().playerType;
        // The search is case-sensitive, so the text is lowered first: "PlugIn" then matches
        // "plugin".
        std::transform(playerType.begin(), playerType.end(), playerType.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const bool result = contains(playerType, "plugin") || contains(playerType, "activex");
        DebugConsole::getInstance().debug(std::string("isCanvas: ") + (result ? "true" : "false"));
        canvasKnown_ = result;
    }
    return canvasKnown_;
}

std::string Util::getPlatformCode() {
    // The first test that holds decides. "unknown" is stored too, so later calls run none of the
    // tests again.
    if (platformCode_.empty()) {
        if (isIOS()) {
            platformCode_ = "ios";
        } else if (isAndroid()) {
            platformCode_ = "android";
        } else if (isCanvas()) {
            platformCode_ = "canvas";
        } else {
            platformCode_ = "unknown";
        }
    }
    return platformCode_;
}

double Util::semanticVersionToNumber(std::string_view version) {
    double result = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        const std::string_view part =
            version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // "1..2" goes 1, 1000, 1000002. Parts must stay below 1000 to keep versions apart:
        // "1.1000" and "2.0" both give 2000. Once a part is NaN, the result stays NaN.
        result = result * 1000 + partValue(part);
        if (dot == std::string_view::npos) {
            return result;
        }
        // After a trailing dot, start equals the length, which substr accepts; the last part is
        // then empty, so "2." gives 2000.
        start = dot + 1;
    }
}

pf::core::Result<std::string> Util::decryptData(std::string_view bytes, std::string_view keyHex) {
    pf::core::Result<std::string> key = pf::codec::Des::keyFromHex(keyHex);
    // A key that cannot be read ends the call with the key's own error, before any deciphering.
    if (!key.ok()) {
        return pf::core::Result<std::string>::failure(key.error());
    }
    return pf::codec::Des::decryptEcb(key.value(), bytes);
}

std::string Util::getFontStyle(const std::string& fontName, double size, double colour,
                               const std::string& alignment, double scale) {
    const std::shared_ptr<ITheme>& theme = InstanceManager::theme();
    // Without a theme the same name is still returned, but nothing is registered under it.
    if (theme) {
        return getFontStyle(*theme, fontName, size, colour, alignment, scale);
    }
    if (scale == -1) {
        scale = SizeConfig::DIALOG_SCALE_FACTOR;
    }
    return fontStyleName(fontName, size, colour, alignment, scale);
}

std::string Util::getFontStyle(ITheme& theme, const std::string& fontName, double size, double colour,
                               const std::string& alignment, double scale) {
    // Resolved before the name is built, so the default and the same scale given explicitly share
    // one style.
    if (scale == -1) {
        scale = SizeConfig::DIALOG_SCALE_FACTOR;
    }
    const std::string name = fontStyleName(fontName, size, colour, alignment, scale);
    // Repeated requests for one style find it registered and just return the name.
    if (!theme.hasTextFormat(name)) {
        theme.createFontStyle(name, fontName, size, colour, alignment, 1, scale);
    }
    return name;
}

void Util::disposeChildrenRecursively(IDisposableNode& container) {
    disposeTree(container, false);
}

void Util::disposeRawChildrenRecursively(IDisposableNode& scrollContainer) {
    disposeTree(scrollContainer, true);
}

std::string Util::formatBigNumber(double value) {
    // Tested first because every comparison with NaN is false, which would send it on to the plain
    // text.
    if (std::isnan(value)) {
        return "";
    }
    // The largest unit comes first, so 2500000 becomes 2.5M and not 2500.0k. Negative values pass
    // all three limits and come out as plain text.
    if (value >= 1000000000) {
        return oneDecimal(value, 1000000000, "B");
    }
    if (value >= 1000000) {
        return oneDecimal(value, 1000000, "M");
    }
    if (value >= 1000) {
        return oneDecimal(value, 1000, "k");
    }
    return NumberFormatUtil::toPlainText(value);
}

void Util::resetForTests() {
    iosKnown_ = false;
    androidKnown_ = false;
    canvasKnown_ = false;
    // Must be cleared along with the flags, or getPlatformCode() would go on returning the earlier
    // answer.
    platformCode_.clear();
}

}  // namespace velloran

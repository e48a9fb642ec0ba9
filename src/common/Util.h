#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/PropertyTarget.h"
#include "platform/core/Random.h"
#include "platform/core/Result.h"

namespace velloran {

class ITheme;

class IDisposableNode;

// Small shared helpers: the platform code of server calls, random whole numbers for the outcome
// draws, version folding, the decryption of enciphered game definitions, ad-hoc text style names,
// short number texts and the disposal of display trees. Static functions only.
class Util {
public:
    // A whole number from min to max, both included, drawn from pf::core::Random::instance():
    // floor(uniform() * (1 + max - min) + min).
    static double randomNumber(double min, double max);
    // The same draw from a given source (an engine's injected one).
    static double randomNumber(pf::core::Random& random, double min, double max);
    // An element at a random index; none for an empty list.
    template <class T>
    static std::optional<T> randomFromArray(const std::vector<T>& array);

    // Puts a display object at (x * scale, y * scale).
    static void move(pf::core::PropertyTarget& displayObject, double x, double y, double scale);

    // From the runtime's capabilities; each writes a debug line when it works out its answer,
    // and a true answer is kept.
    static bool isIOS();
    static bool isAndroid();
    static bool isCanvas();
    // "ios", "android", "canvas" or "unknown"; worked out once. The clientType of server calls.
    static std::string getPlatformCode();

    // Folds a dotted version into one number: for each part, the number so far times 1000 plus
    // the part. "1.33.0" gives 1033000. An empty part counts as 0; a part that is not a number
    // makes the result NaN. Only versions with the same number of parts compare meaningfully.
    static double semanticVersionToNumber(std::string_view version);

    // Deciphers `bytes` (DES-ECB, PKCS#5) under the key given as 16 hexadecimal digits and returns
    // the plain text. Fails on a bad key or bad padding.
    static pf::core::Result<std::string> decryptData(std::string_view bytes, std::string_view keyHex);

    // The style name of an ad-hoc text style: font, size, decimal colour, alignment and scale
    // written one after another; the style is registered with the theme the first time.
    // A scale of -1 stands for SizeConfig::DIALOG_SCALE_FACTOR.
    static std::string getFontStyle(const std::string& fontName, double size, double colour,
                                    const std::string& alignment = "center", double scale = -1);
    // The same with a given theme (the one InstanceManager holds is used above).
    static std::string getFontStyle(ITheme& theme, const std::string& fontName, double size, double colour,
                                    const std::string& alignment = "center", double scale = -1);

    // Disposes every child in index order, going first into children that are containers.
    // Children stay attached to their parents.
    static void disposeChildrenRecursively(IDisposableNode& container);
    // The same over a scroll container's raw children, going down only into scroll containers.
    static void disposeRawChildrenRecursively(IDisposableNode& scrollContainer);

    // "" for NaN; 1.5k, 2.5M, 1.2B with exactly one decimal from 1000 up; else the plain text.
    static std::string formatBigNumber(double value);

    // Tests only: forgets the cached platform answers.
    static void resetForTests();

private:
    inline static bool iosKnown_ = false;
    inline static bool androidKnown_ = false;
    inline static bool canvasKnown_ = false;
    inline static std::string platformCode_;
};

template <class T>
std::optional<T> Util::randomFromArray(const std::vector<T>& array) {
    if (array.empty()) {
        return std::nullopt;
    }
    const double index = randomNumber(0, static_cast<double>(array.size()) - 1);
    return array[static_cast<std::size_t>(index)];
}

}  // namespace velloran

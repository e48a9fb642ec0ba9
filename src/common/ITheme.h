#pragma once

#include <string>

namespace velloran {

// The theme as the rest of the app sees it: the registry of text styles by style name.
class ITheme {
public:
    virtual ~ITheme() = default;
    // Whether a text style is registered under the name.
    virtual bool hasTextFormat(const std::string& styleName) = 0;
    // Registers a text style under the name. A scale other than -1 multiplies the size, unrounded.
    virtual void createFontStyle(const std::string& styleName, const std::string& fontKind, double size,
                                 double colour, const std::string& alignment, double alpha = 1,
                                 double scale = -1) = 0;
};

}  // namespace velloran

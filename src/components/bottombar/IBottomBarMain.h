#pragma once

#include <memory>

namespace velloran {

class AssetBundleLoaders;

// What the bottom bar needs of the main controller: whether the session is a winning one (the
// balance is above the session's start balance), asked before the bar prompts for a rating, and
// the app-wide bundle loaders that the game selector is built with.
class IBottomBarMain {
public:
    virtual ~IBottomBarMain() = default;
    virtual bool isWinningSession() const = 0;
    virtual std::shared_ptr<AssetBundleLoaders> getBundleLoaders() const = 0;
};

}  // namespace velloran

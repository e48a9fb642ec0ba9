#pragma once

#include <memory>
#include <string>

namespace velloran {

class AlignableLabel;
class AssetFactory;
class Reward;
class ThemedButton;

// What both gift dialogs are made of: the gift's text and its COLLECT button.
class RewardDialogUtil {
public:
    static constexpr double DESCRIPTION_WIDTH = 370;  // dialog units

    RewardDialogUtil(std::shared_ptr<Reward> gift, std::shared_ptr<AssetFactory> assetFactory);

    // The gift's message, word-wrapped at most DESCRIPTION_WIDTH wide (times `scale`).
    std::shared_ptr<AlignableLabel> createRewardDescription(double scale) const;
    // COLLECT: a tap disables it and claims the gift (Reward::claimHandler).
    std::shared_ptr<ThemedButton> createCollectButton() const;

    // The count over the free-spin picture: every digit of the whole count followed by two
    // blanks, then "X" (10 reads "1  0  X").
    static std::string freespinCountText(double value);

private:
    std::shared_ptr<Reward> gift_;
    std::shared_ptr<AssetFactory> assetFactory_;
};

}  // namespace velloran

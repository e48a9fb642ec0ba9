/*
 * Builds the parts a gift dialog shows: the message label, the button that claims the gift, and
 * the spaced-out count text.
 */
#include "reward/RewardDialogUtil.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "common/Util.h"
#include "reward/Reward.h"
#include "theme/ButtonStyles.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

RewardDialogUtil::RewardDialogUtil(std::shared_ptr<Reward> gift, std::shared_ptr<AssetFactory> assetFactory)
    : gift_(std::move(gift)), assetFactory_(std::move(assetFactory)) {}

std::shared_ptr<AlignableLabel> RewardDialogUtil::createRewardDescription(double scale) const {
    auto label = AlignableLabel::create(Util::getFontStyle("ALT_BOLD", 24, 0xFFFFFF, "center"));
    label->setName("rewardDescription");
    label->label()->setWordWrap(true);
    label->label()->setMaxWidth(DESCRIPTION_WIDTH * scale);
    // Without a gift the label is still made, with no text.
    label->text(gift_ ? gift_->getMessage() : std::string());
    return label;
}

std::shared_ptr<ThemedButton> RewardDialogUtil::createCollectButton() const {
    auto button = ThemedButton::create();
    button->setName("collectButton");
    button->styleNameList().add(ButtonStyles::COLLECT);
    // The listener is stored in the button itself, so a shared pointer to the button would keep it
    // alive for good. The gift is not kept alive either: once it is gone, a tap only disables the
    // button.
    std::weak_ptr<ThemedButton> weakButton = button;
    std::weak_ptr<Reward> weakGift = gift_;
    button->onTriggered.add([weakButton, weakGift] {
        if (auto tapped = weakButton.lock()) tapped->setIsEnabled(false);
        if (auto gift = weakGift.lock()) gift->claimHandler();
    });
    return button;
}

std::string RewardDialogUtil::freespinCountText(double value) {
    // NaN, infinite and negative counts become 0 before the integer cast, which is undefined for
    // them: 12.9 reads "1  2  X", NaN reads "0  X".
    const double whole = std::isfinite(value) && value > 0 ? std::trunc(value) : 0;
    std::string text;
    for (const char digit : std::to_string(static_cast<int64_t>(whole))) {
        text += digit;
        text += "  ";
    }
    return text + "X";
}

}  // namespace velloran

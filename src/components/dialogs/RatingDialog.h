#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "components/ActionDialogBase.h"
#include "platform/ui/ToggleGroup.h"

namespace pf::display {
class Sprite;
}
namespace pf::ui {
class Check;
class LayoutGroup;
class ToggleButton;
}  // namespace pf::ui

namespace velloran {

class AssetFactory;
class ThemedButton;

// The small pop-up of both rating dialogs: the picture "rating_v2" in place of the pop-up base's.
class RatingPopupDialog : public PopupDialog {
public:
    static constexpr const char* RATING_PICTURE = "pictures/rating_v2.png";
    RatingPopupDialog();

protected:
    // A button of the dialogs bundle's face picture, in one of the two pop-up button styles.
    std::shared_ptr<ThemedButton> faceButton(AssetFactory& dialogAssets, const char* name, const char* style,
                                             const char* face);
};

// "How would you rate us?": five stars, Not now, Submit and "DON'T SHOW AGAIN". A hovering pointer
// lights the stars up to it as a preview; a touch that ends on a star chooses it and enables
// Submit; any other touch on the dialog puts the lit stars back to the last choice. Submit sends
// the rating with the context the dialog was opened in, marks the player as having rated, closes
// and sends SlotSignals::rated; Not now marks the player too and, with the check, stores that the
// prompt is off. Every close sends UpstartSignals::showSplashComplete. No close button; its
// overlay does not close it.
class RatingDialog : public RatingPopupDialog {
public:
    static constexpr int STARS = 5;
    // How Submit reports the rating; by default the session call "rating" (RatingRequest).
    using Send = std::function<void(int32_t rating, const std::string& context)>;
    static void sendRating(int32_t rating, const std::string& context);

    RatingDialog(AssetFactory& dialogAssets, std::string context, Send send = &RatingDialog::sendRating);
    ~RatingDialog() override;

    const std::string& context() const { return context_; }
    int selectedStarIndex() const { return selectedStarIndex_; }
    // The star toggles, left to right, and whether each shows lit.
    const std::array<std::shared_ptr<pf::ui::ToggleButton>, STARS>& starButtons() const {
        return starButtons_;
    }
    bool starLit(int index) const;
    const pf::ui::ToggleGroup& toggleGroup() const { return toggleGroup_; }
    const std::shared_ptr<ThemedButton>& submitButton() const { return submitButton_; }
    const std::shared_ptr<ThemedButton>& notNowButton() const { return notNowButton_; }
    const std::shared_ptr<pf::ui::Check>& neverButton() const { return neverButton_; }

protected:
    void closeDialog() override;
    void destroy() override;
    void draw() override;

private:
    void paintUpTo(int index);
    void onStarTouch(int index, pf::core::Event& event);
    void onDialogTouch(pf::core::Event& event);
    void onSubmit();
    void onNotNow();

    std::string context_;
    Send send_;
    int selectedStarIndex_ = -1;
    std::array<std::shared_ptr<pf::ui::ToggleButton>, STARS> starButtons_;
    std::array<std::shared_ptr<pf::display::Sprite>, STARS> litStars_;
    pf::ui::ToggleGroup toggleGroup_;
    std::shared_ptr<pf::ui::LayoutGroup> starRow_;
    std::shared_ptr<pf::ui::LayoutGroup> buttonRow_;
    std::shared_ptr<ThemedButton> notNowButton_;
    std::shared_ptr<ThemedButton> submitButton_;
    std::shared_ptr<pf::ui::Check> neverButton_;
    pf::core::ConnectionSet handlers_;
};

// "WOULD YOU LIKE TO SUBMIT A REVIEW?" after a rating: Yes opens the store page of the app for a
// rating above 3 (Android and iOS only) or a mail to support with the rating otherwise; No closes.
class FeedbackDialog : public RatingPopupDialog {
public:
    // The platform the store page is chosen by.
    enum class Platform { Android, IOS, Other };

    FeedbackDialog(AssetFactory& dialogAssets, int32_t rating);
    ~FeedbackDialog() override;

    int32_t rating() const { return rating_; }
    // What Yes opens for that rating on that platform: nothing, a store page or a support mail.
    static std::string linkFor(int32_t rating, Platform platform, const std::string& playerId);
    static Platform currentPlatform();
    // The subject of the support mail of a low rating.
    static std::string feedbackSubject(const std::string& playerId, int32_t rating);

    const std::shared_ptr<ThemedButton>& yesButton() const { return yesButton_; }
    const std::shared_ptr<ThemedButton>& noButton() const { return noButton_; }

protected:
    void destroy() override;

private:
    int32_t rating_;
    std::shared_ptr<ThemedButton> noButton_;
    std::shared_ptr<ThemedButton> yesButton_;
    pf::core::ConnectionSet handlers_;
};

}  // namespace velloran

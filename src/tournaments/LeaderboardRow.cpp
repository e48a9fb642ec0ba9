/*
 * Builds one leaderboard row and keeps its picture and price parts in step with the player shown.
 * Children are stacked from the placeholder picture at the back, through the frame, to the labels
 * and price parts; loaded pictures are slipped in just above the placeholder. A replaced picture
 * stays until its successor has loaded. The place label doubles as state, since showFuturePrice
 * reads the place back from it, so setPlace has to come first. leaderboardSlots stands apart from
 * the row and works out which places to list around the player.
 */
#include "tournaments/LeaderboardRow.h"

#include <cmath>

#include "asset/ImageAsset.h"
#include "asset/Scale9Asset.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "platform/json/Numbers.h"
#include "platform/ui/ImageLoader.h"
#include "theme/StyleNames.h"
#include "tournaments/ProfilePictureCache.h"
#include "tournaments/TournamentResult.h"
#include "ui/AlignableLabel.h"

namespace velloran {

namespace {

// Measures are in unscaled units; the scale factor is applied where they are used.
constexpr double ROW_WIDTH = 704;
constexpr double ROW_HEIGHT = 80;
constexpr double PICTURE_SIZE = 70;
constexpr double PICTURE_X = 108;
constexpr double PLACE_X = 20;
constexpr double PLACE_WIDTH = 80;
constexpr double SCORE_WIDTH = 200;
constexpr double SCORE_RIGHT = 20;
constexpr double PRICE_FRAME_X = 400;
constexpr double PRICE_LABEL_WIDTH = 100;
constexpr double WON_WIDTH = 120;

// Takes x and width unscaled. The label spans the full row height from y 0, so no caller computes
// a vertical position.
std::shared_ptr<AlignableLabel> rowLabel(const char* name, const char* style, const std::string& text,
                                         double x, double width, pf::ui::HorizontalAlign align) {
    const double s = SizeConfig::UI_SCALE_FACTOR;
    auto label = AlignableLabel::create(style);
    label->setName(name);
    label->setPosition(x * s, 0);
    label->setWidth(width * s);
    label->setHeight(ROW_HEIGHT * s);
    label->horizontalAlign(align);
    label->text(text);
    return label;
}

}  // namespace

LeaderboardRow::LeaderboardRow(const std::string& frameAsset) {
    setName("leaderboardRow");
    const double s = SizeConfig::UI_SCALE_FACTOR;
    const std::shared_ptr<UIAssetsFactory> assets = UIAssetsFactory::getInstance();
    using Align = pf::ui::HorizontalAlign;
    if (assets) {
        if (auto placeholder = assets->getImageAsset(UIAssets::GUEST_PICTURE)) {
            placeholder->setName("guestPicture");
            placeholder->setWidth(PICTURE_SIZE * s);
            placeholder->setHeight(PICTURE_SIZE * s);
            // Centres the picture vertically: (80 - 70) / 2 leaves 5 units above and below.
            placeholder->setPosition(PICTURE_X * s, (ROW_HEIGHT - PICTURE_SIZE) / 2 * s);
            bgPicture_ = placeholder;
        }
    }
    // An empty sprite stands in when there is no factory or no image, because setPlayerIds uses
    // bgPicture_ without a null check.
    if (!bgPicture_) bgPicture_ = pf::display::Sprite::create();
    addChild(bgPicture_);
    if (assets) addChild(assets->getScale9Asset(frameAsset, ROW_WIDTH * s, ROW_HEIGHT * s));
    positionLabel_ =
        rowLabel("rowPlace", StyleNames::BOLD_42_FIXED_DARK_GREY_LEFT, "", PLACE_X, PLACE_WIDTH, Align::Left);
    addChild(positionLabel_);
    // The label starts at 704 - 20 - 200 = 484 and ends 20 units before the row's right edge.
    scoreLabel_ = rowLabel("rowScore", StyleNames::BOLD_42_FIXED_DARK_GREY_LEFT, "--",
                           ROW_WIDTH - SCORE_RIGHT - SCORE_WIDTH, SCORE_WIDTH, Align::Right);
    addChild(scoreLabel_);
    // Starts at 400 - 120 - 8 = 272 and so ends at 392, 8 units before the price frame.
    wonLabel_ = rowLabel("rowWon", StyleNames::MEDIUM_18_DARK_GREY, "", PRICE_FRAME_X - WON_WIDTH - 8,
                         WON_WIDTH, Align::Right);
    addChild(wonLabel_);
    if (assets) {
        if (auto frame = assets->getImageAsset(UIAssets::TOURNAMENT_PRICE_FRAME)) {
            frame->setName("rowPriceFrame");
            // The frame's height is used as it is, without the scale factor; only the row height
            // is multiplied.
            frame->setPosition(PRICE_FRAME_X * s, (ROW_HEIGHT * s - frame->height()) / 2);
            priceFrame_ = frame;
        }
    }
    if (!priceFrame_) priceFrame_ = pf::display::Sprite::create();
    addChild(priceFrame_);
    priceLabel_ = rowLabel("rowPrice", StyleNames::MEDIUM_18_WHITE, "", PRICE_FRAME_X + 12, PRICE_LABEL_WIDTH,
                           Align::Left);
    addChild(priceLabel_);
    hidePrice();
}

LeaderboardRow::~LeaderboardRow() {
    pictureComplete_.disconnect();
}

void LeaderboardRow::setPlace(const std::string& text) {
    positionLabel_->text(text);
}
void LeaderboardRow::setScore(const std::string& text) {
    scoreLabel_->text(text);
}
const std::string& LeaderboardRow::placeText() const {
    return positionLabel_->text();
}
const std::string& LeaderboardRow::scoreText() const {
    return scoreLabel_->text();
}
const std::string& LeaderboardRow::wonText() const {
    return wonLabel_->text();
}
const std::string& LeaderboardRow::priceText() const {
    return priceLabel_->text();
}
// hidePrice changes only the alpha, so visibility alone would not tell whether the price is shown.
bool LeaderboardRow::isPriceShown() const {
    return priceLabel_->visible() && priceLabel_->alpha() > 0;
}

// A missing id counts as a guest, as does one with a listed prefix: "de_42" is a guest, "42" is
// not.
bool LeaderboardRow::isGuestId(const std::optional<std::string>& socialId) {
    if (!socialId) return true;
    for (const char* prefix : {"de_", "ap_", "go_"}) {
        if (socialId->starts_with(prefix)) return true;
    }
    return false;
}

void LeaderboardRow::setPlayerIds(const std::optional<std::string>& playerId,
                                  const std::optional<std::string>& socialId) {
    // For the same player the picture is left alone, even if the social id differs. Two unset ids
    // compare equal too, so a new row given no player id keeps its placeholder.
    if (playerId == playerId_) {
        facebookId_ = socialId;
        return;
    }
    if (isGuestId(socialId)) {
        // The placeholder shows at once; the older pictures go with the current one.
        removePicture();
    } else {
        // The current picture is only queued for removal, so the row does not fall back to the
        // placeholder while the new one loads.
        if (picture_) oldPictures_.push_back(picture_);
        // Rounded down to whole pixels: a scale of 0.75 gives 52.5, so 52 is requested. The
        // displayed size is taken from the placeholder instead.
        const double size = std::floor(PICTURE_SIZE * SizeConfig::UI_SCALE_FACTOR);
        std::shared_ptr<pf::ui::ImageLoader> picture =
            ProfilePictureCache::getInstance().getProfilePicture(*socialId, size, size);
        picture->setWidth(bgPicture_->width());
        picture->setHeight(bgPicture_->height());
        picture->setPosition(bgPicture_->x(), bgPicture_->y());
        // Directly above the placeholder: under the frame and under any older picture still shown.
        addChildAt(picture, getChildIndex(bgPicture_.get()) + 1);
        picture_ = picture;
        // Drops the wait for the previous picture, whose completion would otherwise clear the
        // queue too early.
        pictureComplete_.disconnect();
        // A cached picture that has loaded already completes at once.
        if (picture->isLoaded()) {
            onPictureComplete();
        } else {
            pictureComplete_ = picture->onComplete.add([this] { onPictureComplete(); });
        }
    }
    playerId_ = playerId;
    facebookId_ = socialId;
}

void LeaderboardRow::onPictureComplete() {
    pictureComplete_.disconnect();
    for (const std::shared_ptr<pf::ui::ImageLoader>& old : oldPictures_) {
        // After a change from one player to another and back, the queue can hold the loader that
        // is current again, which must stay. The parent check skips loaders that have since moved
        // to another parent.
        if (old != picture_ && old->parent() == this) removeChild(old.get());
    }
    oldPictures_.clear();
}

void LeaderboardRow::removePicture() {
    pictureComplete_.disconnect();
    if (picture_ && picture_->parent() == this) removeChild(picture_.get());
    picture_.reset();
    // The pictures still waiting to go belong to the cache too: none stays to be disposed with
    // the row.
    for (const std::shared_ptr<pf::ui::ImageLoader>& old : oldPictures_) {
        if (old->parent() == this) removeChild(old.get());
    }
    oldPictures_.clear();
}

void LeaderboardRow::showPriceText(const std::string& won, double price) {
    wonLabel_->text(won);
    priceLabel_->text(NumberFormatUtil::toPlainText(price));
    // The three price parts are switched together. The casts give the list one common element
    // type.
    for (const auto& part : {std::static_pointer_cast<pf::display::DisplayObject>(wonLabel_), priceFrame_,
                             std::static_pointer_cast<pf::display::DisplayObject>(priceLabel_)}) {
        part->setAlpha(1);
        part->setVisible(true);
    }
}

void LeaderboardRow::hidePrice() {
    for (const auto& part : {std::static_pointer_cast<pf::display::DisplayObject>(wonLabel_), priceFrame_,
                             std::static_pointer_cast<pf::display::DisplayObject>(priceLabel_)}) {
        part->setAlpha(0);
    }
}

void LeaderboardRow::showFuturePrice(const TournamentResult& record) {
    if (record.list.empty()) {
        hidePrice();
        return;
    }
    const double place = pf::json::numberFromText(placeText());
    // Only places with a price qualify: with three prices, place 3 shows one and place 4 hides it.
    // NaN fails the comparison and hides it as well.
    if (place >= 1 && place <= static_cast<double>(record.priceDistribution.size())) {
        showPriceText("Price ", record.expectedPrice(place));
    } else {
        hidePrice();
    }
}

void LeaderboardRow::showPrice(const TournamentResult& record) {
    for (const TournamentResult::Winner& winner : record.winners) {
        // Without a player id no winner matches. The first matching entry decides.
        if (playerId_ && winner.playerId == *playerId_) {
            showPriceText("Won", winner.price);
            return;
        }
    }
    hidePrice();
}

LeaderboardSlots leaderboardSlots(std::optional<double> place, std::optional<double> score,
                                  std::size_t listSize) {
    LeaderboardSlots slots;
    // A score of 0 or NaN, or a place below 1, counts as unranked and leads to places 1 to 3.
    const bool ranked =
        place && score && std::isfinite(*place) && *place >= 1 && !std::isnan(*score) && *score != 0;
    if (!ranked) {
        slots.places = {1, 2, 3};
        return slots;
    }
    const double p = std::floor(*place);
    slots.playerRanked = true;
    slots.playerPlace = p;
    // Near the top the places stay fixed at 1 to 4 and the player takes a slot among them: place 2
    // gives slot 2 and the others 1, 3 and 4.
    if (p <= 4) {
        slots.playerSlot = static_cast<int>(p);
        for (double q = 1; q <= 4; ++q) {
            if (q != p) slots.places.push_back(q);
        }
    } else if (p == static_cast<double>(listSize)) {
        // The last player has nobody below, so the three places above are listed: place 10 of 10
        // gives 7, 8 and 9. playerSlot keeps its initial value.
        slots.places = {p - 3, p - 2, p - 1};
    } else {
        // Elsewhere the player is third, with two places above and one below: place 7 gives 5, 6
        // and 8.
        slots.playerSlot = 3;
        slots.places = {p - 2, p - 1, p + 1};
    }
    return slots;
}

}  // namespace velloran

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/display/Sprite.h"

namespace pf::ui {
class ImageLoader;
}

namespace velloran {

class AlignableLabel;
class TournamentResult;

// One row of the leaderboard: place, profile picture over a guest placeholder, score and, while
// the tournament runs, the prize the place would win (once finished, the prize won). The row owns
// its labels and frame; profile pictures belong to ProfilePictureCache and are only shown here:
// removePicture() takes the current one off without disposing it.
class LeaderboardRow : public pf::display::Sprite {
public:
    // `frameAsset`: the UI bundle's row frame (competitor or player row).
    explicit LeaderboardRow(const std::string& frameAsset);
    ~LeaderboardRow() override;

    void setPlace(const std::string& text);
    void setScore(const std::string& text);
    const std::string& placeText() const;
    const std::string& scoreText() const;

    // Shows the picture of `socialId`, or the placeholder for a guest id (none, or one beginning
    // with "de_", "ap_" or "go_"). The same player id again only stores the ids.
    void setPlayerIds(const std::optional<std::string>& playerId, const std::optional<std::string>& socialId);
    const std::optional<std::string>& playerId() const { return playerId_; }
    static bool isGuestId(const std::optional<std::string>& socialId);

    // The prize the row's place would win: "Price " and ceil(pool x weight / sum) for a place the
    // weights reach; hidden otherwise or without a list.
    void showFuturePrice(const TournamentResult& record);
    // The prize won by the row's player in a finished tournament ("Won"), hidden when none.
    void showPrice(const TournamentResult& record);
    void hidePrice();
    bool isPriceShown() const;
    const std::string& wonText() const;
    const std::string& priceText() const;

    // Takes the current picture and those waiting to go off the row; the cache keeps them.
    void removePicture();
    const std::shared_ptr<pf::ui::ImageLoader>& picture() const { return picture_; }
    std::size_t oldPictureCount() const { return oldPictures_.size(); }

private:
    void onPictureComplete();
    void showPriceText(const std::string& won, double price);

    std::shared_ptr<pf::display::DisplayObject> bgPicture_;
    std::shared_ptr<AlignableLabel> positionLabel_;
    std::shared_ptr<AlignableLabel> scoreLabel_;
    std::shared_ptr<AlignableLabel> wonLabel_;
    std::shared_ptr<pf::display::DisplayObject> priceFrame_;
    std::shared_ptr<AlignableLabel> priceLabel_;
    std::optional<std::string> playerId_;
    std::optional<std::string> facebookId_;
    std::shared_ptr<pf::ui::ImageLoader> picture_;
    std::vector<std::shared_ptr<pf::ui::ImageLoader>> oldPictures_;
    pf::core::Connection pictureComplete_;
};

// Which place each of the leaderboard's four slots shows, from the top: the player's row takes
// `playerSlot` (1 to 4) and the competitor rows the other slots with `places` in order.
struct LeaderboardSlots {
    int playerSlot = 4;
    bool playerRanked = false;  // the player's row shows a place and score
    double playerPlace = 0;
    std::vector<double> places;  // three competitor places, top to bottom
};
// The player stands at `place` with `score` (NaN or absent: no standing) in a list of `listSize`.
LeaderboardSlots leaderboardSlots(std::optional<double> place, std::optional<double> score,
                                  std::size_t listSize);

}  // namespace velloran

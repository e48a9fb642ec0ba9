/*
 * Fetches the cup picture as a child, scales it to a holder's height and detaches it before
 * disposal; without a picture, sizing does nothing.
 */
#include "tournaments/TournamentCup.h"

#include "asset/ImageAsset.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"

namespace velloran {

TournamentCup::TournamentCup() {
    setName("tournamentCup");
    if (const std::shared_ptr<UIAssetsFactory> assets = UIAssetsFactory::getInstance()) {
        picture_ = assets->getImageAsset(UIAssets::TOURNAMENT_CUP);
        if (picture_) addChild(picture_);
    }
}

void TournamentCup::fitHeight(double height) {
    if (!picture_ || picture_->height() <= 0) return;
    const double factor = height / picture_->height();
    // The factor multiplies the scale already set: doubling the height takes a scale of 0.5 to 1.
    picture_->setScale(picture_->scaleX() * factor);
}

void TournamentCup::dispose() {
    if (picture_) {
        removeChild(picture_.get());
        picture_->dispose();
        picture_.reset();
    }
    pf::display::Sprite::dispose();
}

}  // namespace velloran

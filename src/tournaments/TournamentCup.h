#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace velloran {

class ImageAsset;

// The tournament cup picture of the leaderboard and the top-bar widget, sized by its holder.
// dispose() takes the picture off and disposes the cup. Empty while the UI bundle is missing.
class TournamentCup : public pf::display::Sprite {
public:
    TournamentCup();
    static std::shared_ptr<TournamentCup> create() { return std::make_shared<TournamentCup>(); }
    // Scales the cup to that height, its width in proportion.
    void fitHeight(double height);
    void dispose() override;

private:
    std::shared_ptr<ImageAsset> picture_;
};

}  // namespace velloran

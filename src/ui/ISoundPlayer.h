#pragma once

namespace velloran::ui {

// The count sounds a balance display plays when it counts a rise up: short, medium or long by the
// size of the rise. The common SoundPlayer implements it.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;

    virtual void playCountShortSound() = 0;
    virtual void playCountMediumSound() = 0;
    virtual void playCountLongSound() = 0;
};

}  // namespace velloran::ui

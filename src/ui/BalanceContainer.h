#pragma once

#include <memory>
#include <string>

#include "common/ISettableNumber.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace velloran {

class AlignableLabel;
class AssetFactory;
class NumberCounter;
class Scale9Asset;

namespace ui {
class ISoundPlayer;
}

// One on-screen coin balance: a digital number in a nine-slice frame, the unlit digits of a
// fixed-width display behind the lit value. It hears the app-wide balance updates and win
// announcements (unless made with listenToSignals false) and decides by the cause whether to show
// a new balance at once or count up to it with one of three count sounds; then it tells
// balanceContainerUpdated the duration it chose, so that a dialog can count its own coin box in
// step. The counting itself is the NumberCounter's, on the runtime clock.
//
// Owned by the screen that shows it; destroy() cuts every listener and the count.
class BalanceContainer : public pf::display::Sprite, public ISettableNumber {
public:
    struct Options {
        double width = 210;
        double height = 45;
        double bgLength = 10;
        double fontSize = 32;
        bool listenToSignals = true;
        // Whether every shown value is also handed to the top bar (SlotSignals::setTopBarBalance).
        // Off for a display that shows something other than the player's balance.
        bool announceToTopBar = true;
    };

    // Count bands of a counted rise: how long (seconds) and which sound.
    enum class Band { Short, Medium, Long };
    static constexpr double SHORT_DURATION = 0.9;
    static constexpr double MEDIUM_DURATION = 2;
    static constexpr double LONG_DURATION = 4;

    BalanceContainer(std::shared_ptr<AssetFactory> assetFactory, ui::ISoundPlayer& soundPlayer,
                     const std::string& frameAssetName, Options options);
    ~BalanceContainer() override;

    // The value shown or being counted to (not the number on screen in the middle of a count).
    double balance() const;
    // Shows the value at once: no count, no sound, no signal.
    void balance(double value);
    // Counts to the balance over `duration` seconds when it is above 0, else shows it at once; no
    // sound, no signal.
    void updateBalance(double balance, double duration = 0.5);

    const std::shared_ptr<Scale9Asset>& frame() const { return frame_; }
    // The frame's size (scaled): digits wider than the frame do not make the display larger, so
    // that rows of displays keep their places.
    double width() const override;
    double height() const override;
    // Sizes both labels to the frame's current size.
    void validate();

    // ISettableNumber: the lit label shows the grouped value and the top bar hears it.
    void setValueCallback(double value) override;
    void resetCallback() override;

    void destroy();
    // Cuts the listeners and the count but keeps the pictures: for a display whose frame is shared
    // and that its owner takes out without disposing it.
    void unhook();

    // The balance, the cause, and the count duration in seconds (NaN when shown at once).
    pf::core::Signal<double, const std::string&, double> balanceContainerUpdated;

    // The band of a counted rise from `current` to `target` (target above current).
    static Band bandOf(double current, double target);
    // Whether a balance update of that cause counts when it rises.
    static bool causeCounts(const std::string& cause);

    const std::shared_ptr<AlignableLabel>& balanceLabel() const { return balanceLabel_; }
    const std::shared_ptr<AlignableLabel>& balanceBgLabel() const { return balanceBgLabel_; }

private:
    void onUpdateBalance(double balance, const std::string& cause);
    void onShowWinnings(double win, double seconds);

    std::shared_ptr<Scale9Asset> frame_;
    std::shared_ptr<AlignableLabel> balanceBgLabel_;
    std::shared_ptr<AlignableLabel> balanceLabel_;
    std::unique_ptr<NumberCounter> numberCounter_;
    ui::ISoundPlayer* soundPlayer_;
    bool announceToTopBar_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/display/Sprite.h"

namespace pf::ui {
class LayoutGroup;
}

namespace velloran {

class ISlotMachine;
class ThemedButton;
class ThemedPickerList;

// The developer bar along the bottom of the screen, with which a developer (or an end-to-end run)
// forces where each reel of a downloaded game stops: a "Clear" button and one picker per reel whose
// items are "None" and the symbols of that reel's strip, position by position. Picking an item makes
// every later spin stop that reel on that position (the game's overrideReelStop); "None" or "Clear"
// gives the reel back to the draw. It shows while the pay table is open over a downloaded game and
// is filled again only when that is another game than last time; the choices stay when it hides.
//
// The main controller makes it in development and staging environments only (isWanted) and keeps it
// for the whole run; it asks `shownGame` for the game on screen whenever it shows.
class GaffControls : public pf::display::Sprite {
public:
    static constexpr std::size_t kPickers = 5;
    // The bar's height in reference units (times the UI scale).
    static constexpr double kHeight = 100;

    using ShownGame = std::function<std::shared_ptr<ISlotMachine>()>;

    explicit GaffControls(ShownGame shownGame);
    ~GaffControls() override;
    static std::shared_ptr<GaffControls> create(ShownGame shownGame);

    // True for an environment whose lower-cased name holds "dev" or "stage".
    static bool isWanted(const std::string& environment);

    const std::shared_ptr<ThemedButton>& clearButton() const { return clear_; }
    const std::vector<std::shared_ptr<ThemedPickerList>>& pickers() const { return pickers_; }

private:
    void build();
    void show();
    void pick(std::size_t picker);
    void clear();

    ShownGame shownGame_;
    double scale_;
    std::shared_ptr<pf::ui::LayoutGroup> group_;
    std::shared_ptr<ThemedButton> clear_;
    std::vector<std::shared_ptr<ThemedPickerList>> pickers_;
    std::weak_ptr<ISlotMachine> filled_;
    bool filling_ = false;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran

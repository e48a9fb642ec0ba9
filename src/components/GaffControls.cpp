/*
 * Drives a bar of pickers that force reel stops in the game on screen. build() creates the
 * controls once and ties their visibility to the pay table signals; show() then fills the pickers
 * from the game's reel strips, and pick() and clear() pass choices on through overrideReelStop().
 * The game is asked for afresh in each of these three, never kept alive here: filled_ is a weak
 * reference that only tells whether the pickers already match it. filling_ separates changes made
 * by show() from those of the user.
 */
#include "components/GaffControls.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "common/DebugConsole.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "games/common/ISlotMachine.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"
#include "games/dynamicgame/DynamicGame.h"
#include "platform/json/Fields.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ListCollection.h"
#include "theme/StyleNames.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

// Unscaled sizes; build() multiplies them by scale_.
constexpr double kItemWidth = 150;
constexpr double kItemHeight = 100;
constexpr double kMargin = 5;

// `index` is the stop passed to overrideReelStop(), with -1 for "None"; `name` is the field the
// pickers display.
pf::ui::ListCollection::Item item(const std::string& name, int32_t index) {
    return pf::json::Value{{"name", name}, {"index", index}};
}

}  // namespace

GaffControls::GaffControls(ShownGame shownGame)
    : shownGame_(std::move(shownGame)), scale_(SizeConfig::UI_SCALE_FACTOR) {}

GaffControls::~GaffControls() = default;

// Use this instead of the constructor, which leaves the bar without children, pickers or signal
// connections until build() has run.
std::shared_ptr<GaffControls> GaffControls::create(ShownGame shownGame) {
    auto bar = std::make_shared<GaffControls>(std::move(shownGame));
    bar->build();
    return bar;
}

bool GaffControls::isWanted(const std::string& environment) {
    std::string name = environment;
    // Lower-casing makes the match ignore case: "Dev-2" becomes "dev-2" and matches. The lambda
    // takes unsigned char because std::tolower is undefined for negative values other than EOF. An
    // empty name gives false.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("dev") != std::string::npos || name.find("stage") != std::string::npos;
}

void GaffControls::build() {
    setName("gaffControls");
    auto layout = std::make_shared<pf::ui::HorizontalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Left;
    layout->verticalAlign = pf::ui::VerticalAlign::Middle;
    layout->setPadding(kMargin * scale_);
    group_ = pf::ui::LayoutGroup::create(layout);
    group_->setWidth(SizeConfig::GAME_WIDTH);
    addChild(group_);

    clear_ = ThemedButton::create();
    clear_->setName("gaffClear");
    clear_->setLabel("Clear");
    clear_->setSize(kItemWidth * scale_, kItemHeight * scale_);
    group_->addChild(clear_);
    connections_ += clear_->onTriggered.add([this] { clear(); });

    // Names count from 1 but the captured index from 0: "gaffReel1" calls pick(0). `r` is captured
    // by value, as the callback outlives the loop.
    for (std::size_t r = 0; r < kPickers; ++r) {
        auto picker = ThemedPickerList::create();
        picker->setName("gaffReel" + std::to_string(r + 1));
        picker->styleNameList().add(StyleNames::PICKER_LIST);
        picker->setSize(kItemWidth * scale_, kItemHeight * scale_);
        picker->setLabelField("name");
        picker->setPrompt("None");
        picker->setDataProvider(std::make_shared<pf::ui::ListCollection>());
        group_->addChild(picker);
        connections_ += picker->onChange.add([this, r] { pick(r); });
        pickers_.push_back(std::move(picker));
    }
    setVisible(false);
    connections_ += SlotSignals::paytableShown.add([this] { show(); });
    connections_ += SlotSignals::paytableClosed.add([this] { setVisible(false); });
}

void GaffControls::show() {
    const std::shared_ptr<ISlotMachine> game = shownGame_ ? shownGame_() : nullptr;
    // Built-in games are not served.
    if (!game || !std::dynamic_pointer_cast<DynamicGame>(game)) {
        return;
    }
    const ISlotMachine::Strips strips = game->getReelLayouts();
    // An expired filled_ locks to null and so differs from the current game, which causes a
    // refill. For the same game the lists and selections are left alone.
    if (filled_.lock() != game) {
        if (!strips.empty()) {
            const std::shared_ptr<ISlotMachineConfig> config = game->getConfig();
            const auto symbols = config ? config->symbols() : nullptr;
            // Replacing the items and the selection can fire onChange; pick() ignores such events
            // while this is set, so filling does not override a reel.
            filling_ = true;
            for (std::size_t r = 0; r < pickers_.size(); ++r) {
                // With three strips, pickers 0 to 2 are used, while 3 and 4 are hidden and also
                // taken out of the layout so that they leave no gap.
                const bool used = r < strips.size();
                pickers_[r]->setVisible(used);
                pickers_[r]->setIncludeInLayout(used);
                // "None" comes first, so strip position p sits at list position p + 1. A strip {7,
                // 2} gives "None" with index -1, then symbol 7 with index 0 and symbol 2 with
                // index 1. A symbol that cannot be found is listed by its number.
                std::vector<pf::ui::ListCollection::Item> items{item("None", -1)};
                if (used) {
                    for (std::size_t p = 0; p < strips[r].size(); ++p) {
                        const std::shared_ptr<Symbol>& symbol =
                            symbols ? symbols->get(strips[r][p]) : nullptr;
                        items.push_back(item(symbol ? symbol->name : std::to_string(strips[r][p]),
                                             static_cast<int32_t>(p)));
                    }
                }
                pickers_[r]->setDataProvider(std::make_shared<pf::ui::ListCollection>(std::move(items)));
                pickers_[r]->setSelectedIndex(-1);
            }
            filling_ = false;
        }
        filled_ = game;
    }
    // A game that reports no strips keeps the bar hidden.
    setVisible(!strips.empty());
    DebugConsole::getInstance().debug("gaff controls " + std::string(strips.empty() ? "hidden" : "shown") +
                                      " for " + game->getName());
}

void GaffControls::pick(std::size_t picker) {
    const std::shared_ptr<ThemedPickerList>& list = pickers_[picker];
    const std::shared_ptr<ISlotMachine> game = shownGame_ ? shownGame_() : nullptr;
    // A negative selection comes from clear() or show() resetting the list, not from choosing
    // "None", which is item 0.
    if (filling_ || list->selectedIndex() < 0 || !game) {
        return;
    }
    if (picker < game->getReelLayouts().size()) {
        const pf::json::Value chosen = list->selectedItem();
        // The stop is read from the item, not from its list position, which "None" shifts by one:
        // the fourth item, at list position 3, carries stop 2. An item without an index counts as
        // -1, the same as "None".
        const int32_t stop = pf::json::getInt32(chosen, "index", -1);
        game->overrideReelStop(static_cast<int32_t>(picker), stop);
        DebugConsole::getInstance().debug("gaff reel " + std::to_string(picker + 1) + " stops at " +
                                          std::to_string(stop));
    }
    list->validate();
}

// Does nothing, not even to the selections, when there is no game or it has no strips.
void GaffControls::clear() {
    const std::shared_ptr<ISlotMachine> game = shownGame_ ? shownGame_() : nullptr;
    if (!game || game->getReelLayouts().empty()) {
        return;
    }
    for (std::size_t r = 0; r < pickers_.size(); ++r) {
        game->overrideReelStop(static_cast<int32_t>(r), -1);
        // If this fires onChange, pick() returns on the negative selection, so the override above
        // is not sent twice.
        pickers_[r]->setSelectedIndex(-1);
    }
    DebugConsole::getInstance().debug("gaff reels cleared");
}

}  // namespace velloran

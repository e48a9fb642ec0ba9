// The hand-built titles on screen: each game whole (background, banner, reels) in panels, its
// reels at rest, spinning and winning, its top banner in its states and its reel border plain,
// darkened and lit.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GalleryPages.h"
#include "ReelArtPages.h"
#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "games/common/GameState.h"
#include "games/common/ITopBanner.h"
#include "games/greyjasper/GreyJasper.h"
#include "games/handbuilt/HandBuiltGame.h"
#include "games/handbuilt/HandBuiltReelsBorder.h"
#include "games/noblehues/NobleHues.h"
#include "games/violetgarnets/VioletGarnets.h"
#include "platform/core/Random.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "player/Balance.h"

namespace velloran::gallery {

namespace {

using pf::display::Sprite;
using Keep = std::vector<std::shared_ptr<void>>;

// Panels show the game at this share of its size; the grid spacing and the label's place under a
// panel are computed from it too.
constexpr double kPanelScale = 0.45;

// Draws that land the given stops, queued spin by spin; past the queue, stop 1 of every reel.
class StopsRandom : public pf::core::Random {
public:
    StopsRandom(const std::array<std::vector<int32_t>, 3>& weights, int32_t drawRange, bool gated)
        : weights_(weights), drawRange_(drawRange), gated_(gated) {}

    // Turns each stop into the uniform value that makes the weighted draw choose it. With weights
    // 3, 2, 5 and stop 2, the entry is 1, the weights before it add up to 3, and the value queued
    // is 3.5 / drawRange. Scaled back up it gives 3.5, inside entry 1, which covers 3 up to 5.
    // Stops must lie between 0 and the reel's length less one.
    void land(const std::array<int32_t, 3>& stops) {
        for (std::size_t r = 0; r < 3; ++r) {
            // Weights are shifted by one: stop s owns entry s - 1, stop 0 the last.
            const auto& w = weights_[r];
            const auto n = static_cast<int32_t>(w.size());
            // Adding n before the remainder keeps stop 0 from going negative: it becomes n - 1,
            // the last entry, while stop 1 becomes 0.
            const int32_t entry = (stops[r] + n - 1) % n;
            int32_t draw = 0;
            for (int32_t i = 0; i < entry; ++i) {
                draw += w[static_cast<std::size_t>(i)];
            }
            // Aiming half a unit past the lower bound keeps rounding in the division and the later
            // multiplication from falling into the entry before.
            values_.push_back((draw + 0.5) / drawRange_);
        }
        // Values are taken in the order queued, so this one has to follow the three stops. One
        // value too many or too few would shift the draws of the next spin.
        if (gated_) {
            values_.push_back(0.95);  // the near-miss gate stays shut
        }
    }
    double uniform() override {
        // Zero falls into the first entry of a reel, which is stop 1, so a game that draws without
        // a queued spin still gets a fixed result.
        if (values_.empty()) {
            return 0.0;
        }
        const double v = values_.front();
        values_.pop_front();
        return v;
    }

private:
    // Held by reference, not copied: the table passed in must outlive this object. The titles
    // below pass the one inside their rules' definition.
    const std::array<std::vector<int32_t>, 3>& weights_;
    int32_t drawRange_;
    bool gated_;
    std::deque<double> values_;
};

// What the pages need to know about one title, so that the same three page functions serve them
// all. It is copied into the page lambdas, which is why the weights are a pointer and the game is
// made by a function.
struct Title {
    std::string name;
    std::function<std::shared_ptr<HandBuiltGame>(pf::core::Random&)> make;
    const std::array<std::vector<int32_t>, 3>* weights;
    int32_t drawRange;
    std::array<int32_t, 3> winningStops;
    std::string winningNote;
    bool gated = true;  // a near-miss gate draw follows the stops
};

// The winning stops are positions on the strip, not weight entries: land() turns 10, 1 and 15 into
// entries 9, 0 and 14. The gated field is left out and so keeps its default of true.
Title violetGarnets() {
    return {.name = "VioletGarnets",
            .make = [](pf::core::Random& random) { return std::make_shared<VioletGarnets>(random); },
            .weights = &VioletGarnetsRules::definition().reelWeights,
            .drawRange = VioletGarnetsRules::DRAW_RANGE,
            .winningStops = {10, 1, 15},
            .winningNote = "violet seven x 3: 200 x the bet, band 4"};
}

// This title draws no gate value after its stops, so gated is off and land() queues three values
// per spin instead of four.
Title nobleHues() {
    return {.name = "NobleHues",
            .make = [](pf::core::Random& random) { return std::make_shared<NobleHues>(random); },
            .weights = &NobleHuesRules::definition().reelWeights,
            .drawRange = NobleHuesRules::DRAW_RANGE,
            .winningStops = {13, 1, 12},
            .winningNote = "red seven x 3: 20 x the bet, band 3, all three centre symbols",
            .gated = false};
}

Title greyJasper() {
    return {.name = "GreyJasper",
            .make = [](pf::core::Random& random) { return std::make_shared<GreyJasper>(random); },
            .weights = &GreyJasperRules::definition().reelWeights,
            .drawRange = GreyJasperRules::DRAW_RANGE,
            .winningStops = {11, 1, 4},
            .winningNote = "seven x 3: 80 x the bet, band 4"};
}

// Call this before the first panel, since games are built against these globals: a clean game
// state, a single bet of 100 and a balance large enough for the spins. The entry put into keep
// resets the game state again when the page is released.
void prepare(Keep& keep) {
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    GameState::resetForTests();
    BetLevelConfig::setBetLevels({100});
    BetLevelConfig::setBetLevel(0);
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1.0e9);
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) { GameState::resetForTests(); }));
}

void heading(pf::display::Stage& stage, const std::string& title, const std::string& note) {
    caption(stage, title, note);
}

// One game, whole, in a clipped panel of the game area's size, built and shown.
struct Panel {
    std::shared_ptr<HandBuiltGame> game;
    std::shared_ptr<StopsRandom> random;
};

// Builds a game on its own random source and puts it into a clipped, scaled area inside an
// unscaled box. It does not call show(); spin() does that for the panels that need it. The clocks
// it advances are shared, so building a panel also moves the panels built before it on by 0.3 s.
Panel panel(pf::display::Stage& stage, const Title& title, double x, double y, const std::string& note,
            Keep& keep) {
    auto random = std::make_shared<StopsRandom>(*title.weights, title.drawRange, title.gated);
    auto game = title.make(*random);
    auto box = Sprite::create();
    box->setPosition(x, y);
    stage.addChild(box);
    auto area = Sprite::create();
    area->setScale(kPanelScale);
    // The clip is given in the area's own coordinates, before scaling, hence the full game size.
    area->setClipRect(pf::display::Rectangle{0, 0, static_cast<double>(SizeConfig::GAME_WIDTH),
                                             static_cast<double>(SizeConfig::GAME_HEIGHT)});
    box->addChild(area);
    game->init(Sprite::create(), nullptr);
    area->addChild(game);
    advanceClocks(0.3);
    auto label = pf::text::TextField::create(
        note, pf::text::ElementFormat{pf::text::FontDescription{"Oswald", pf::text::FontWeight::Normal}, 14,
                                      0xDDDDDD, 1});
    // The label belongs to the box and not to the scaled area, so its text keeps its size and its
    // position has to apply the scale itself.
    label->setPosition(0, SizeConfig::GAME_HEIGHT * kPanelScale + 4);
    box->addChild(label);
    // The game was given a plain reference to this source and draws from it on later spins, so
    // keep must hold it even where the caller drops the returned Panel.
    keep.push_back(random);
    keep.push_back(std::shared_ptr<void>(nullptr, [game](void*) { game->destroy(); }));
    return {game, random};
}

// Columns are one scaled game width plus 16 apart: for a width of 1000 they start at 12, 478 and
// 944. Rows leave 30 below each panel, where the label goes.
double column(int i) {
    return 12 + i * (SizeConfig::GAME_WIDTH * kPanelScale + 16);
}
double row(int i) {
    return 50 + i * (SizeConfig::GAME_HEIGHT * kPanelScale + 30);
}

// The stops must be queued before the button signal, because the spin takes its draws from the
// queue. The signal names no game, so the panel's game is shown just before it and hidden again
// afterwards, ahead of the next panel's spin.
void spin(const Panel& p, const std::array<int32_t, 3>& stops, double seconds) {
    p.random->land(stops);
    p.game->show();
    SlotSignals::spinButtonPressed.dispatch();
    advanceClocks(seconds);
    p.game->hide();
}

void reelsPage(pf::display::Stage& stage, const Title& title, Keep& keep) {
    prepare(keep);
    heading(stage, title.name + " reels", "at rest as built, spinning 0.5 s in, and winning");
    panel(stage, title, column(0), row(0), "at rest, as built (stop 1 of every reel)", keep);
    spin(panel(stage, title, column(1), row(0), "spinning, 0.5 s after SPIN", keep), {5, 6, 7}, 0.5);
    // The caption promises 0.4 s after the stop, so the 2.6 s allow 2.2 s for the spin itself.
    spin(panel(stage, title, column(0), row(1), title.winningNote + ", 0.4 s after the stop", keep),
         title.winningStops, 2.6);
    stage.setColor(0x14161B);
}

void topBannerPage(pf::display::Stage& stage, const Title& title, Keep& keep) {
    prepare(keep);
    heading(stage, title.name + " top banner", "just built, and playing its labels");
    struct State {
        const char* label;
        int times;
        const char* note;
    };
    // A null label marks the banner that is left untouched. In the other rows a count of 0 stands
    // for endless play, as the captions say.
    const State states[] = {{nullptr, 0, "just built"},
                            {"welcome", 0, "\"welcome\" endlessly, 0.4 s in"},
                            {"winSmall", 1, "\"winSmall\" once, 0.4 s in"},
                            {"winMedium", 4, "\"winMedium\" 4 times, 0.4 s in"},
                            {"jackpot", 15, "\"jackpot\" 15 times, 0.4 s in"}};
    int i = 0;
    std::vector<Panel> panels;
    for (const State& s : states) {
        panels.push_back(panel(stage, title, column(i % 3), row(i / 3), s.note, keep));
        ++i;
    }
    // Playing waits until all the panels exist. Had "welcome" been started when its own panel was
    // built, the three panels after it would have added 0.9 s, and it would stand 1.3 s in instead
    // of 0.4. The index k fits both lists because the panels were added in the order of the
    // states.
    for (std::size_t k = 0; k < panels.size(); ++k) {
        if (states[k].label) {
            panels[k].game->getTopBanner()->play(states[k].label, states[k].times);
        }
    }
    advanceClocks(0.4);
    stage.setColor(0x14161B);
}

void reelBorderPage(pf::display::Stage& stage, const Title& title, Keep& keep) {
    prepare(keep);
    heading(stage, title.name + " reel border", "plain, darkened while the reels spin, and lit after a win");
    const auto plain = panel(stage, title, column(0), row(0), "plain (reset)", keep);
    const auto dark = panel(stage, title, column(1), row(0), "darkened (spin)", keep);
    const auto lit = panel(stage, title, column(2), row(0), "lit (win)", keep);
    // The three borders are set after the last panel is built, so that each has run for just the
    // 0.1 s below.
    plain.game->getReelsBorder()->reset();
    dark.game->getReelsBorder()->spin();
    lit.game->getReelsBorder()->win(0.5, 0.306);
    advanceClocks(0.1);
    stage.setColor(0x14161B);
}

std::vector<GalleryPage> handBuiltTitlePages() {
    std::vector<GalleryPage> pages;
    // Adds three pages for a title, with ids such as "violet_garnets_reels". The page lambdas
    // capture the title by value, because the argument is a temporary that is gone when a page is
    // drawn.
    const auto add = [&pages](const std::string& id, const Title& title) {
        pages.push_back({id + "_reels", title.name + "'s reels at rest, spinning and winning",
                         [title](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
                             reelsPage(stage, title, keep);
                         }});
        pages.push_back({id + "_top_banner", title.name + "'s top banner in its states",
                         [title](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
                             topBannerPage(stage, title, keep);
                         }});
        pages.push_back({id + "_reel_border", title.name + "'s reel border plain, darkened and lit",
                         [title](pf::display::Stage& stage, const GalleryPaths&, Keep& keep) {
                             reelBorderPage(stage, title, keep);
                         }});
    };
    add("violet_garnets", violetGarnets());
    add("noble_hues", nobleHues());
    add("grey_jasper", greyJasper());
    return pages;
}

}  // namespace

const GalleryPageSet kHandBuiltTitlePages{"HandBuiltTitlePages", handBuiltTitlePages};

}  // namespace velloran::gallery

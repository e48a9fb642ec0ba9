// The controls of the bottom bar: the bet list through the bet amounts a game disables and
// enables, the player's choice on it and a bet index changed elsewhere, and the special offer with
// its sale countdown.
#include "components/bottombar/BottomBarFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/NumberFormatUtil.h"
#include "components/bottombar/NumberContainer.h"
#include "events/PlayerEvent.h"
#include "platform/core/Clock.h"
#include "platform/ui/ListCollection.h"
#include "store/Coin.h"
#include "tests/src/components/bottombar/BottomBarTestSupport.h"
#include "time/Ticker.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Reads the picker's own data provider rather than the bet table, so the result is what the player
// would see, top row first. Each item must hold a std::string, since get asks for exactly that
// type.
std::vector<std::string> listTexts(const ThemedPickerList& list) {
    std::vector<std::string> out;
    for (const auto& item : list.dataProvider()->items()) out.push_back(item.get<std::string>());
    return out;
}

// ---- Bet amounts taken out and put back ----

// What a game that disables those amounts does when shown: the table takes them out, then the
// list and the bet field hear of it. Answers the amounts taken.
std::vector<double> gameTakesOut(const std::vector<double>& amounts) {
    // Keeps the amounts the table reports as taken, because the request may name some it does not
    // hold. The table is changed before either dispatch, so the handlers already read the
    // shortened table when they run.
    std::vector<double> taken = BetLevelConfig::takeOutBetLevels(amounts);
    SlotSignals::disableBetLevels.dispatch(taken);
    SlotSignals::updateBetLevel.dispatch();
    return taken;
}

// The same game destroyed: the table gets them back.
void gameGivesBack(const std::vector<double>& amounts) {
    // Same order as above: table first, then the list's signal, then the bet field's. Pass the
    // amounts that takeOutBetLevels returned or that are known to have been in the table.
    BetLevelConfig::putBackBetLevels(amounts);
    SlotSignals::enableBetLevels.dispatch(amounts);
    SlotSignals::updateBetLevel.dispatch();
}

// One edit of the table 100, 200, 500, 1000 and its undoing. Indexes count from the lowest amount,
// while the list strings run from the highest down.
struct BetEditCase {
    const char* name;
    double chosen;  // bet index at the start
    std::vector<double> disabled;
    std::vector<double> levelsAfter;
    std::vector<std::string> listAfter;
    // The index into the shortened table, not into the full one. 500 has index 2 in the full table
    // and index 0 once 100 and 200 are gone.
    double indexAfter;
    std::vector<double> levelsRestored;
    double indexRestored;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure.
// Without it the struct would be dumped as raw bytes.
void PrintTo(const BetEditCase& c, std::ostream* out) {
    *out << c.name;
}

class BetLevelEdits : public BottomBarTest, public ::testing::WithParamInterface<BetEditCase> {};

// Follows one bar through taking out and giving back, checking table, list, selection and bet
// field after each half. The rule behind the selection checks is list index = count - 1 - table
// index: with four amounts and index 2 chosen, row 1 is selected, and that row reads "500".
TEST_P(BetLevelEdits, KeepTheAmountsAndTheListTheSameSetInReverseOrder) {
    const BetEditCase& c = GetParam();
    BetLevelConfig::setBetLevel(c.chosen);
    BottomBar& made = makeBar();
    const auto& list = *made.betLevelList();
    EXPECT_THAT(listTexts(list), ElementsAre("1,000", "500", "200", "100"));
    EXPECT_EQ(list.selectedIndex(), 3 - static_cast<int>(c.chosen));

    // From here the case's request and the amounts really taken can differ, and the second half of
    // the test has to use the latter.
    const std::vector<double> taken = gameTakesOut(c.disabled);
    EXPECT_THAT(BetLevelConfig::betLevels(), ElementsAreArray(c.levelsAfter));
    EXPECT_THAT(listTexts(*made.betLevelList()), ElementsAreArray(c.listAfter));
    EXPECT_EQ(BetLevelConfig::betLevel(), c.indexAfter);
    // The count comes from the shortened table, since the mirrored index depends on its length.
    // For levels 200, 500, 1000 and index 0 the selected row is 3 - 0 - 1 = 2, the bottom one.
    const int count = static_cast<int>(c.levelsAfter.size());
    EXPECT_EQ(made.betLevelList()->selectedIndex(), count - static_cast<int>(c.indexAfter) - 1);
    EXPECT_EQ(made.betContainer()->valueLabel()->text(),
              NumberFormatUtil::format(c.levelsAfter[static_cast<std::size_t>(c.indexAfter)]));

    // Gives back what was taken, not c.disabled, which in the last case also holds 300 and a
    // second 100.
    gameGivesBack(taken);
    EXPECT_THAT(BetLevelConfig::betLevels(), ElementsAreArray(c.levelsRestored));
    EXPECT_EQ(BetLevelConfig::betLevel(), c.indexRestored);
    // Builds the expected rows from the restored table by walking it backwards, so the list is
    // checked against the table's order and the bar's number format at once.
    std::vector<std::string> reversed;
    for (auto it = c.levelsRestored.rbegin(); it != c.levelsRestored.rend(); ++it) {
        reversed.push_back(NumberFormatUtil::format(*it));
    }
    EXPECT_THAT(listTexts(*made.betLevelList()), ElementsAreArray(reversed));
    EXPECT_EQ(made.betLevelList()->selectedIndex(),
              static_cast<int>(c.levelsRestored.size()) - static_cast<int>(c.indexRestored) - 1);

    // Updating the list's selection from code must not look like a new choice. If it did, the list
    // would send an updateBetLevel of its own and record a bet change on top of the two the
    // helpers dispatch.
    EXPECT_THAT(takeSent(), ElementsAre("updateBetLevel", "updateBetLevel"))
        << "the game's one per edit, no second round from the list";
    EXPECT_THAT(actions(), IsEmpty()) << "edits are not the player's choice";
}

// The index follows the amount, not the position. With 500 chosen, removing 100 and 200 moves the
// index from 2 to 0, and restoring them moves it back to 2. If the chosen amount itself goes, the
// index stays where it is and names the next one up: 100 becomes 500, and the restored index is 2,
// not the old 0. Removing the chosen top amount leaves no next one, so the index falls back to 0,
// the lowest bet, and stays there after the restore.
INSTANTIATE_TEST_SUITE_P(Cases, BetLevelEdits,
                         ::testing::Values(BetEditCase{.name = "ChosenAmountStays",
                                                       .chosen = 2,
                                                       .disabled = {100, 200},
                                                       .levelsAfter = {500, 1000},
                                                       .listAfter = {"1,000", "500"},
                                                       .indexAfter = 0,
                                                       .levelsRestored = {100, 200, 500, 1000},
                                                       .indexRestored = 2},
                                           BetEditCase{.name = "ChosenAmountTakenOutTheIndexNamesTheNext",
                                                       .chosen = 0,
                                                       .disabled = {100, 200},
                                                       .levelsAfter = {500, 1000},
                                                       .listAfter = {"1,000", "500"},
                                                       .indexAfter = 0,
                                                       .levelsRestored = {100, 200, 500, 1000},
                                                       .indexRestored = 2},
                                           BetEditCase{.name = "TopAmountTakenOutWhileChosen",
                                                       .chosen = 3,
                                                       .disabled = {1000},
                                                       .levelsAfter = {100, 200, 500},
                                                       .listAfter = {"500", "200", "100"},
                                                       .indexAfter = 0,
                                                       .levelsRestored = {100, 200, 500, 1000},
                                                       .indexRestored = 0},
                                           BetEditCase{.name = "UnknownAndRepeatedAmountsAreSkipped",
                                                       .chosen = 1,
                                                       .disabled = {300, 100, 100},
                                                       .levelsAfter = {200, 500, 1000},
                                                       .listAfter = {"1,000", "500", "200"},
                                                       .indexAfter = 0,
                                                       .levelsRestored = {100, 200, 500, 1000},
                                                       .indexRestored = 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Recreated textures make the bar build a new list. Handlers still tied to the first one would
// leave the visible list with its "100" row, so the edit after the rebuild has to show up in the
// current list.
TEST_F(BottomBarTest, TheEditHandlersActOnTheListBuiltLast) {
    BottomBar& made = makeBar();
    const auto first = made.betLevelList();
    SlotSignals::themeRecreatedTextures.dispatch();
    ASSERT_NE(made.betLevelList(), first);
    gameTakesOut({100});
    EXPECT_THAT(BetLevelConfig::betLevels(), ElementsAre(200, 500, 1000)) << "edited once";
    EXPECT_THAT(listTexts(*made.betLevelList()), ElementsAre("1,000", "500", "200"));
    // The bar starts on 500, which is index 1 of the three amounts left, so the row is 3 - 1 - 1 =
    // 1.
    EXPECT_EQ(made.betLevelList()->selectedIndex(), 1);
}

// The start game is shown before the bar is built: the bar finds the table already short.
TEST_F(BottomBarTest, ABarBuiltAfterAGameTookAmountsOutShowsTheTableItLeft) {
    // Only the table is changed, with no signal, because there is no bar yet to hear one. The bar
    // has to read the current table while it is being built.
    BetLevelConfig::takeOutBetLevels({100});
    BottomBar& made = makeBar();
    EXPECT_THAT(listTexts(*made.betLevelList()), ElementsAre("1,000", "500", "200"));
    EXPECT_EQ(made.betLevelList()->selectedIndex(), 1);
    EXPECT_EQ(made.betContainer()->valueLabel()->text(), "500");

    // The amount is one the list has never shown, so the handler has to insert a row instead of
    // bringing back a remembered one. The chosen 500 keeps its place in the field although its
    // index shifts.
    gameGivesBack({100});
    EXPECT_THAT(listTexts(*made.betLevelList()), ElementsAre("1,000", "500", "200", "100"));
    EXPECT_EQ(made.betContainer()->valueLabel()->text(), "500");
}

// ---- Choosing a bet ----

TEST_F(BottomBarTest, TheBetFieldOpensTheListAndAChoiceSetsTheBet) {
    BottomBar& made = makeBar();
    GameState::getInstance().isAutoSpinning = true;
    tap("betContainer");
    ASSERT_TRUE(made.betLevelList()->isOpen());
    EXPECT_THAT(takeSent(), ElementsAre("stopAutoSpin"));

    // Row 0 is the highest amount. In a table of four it maps to index 4 - 0 - 1 = 3, which is
    // 1,000.
    made.betLevelList()->list()->onTriggered.dispatch(0);
    EXPECT_EQ(BetLevelConfig::betLevel(), 3);
    EXPECT_FALSE(made.betLevelList()->isOpen());
    EXPECT_EQ(made.betContainer()->valueLabel()->text(), "1,000");
    EXPECT_THAT(actions(), ElementsAre("show betlevels", "change betlevel 1000"));
    // The earlier takeSent call emptied the record, so this sees only what the choice itself sent.
    EXPECT_THAT(takeSent(), ElementsAre("updateBetLevel"));
}

// Moving the list's selection from code, here from 500 to 100, is reported like a choice: it
// records an action and sends a second updateBetLevel. That second round finds the selection
// already right and stops. A handler that reselected without such an end would loop forever.
TEST_F(BottomBarTest, ABetIndexChangedElsewhereEndsAfterOneExtraRound) {
    BottomBar& made = makeBar();
    BetLevelConfig::setBetLevel(0);
    SlotSignals::updateBetLevel.dispatch();
    EXPECT_EQ(made.betLevelList()->selectedIndex(), 3);
    EXPECT_EQ(BetLevelConfig::betLevel(), 0);
    EXPECT_EQ(made.betContainer()->valueLabel()->text(), "100");
    EXPECT_THAT(actions(), ElementsAre("change betlevel 100"));
    EXPECT_THAT(takeSent(), ElementsAre("updateBetLevel", "updateBetLevel")) << "ours, then the list's one";
}

// The table shrinks from four amounts to two, and the starting index 2 would name nothing in it.
// The index is therefore set to 1 before the dispatch, and the list must take the new rows before
// it selects row 2 - 1 - 1 = 0.
TEST_F(BottomBarTest, ANewBetTableReachesTheListWithoutARangeError) {
    BottomBar& made = makeBar();
    BetLevelConfig::setBetLevels({50, 100});
    BetLevelConfig::setBetLevel(1);
    SlotSignals::updateBetLevel.dispatch();
    EXPECT_THAT(listTexts(*made.betLevelList()), ElementsAre("100", "50"));
    EXPECT_EQ(made.betLevelList()->selectedIndex(), 0);
}

// preSpin switches the utilities off, and a tap on the field must then neither open the list nor
// record an action.
TEST_F(BottomBarTest, TheBetFieldTakesNoTouchWhileUtilitiesAreOff) {
    BottomBar& made = makeBar();
    SlotSignals::preSpin.dispatch();
    tap("betContainer");
    EXPECT_FALSE(made.betLevelList()->isOpen());
    EXPECT_THAT(actions(), IsEmpty());
}

// ---- The special offer ----

class SpecialOfferTest : public BottomBarTest {
protected:
    void SetUp() override {
        BottomBarTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before the fixture is used further.
        if (IsSkipped()) return;
        coin = offer(1250000, "$4.99");
    }
    // A promotion event with the sale switched on, ending that many seconds from now.
    void startSale(double secondsLeft) {
        auto event = std::make_shared<PlayerEvent>();
        event->features = {"sale"};
        // The end time is in wall clock milliseconds, so the seconds are multiplied by 1000: 125
        // gives now + 125000.
        event->endTime = static_cast<double>(pf::core::Clock::runtime().wallMs()) + secondsLeft * 1000;
        promotion->current = event;
    }
    // Only clears the event and tells nobody. The bar learns of the end at its next
    // showSpecialOffer.
    void endSale() { promotion->current.reset(); }
    // Valid only while the bar exists, so call makeBar() first and do not use it or the two text
    // helpers after bar.reset().
    BottomBarFactory& factory() { return bar->factory(); }
    std::string price() { return factory().offerPriceLabel()->text(); }
    std::string time() { return factory().offerTimeLabel()->text(); }

    std::shared_ptr<Coin> coin;
};

// Goes in through the signal first and then through a direct call. No sale is running, so there is
// a price but no countdown text and no ticker.
TEST_F(SpecialOfferTest, ShowsThePackageAndBuysItOnATap) {
    BottomBar& made = makeBar();
    SlotSignals::updateSpecialOffer.dispatch(coin);
    EXPECT_TRUE(made.specialOfferButton()->visible());
    EXPECT_EQ(factory().offerAmountLabel()->text(), "1,250,000 COINS!");
    EXPECT_EQ(price(), "ONLY: $4.99");
    EXPECT_EQ(time(), "");
    EXPECT_EQ(factory().saleTicker(), nullptr);

    made.showSpecialOffer(coin);  // shown again: still one purchase per tap
    tap("specialOfferButton");
    EXPECT_THAT(actions(), ElementsAre("daily offer - button"));
    EXPECT_THAT(takeSent(), ElementsAre("stopAutoSpin", "buyCoins"));
}

// A package without a price is ignored as a whole: coin, amount and visibility stay those of the
// package shown before, so the 99 coins never appear.
TEST_F(SpecialOfferTest, AnUnpricedPackageChangesNothing) {
    BottomBar& made = makeBar();
    made.showSpecialOffer(coin);
    made.showSpecialOffer(offer(99, std::nullopt));
    EXPECT_EQ(factory().specialOfferCoin(), coin);
    EXPECT_EQ(factory().offerAmountLabel()->text(), "1,250,000 COINS!");
    EXPECT_TRUE(made.specialOfferButton()->visible());
}

TEST_F(SpecialOfferTest, ASaleCountsDownAndItsEndRestoresThePrice) {
    BottomBar& made = makeBar();
    startSale(125);
    made.showSpecialOffer(coin);
    ASSERT_NE(factory().saleTicker(), nullptr);
    // One second off 125 leaves 124, shown as two minutes and four seconds.
    run(1000);
    EXPECT_EQ(time(), "02:04");
    run(1000);
    EXPECT_EQ(time(), "02:03");
    // Compares the ticker's address across two calls. A second ticker for the same sale would be a
    // second countdown writing to one label.
    const Ticker* attached = factory().saleTicker();
    made.showSpecialOffer(coin);
    EXPECT_EQ(factory().saleTicker(), attached) << "one countdown while the sale runs";

    endSale();
    made.showSpecialOffer(coin);
    EXPECT_EQ(factory().saleTicker(), nullptr);
    EXPECT_EQ(price(), "ONLY: $4.99");
    EXPECT_EQ(time(), "");
    run(2000);
    EXPECT_EQ(time(), "") << "the detached countdown ticks no more";
}

// Cleaning drops the ticker and blanks the two texts tied to the sale, but the amount and the
// button stay. The event itself is still running, which is why the next showSpecialOffer starts
// the countdown again.
TEST_F(SpecialOfferTest, AReloadDuringASaleEmptiesPriceAndCountdown) {
    BottomBar& made = makeBar();
    startSale(600);
    made.showSpecialOffer(coin);
    run(1000);
    made.clean();
    EXPECT_EQ(factory().saleTicker(), nullptr);
    EXPECT_EQ(price(), "");
    EXPECT_EQ(time(), "");
    EXPECT_EQ(factory().offerAmountLabel()->text(), "1,250,000 COINS!");
    EXPECT_TRUE(made.specialOfferButton()->visible());
    run(1000);
    EXPECT_EQ(time(), "");
    made.showSpecialOffer(coin);
    EXPECT_EQ(price(), "ONLY: $4.99");
    EXPECT_NE(factory().saleTicker(), nullptr) << "the store's next report attaches it again";
}

TEST_F(SpecialOfferTest, TheCountdownGoesWithTheBar) {
    makeBar();
    startSale(600);
    bar->showSpecialOffer(coin);
    // This shared pointer keeps the label alive past the bar, so its text can still be read after
    // the bar is destroyed.
    const std::shared_ptr<ThemedLabel> timeLabel = factory().offerTimeLabel();
    run(1000);
    const std::string last = timeLabel->text();
    ASSERT_FALSE(last.empty());
    // The stage needs the pointer to find its child, so the bar leaves the stage before reset()
    // clears it.
    stage->removeChild(bar.get());
    bar.reset();
    run(3000);
    EXPECT_EQ(timeLabel->text(), last) << "no tick after the bar is gone";
}

// ---- Sizes ----

struct WidthCase {
    const char* name;
    int32_t width;
    int32_t height;
    // Expected widths in pixels, filled by position in the cases below, so their order matters.
    double collect, buyCoins, payTable, changeSlot, offer, spin;
};

void PrintTo(const WidthCase& c, std::ostream* out) {
    *out << c.name;
}

class ButtonWidths : public BottomBarTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ButtonWidths, FollowTheScreenClass) {
    const WidthCase& c = GetParam();
    screen(c.width, c.height);
    // The screen must be set first, because the scale factor and the long side are read here. The
    // factory is built alone, without a bar, so no layout can change the widths.
    BottomBarFactory made(SizeConfig::UI_SCALE_FACTOR, SizeConfig::getLongSide(), uiLoader);
    EXPECT_NEAR(made.createCollectButton()->explicitWidth(), c.collect, 0.05);
    EXPECT_NEAR(made.createBuyCoinsButton()->explicitWidth(), c.buyCoins, 0.05);
    EXPECT_NEAR(made.createPaytableButton()->explicitWidth(), c.payTable, 0.05);
    EXPECT_NEAR(made.createChangeSlotButton()->explicitWidth(), c.changeSlot, 0.05);
    EXPECT_NEAR(made.createSpecialOffer()->explicitWidth(), c.offer, 0.05);
    EXPECT_NEAR(made.createSpinButton()->explicitWidth(), c.spin, 0.05);
}

// On the wide screen the offer and SPIN grow with the width: 275 / 1024 * 1136 is about 305.08 and
// 163 / 1024 * 1136 about 180.83. The table rounds them to one decimal, which the tolerance of
// 0.05 allows for. The four buttons between them share one width there, while at the reference
// size BUY COINS is wider.
INSTANTIATE_TEST_SUITE_P(
    Screens, ButtonWidths,
    ::testing::Values(WidthCase{"Wide1136x640", 1136, 640, 140, 140, 140, 140, 305.1, 180.8},
                      WidthCase{"Reference1024x768", 1024, 768, 112, 172, 112, 112, 275, 163}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace velloran::test

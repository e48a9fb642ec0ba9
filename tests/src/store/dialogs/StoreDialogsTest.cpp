/*
 * Checks the store dialogs' texts, rows and sale extras, and the counter that runs a bought amount
 * down to zero. The fixture supplies the player, the sale handler and the coin map that the
 * dialogs read. A test changes the sale or the player, calls recompute to rewrite the coin values
 * and send updateDiscount, and then reads the labels. The counter and pop-up tests send balance
 * signals instead and move time on with advance.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/BalanceUpdateCause.h"
#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "events/IEventHandler.h"
#include "events/PlayerEvent.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "store/Coin.h"
#include "store/CoinMap.h"
#include "store/ProductList.h"
#include "store/dialogs/DailyOfferDialog.h"
#include "store/dialogs/PurchaseItem.h"
#include "store/dialogs/PurchaseSuccessDialog.h"
#include "store/dialogs/StoreDialog.h"
#include "tests/src/ui/UiTestSupport.h"
#include "ui/AlignableLabel.h"
#include "ui/CoinCountDownCounter.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using PL = ProductList;

// A sale that tests switch by hand. It counts as active while its multiplier is above 1, so the
// starting value of 1 and the state after stop both mean no sale.
class SaleHandler : public IEventHandler {
public:
    bool isFeatureActive(const std::string& feature) const override { return feature == "sale" && sale > 1; }
    std::shared_ptr<PlayerEvent> event() const override { return running; }
    double getSaleMultiplier() const override { return sale; }
    double sale = 1;
    std::shared_ptr<PlayerEvent> running;

    void start(const std::string& id, double multiplier) {
        // A new event object is made at every start, so an event that a dialog still holds keeps
        // its old id and the change of sale can be noticed.
        running = std::make_shared<PlayerEvent>();
        running->id = id;
        running->features = {"sale"};
        sale = multiplier;
    }
    void stop() {
        running.reset();
        sale = 1;
    }
};

class StoreDialogsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base set-up does not end this function, so it has to return itself before
        // it builds on things the base did not prepare.
        if (IsSkipped()) return;
        dialogAssets = startDialogs();
        sale = std::make_shared<SaleHandler>();
        IEventHandler::install(sale);
        player = std::make_shared<Player>();
        ClientConfig::player = player;
        // The counts below start from this balance: a purchase of 3000 coins brings it to 13000.
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(10000);
        coins = std::make_shared<CoinMap>();
        // ITEM_7 is left out on purpose of this catalogue, so a price list that names it can show
        // how a dialog treats an unknown id.
        for (const auto& [id, value] : std::vector<std::pair<const char*, double>>{
                 {PL::ITEM_8, 90000}, {PL::ITEM_6, 50000}, {PL::ITEM_1, 1000}}) {
            auto coin = std::make_shared<Coin>(id, value, false);
            coin->formattedPrice = "$1.99";
            coins->putCoin(id, coin);
        }
    }
    void TearDown() override {
        dialogAssets.reset();
        // The pointer is static and would otherwise carry this player, with its level and
        // multiplier, into the next test.
        ClientConfig::player.reset();
        UiTest::TearDown();
    }

    // What the coin store controller does on updateDiscount before the dialogs hear it.
    void recompute() {
        for (const std::shared_ptr<Coin>& coin : coins->getCoins()) {
            // Starts from originalValue and not from the current value, so repeated calls do not
            // pile up: 90000 * 2 * 1.5 gives 270000 however often it runs. The signal goes out
            // after the loop, because the dialogs read the new values when they hear it.
            coin->value = coin->originalValue * player->getCoinMultiplier() * sale->getSaleMultiplier();
        }
        SlotSignals::updateDiscount.dispatch();
    }

    std::shared_ptr<AssetFactory> dialogAssets;
    std::shared_ptr<SaleHandler> sale;
    std::shared_ptr<Player> player;
    std::shared_ptr<CoinMap> coins;
};

TEST(StoreDialogTexts, LoyaltyRowGapDiscountAndMail) {
    struct Loyalty {
        int32_t level;
        const char* text;
    };
    // Full hundreds of levels count, ten percent for each: 99 gives no text, 199 still gives 10%
    // and 200 gives 20%.
    for (const Loyalty& c :
         {Loyalty{99, ""}, Loyalty{100, "10% LOYALTY BONUS INCLUDED"},
          Loyalty{199, "10% LOYALTY BONUS INCLUDED"}, Loyalty{200, "20% LOYALTY BONUS INCLUDED"}}) {
        EXPECT_EQ(StoreDialog::loyaltyText(c.level), c.text) << c.level;
    }
    struct Gap {
        double dpi;
        double gap;
    };
    // The limits belong to the lower band: 501 gives 3.7 but 500 gives 4.4. The gap does not
    // simply grow as the density falls, since it drops from 5 back to 4 at 300 and below.
    for (const Gap& c :
         {Gap{501, 3.7}, Gap{500, 4.4}, Gap{401, 4.4}, Gap{400, 5}, Gap{301, 5}, Gap{300, 4}, Gap{96, 4}}) {
        EXPECT_EQ(StoreDialog::rowGapFor(c.dpi), c.gap) << c.dpi;
    }
    // The text is the part above one as a percentage: (1.5 - 1) * 100 = 50.
    EXPECT_EQ(StoreDialog::discountText(1.5), "50%");
    EXPECT_EQ(StoreDialog::discountText(1.25), "25%");
    // The id holds a space and an ampersand to test the escaping. A bare ampersand would end the
    // subject field of the link and cut off the rest of the id.
    EXPECT_EQ(StoreDialog::supportMailLink("help@127.0.0.1", "p 1&x"),
              "mailto:help@127.0.0.1?subject=I%20have%20a%20question%20%28my%20id%3Ap%201%26x%29");
}

TEST_F(StoreDialogsTest, StoreHasARowPerPackageOfThePriceListAndNoneBeforeItIsKnown) {
    auto empty = std::make_shared<StoreDialog>(dialogAssets, std::vector<std::string>{}, coins);
    EXPECT_TRUE(empty->rows().empty());
    auto store = std::make_shared<StoreDialog>(
        dialogAssets, std::vector<std::string>{PL::ITEM_8, PL::ITEM_7, PL::ITEM_6, PL::ITEM_1}, coins);
    ASSERT_EQ(store->rows().size(), 3u) << "an id the catalogue lacks gets no row";
    EXPECT_EQ(store->rows()[0]->coinsLabel()->text(), "90,000");
    EXPECT_EQ(store->rows()[0]->priceLabel()->text(), "$1.99");
    EXPECT_FALSE(store->loyaltyLabel()->visible());
    EXPECT_EQ(store->discountLabel(), nullptr);
}

TEST_F(StoreDialogsTest, ASaleWhileTheStoreIsOpenAddsItsExtrasAndTheirEndTakesThemAway) {
    player->level = 150;
    auto store =
        std::make_shared<StoreDialog>(dialogAssets, std::vector<std::string>{PL::ITEM_8, PL::ITEM_1}, coins);
    // The sale starts after the dialog was built, so the extras can come from the signal alone and
    // not from the constructor.
    sale->start("spring", 1.5);
    recompute();
    ASSERT_NE(store->discountLabel(), nullptr);
    EXPECT_EQ(store->discountLabel()->text(), "50%");
    // 90000 * 1.5 = 135000, while the struck-out label below shows the amount before the sale.
    EXPECT_EQ(store->rows()[0]->coinsLabel()->text(), "135,000");
    ASSERT_TRUE(store->rows()[0]->hasDiscount());
    EXPECT_EQ(store->rows()[0]->discountLabel()->text(), "90,000");
    EXPECT_TRUE(store->loyaltyLabel()->visible());
    EXPECT_EQ(store->loyaltyLabel()->text(), "10% LOYALTY BONUS INCLUDED");

    player->setCoinMultiplier(2);  // the struck-out amount stays as written
    recompute();
    EXPECT_EQ(store->rows()[0]->coinsLabel()->text(), "270,000");
    EXPECT_EQ(store->rows()[0]->discountLabel()->text(), "90,000");

    // One sale follows another without a stop in between. The dialog must notice the new event id
    // and replace its extras, not keep the old 50%.
    sale->start("summer", 1.25);
    recompute();
    EXPECT_EQ(store->shownEventId(), "summer");
    EXPECT_EQ(store->discountLabel()->text(), "25%");

    sale->stop();
    recompute();
    EXPECT_EQ(store->discountLabel(), nullptr);
    EXPECT_FALSE(store->rows()[0]->hasDiscount());
    // The sale is gone but the player's multiplier of 2 remains: 90000 * 2 = 180000.
    EXPECT_EQ(store->rows()[0]->coinsLabel()->text(), "180,000");
}

TEST_F(StoreDialogsTest, DailyOfferKeepsItsLayoutAndOneLoyaltyLabel) {
    player->level = 250;
    // The signal goes out before the dialog exists, and the dialog must still take the player as
    // loaded. The next test leaves it out and gets empty labels.
    UpstartSignals::playerLoaded.dispatch();
    auto offer = std::make_shared<DailyOfferDialog>(dialogAssets);
    offer->setSpecialOffer(coins->getCoin(PL::ITEM_6));
    EXPECT_EQ(offer->coinsLabel()->text(), "50,000");
    EXPECT_EQ(offer->priceLabel()->text(), "$1.99");
    EXPECT_EQ(offer->contentFirstGap(), 8);
    sale->start("spring", 1.5);
    recompute();
    EXPECT_TRUE(offer->hasStruckOutAmount());
    // The struck-out amount takes an extra line, so the first gap shrinks from 8 to -6. It has to
    // return to 8 after the sale, or the layout would drift.
    EXPECT_EQ(offer->contentFirstGap(), -6);
    EXPECT_EQ(offer->discountLabel()->text(), "50%");
    sale->stop();
    recompute();
    EXPECT_FALSE(offer->hasStruckOutAmount());
    EXPECT_EQ(offer->contentFirstGap(), 8);
    offer->show();
    // A second show must reuse or replace the loyalty label and not stack another on top.
    offer->show();
    EXPECT_EQ(offer->loyaltyLabelCount(), 1);
    ASSERT_NE(offer->loyaltyLabel(), nullptr);
    EXPECT_EQ(offer->loyaltyLabel()->text(), "20% LOYALTY BONUS INCLUDED");
}

TEST_F(StoreDialogsTest, DailyOfferBeforeThePlayerLoadedShowsEmptyValues) {
    auto offer = std::make_shared<DailyOfferDialog>(dialogAssets);
    offer->setSpecialOffer(coins->getCoin(PL::ITEM_6));
    EXPECT_EQ(offer->coinsLabel()->text(), "");
    EXPECT_EQ(offer->priceLabel()->text(), "");
}

TEST_F(StoreDialogsTest, CounterCountsOnceForItsCauseAndAgainOnlyAfterSetAmount) {
    CoinCountDownCounter::UpdateSignal updates;
    auto counter =
        std::make_shared<CoinCountDownCounter>(nullptr, 3000, BalanceUpdateCause::PURCHASE, &updates);
    int completed = 0;
    counter->complete.add([&] { ++completed; });
    EXPECT_EQ(counter->amountLabel()->text(), "3,000");
    // The arguments are the new balance, the cause and the duration in seconds. The cause differs
    // from the counter's own, so the count must not start.
    updates.dispatch(13000, BalanceUpdateCause::HOURLY_BONUS_COLLECTED, 1);
    EXPECT_TRUE(counter->isWaiting()) << "another cause is ignored";
    updates.dispatch(13000, BalanceUpdateCause::PURCHASE, 1);
    EXPECT_FALSE(counter->isWaiting());
    // advance takes milliseconds: 500 of the 1000 have passed, so half of 3000 is left.
    advance(500);
    EXPECT_EQ(counter->amountLabel()->text(), "1,500");
    // 1100 milliseconds in all run past the end, and the amount must stop at 0 and not go
    // negative.
    advance(600);
    EXPECT_EQ(counter->amountLabel()->text(), "0");
    EXPECT_EQ(completed, 1);
    updates.dispatch(16000, BalanceUpdateCause::PURCHASE, 1);
    advance(1200);
    EXPECT_EQ(completed, 1) << "an amount is counted once";
    counter->setAmount(500);
    // setAmount has armed the counter again. The duration is NaN, so completion comes inside
    // dispatch without any advance.
    updates.dispatch(16500, BalanceUpdateCause::PURCHASE, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(completed, 2) << "a report without a duration ends the count at once";
    EXPECT_EQ(counter->amountLabel()->text(), "0");
    counter->destroy();
}

TEST_F(StoreDialogsTest, CounterWithoutASignalNeverCounts) {
    // No update signal is passed, so nothing can start the count, however much time goes by.
    auto counter = std::make_shared<CoinCountDownCounter>(nullptr, 3000, BalanceUpdateCause::PURCHASE);
    advance(2000);
    EXPECT_TRUE(counter->isWaiting());
    counter->destroy();
}

struct PopUpCase {
    const char* name;
    double newBalance;  // the balance the purchase reports
};

class PurchasePopUpTest : public StoreDialogsTest, public ::testing::WithParamInterface<PopUpCase> {};

TEST_P(PurchasePopUpTest, ClosesItselfOneAndAHalfSecondsAfterTheCount) {
    int hidden = 0;
    SlotSignals::hidePurchaseSuccessView.add([&] { ++hidden; });
    auto popUp = std::make_shared<PurchaseSuccessDialog>(dialogAssets);
    EXPECT_EQ(popUp->titleLabel()->text(), "PURCHASE COMPLETED");
    // The pop-up must know the amount before the balance report arrives, because that report is
    // what starts its count.
    popUp->onCoinsPurchased(3000);
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(GetParam().newBalance);
    SlotSignals::updateBalance.dispatch(GetParam().newBalance, BalanceUpdateCause::PURCHASE);
    advance(200);
    EXPECT_EQ(hidden, 0);
    // 4200 milliseconds in total leave room for the count and the pause of one and a half seconds
    // after it.
    advance(4000);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(popUp->isDestroyed());
}

// In the second case the reported balance equals the 10000 the fixture began with, so the balance
// does not change. The pop-up must close all the same and not wait for a change.
INSTANTIATE_TEST_SUITE_P(Balances, PurchasePopUpTest,
                         ::testing::Values(PopUpCase{"countedUp", 13000}, PopUpCase{"balanceAsShown", 10000}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velloran::test

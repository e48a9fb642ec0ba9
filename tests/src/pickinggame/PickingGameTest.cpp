/*
 * Plays the picking dialog without a player at the screen: picks are made by direct calls or by
 * simulated pointer events, and time passes only when a test moves the frame clock. The dialog
 * gets its values as the JSON list that the controller sends and hands them out in that order,
 * whichever diamond is picked. Tests then read the labels, the enabled state of the buttons and
 * the signals sent at the end. Two tests put the dialog on a 1024 x 768 stage to check real
 * positions, which need a layout pass before they can be measured.
 */
#include "pickinggame/PickingGame.h"

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asset/AssetBundle.h"
#include "asset/ImageAsset.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/ClientConfig.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "pickinggame/DiamondButton.h"
#include "platform/anim/FrameClock.h"
#include "player/Player.h"
#include "tests/src/ui/UiTestSupport.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using Json = pf::json::Value;

// Wraps each number as an object with a "value" key, the form the controller's show signal
// carries. Starting from an array keeps an empty list an array instead of null.
Json bagsOf(const std::vector<double>& values) {
    Json bags = Json::array();
    for (double value : values) bags.push_back({{"value", value}});
    return bags;
}

class PickingGameTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base set-up ends only that function, not this one, so the rest has to be
        // left out here. TearDown still runs after a skip, which is why it only does things that
        // are harmless on empty members.
        if (IsSkipped()) return;
        auto dialogs = startLoader(
            {std::make_shared<AssetBundle>(DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, 1.0)}, 1.0);
        dialogAssets = DialogsAssetFactory::create(dialogs.loader, DialogAssets::ASSET_NAME);
        player = std::make_shared<Player>();
        ClientConfig::player = player;
        heard += SlotSignals::pickingsPerformed.add([this] { sent.push_back("pickingsPerformed"); });
        heard += SlotSignals::hidePickingGame.add([this] { sent.push_back("hidePickingGame"); });
    }
    void TearDown() override {
        heard.disconnectAll();
        dialogAssets.reset();
        ClientConfig::player.reset();
        UiTest::TearDown();
    }

    // Builds and fills a dialog but does not show it. That is enough for picks, labels and
    // signals; tests that measure positions call show() and frame() themselves.
    std::shared_ptr<PickingGame> game(double picks, const std::vector<double>& values,
                                      double bigValue = 100000) {
        auto dialog = std::make_shared<PickingGame>(dialogAssets);
        dialog->init(picks, {}, bagsOf(values), bigValue);
        return dialog;
    }

    // Moves the frame clock on in steps of a frame.
    void advance(double seconds) {
        // The small tolerance absorbs rounding in the repeated sum. Without it a sum just short of
        // the target would add one more step, and checks at exact times would see a later state.
        for (double done = 0; done < seconds - 1e-9; done += 0.01)
            pf::anim::FrameClock::main().advanceTime(0.01);
    }

    std::shared_ptr<AssetFactory> dialogAssets;
    std::shared_ptr<Player> player;
    pf::core::ConnectionSet heard;
    std::vector<std::string> sent;
};

// A picked value is added to the sum over half a second: 1500 goes up by 150 every 0.05 s, ten
// times. The diamond's own label shows the full value at once, while the sum still reads 0 until
// the clock moves.
TEST_F(PickingGameTest, OneValueCountsUpInTenStepsAndValuesFollowTheDrawOrder) {
    auto dialog = game(2, {1500, 300});
    dialog->pick(9);
    EXPECT_EQ(dialog->diamonds()[9]->valueLabel()->text(), "1,500")
        << "the first drawn value, whichever diamond";
    EXPECT_FALSE(dialog->diamonds()[9]->isEnabled());
    EXPECT_EQ(dialog->sumLabel()->text(), "0");
    std::vector<std::string> shownSums;
    for (int step = 0; step < 10; ++step) {
        advance(0.05);
        shownSums.push_back(dialog->sumLabel()->text());
    }
    EXPECT_EQ(shownSums, (std::vector<std::string>{"150", "300", "450", "600", "750", "900", "1,050", "1,200",
                                                   "1,350", "1,500"}));
    dialog->pick(9);
    // numberOfPicks() counts the picks that are left: two at the start, one after the first
    // diamond, and the repeated pick costs none.
    EXPECT_EQ(dialog->numberOfPicks(), 1) << "a picked diamond is not picked again";
    dialog->pick(0);
    EXPECT_EQ(dialog->diamonds()[0]->valueLabel()->text(), "300");
    EXPECT_TRUE(dialog->collectButton()->isEnabled());
    EXPECT_FALSE(dialog->autoPickButton()->isEnabled());
    EXPECT_FALSE(dialog->diamonds()[5]->isEnabled()) << "no picks left: every diamond is off";
}

TEST_F(PickingGameTest, FifteenPicksEndExactlyAtTheBigPrize) {
    // Fourteen values of 1500 make 21000, so the last diamond shows 100000 - 21000 = 79000 in
    // place of its drawn 1500. That way the shown values add up to the prize.
    std::vector<double> values(15, 1500);
    auto dialog = game(15, values, 100000);
    for (int diamond = 0; diamond < 15; ++diamond) dialog->pick(diamond);
    advance(0.6);
    EXPECT_EQ(dialog->totalWin(), 100000);
    EXPECT_EQ(dialog->diamonds()[14]->valueLabel()->text(), "79,000") << "the prize less the fourteen shown";
    EXPECT_EQ(dialog->sumLabel()->text(), "100,000");
}

TEST_F(PickingGameTest, AutoPickAfterThreeOfFiveRevealsTheRestAndCountsOverHalfASecond) {
    auto dialog = game(5, {1200, 300, 400, 500, 600});
    for (int diamond : {0, 1, 2}) dialog->pick(diamond);
    // Half a second lets the count-up finish: 1200 + 300 + 400 = 1900. The two hidden values add
    // 1100 for the 3000 expected after the automatic picks.
    advance(0.5);
    EXPECT_EQ(dialog->sumLabel()->text(), "1,900");
    EXPECT_FALSE(dialog->collectButton()->isEnabled());

    dialog->autoPick();
    EXPECT_EQ(dialog->numberOfPicks(), 0);
    int revealed = 0;
    // A diamond has a value label only once it is revealed, so counting the labels counts the
    // revealed diamonds.
    for (const auto& diamond : dialog->diamonds()) revealed += diamond->valueLabel() ? 1 : 0;
    EXPECT_EQ(revealed, 5);
    EXPECT_TRUE(dialog->collectButton()->isEnabled());
    EXPECT_FALSE(dialog->autoPickButton()->isEnabled());
    advance(0.25);
    EXPECT_NE(dialog->sumLabel()->text(), "3,000") << "still counting";
    advance(0.25);
    EXPECT_EQ(dialog->sumLabel()->text(), "3,000");

    dialog->collect();
    // The order matters to listeners: pickingsPerformed is what moves the player's next count on,
    // and it goes out before the dialog is hidden.
    EXPECT_EQ(sent, (std::vector<std::string>{"pickingsPerformed", "hidePickingGame"}));
    // The test still holds its own pointer, so the closed dialog can be asked for its state.
    EXPECT_TRUE(dialog->isDestroyed());
}

TEST_F(PickingGameTest, TheLoyaltyLineShowsOnABaselineDayOfMoreThanOnePick) {
    struct Case {
        double baseline;
        double picks;
        const char* line;
    };
    // The line needs both conditions: picks equal to the baseline, and a baseline above one. Four
    // picks on a baseline of 3 fail the first, one pick on a baseline of 1 fails the second.
    for (const Case& c :
         {Case{3, 3, "for the first day with your loyality bonus"}, Case{3, 4, ""}, Case{1, 1, ""}}) {
        player->pickBaseLine = c.baseline;
        auto dialog = game(c.picks, std::vector<double>(static_cast<std::size_t>(c.picks), 100));
        EXPECT_EQ(dialog->loyaltyLabel()->text(), c.line) << c.baseline << " " << c.picks;
        EXPECT_EQ(dialog->countLabel()->text(), std::to_string(static_cast<int>(c.picks)));
    }
}

// The pointer's path over the dialog: onto AUTOPICK, away, back, then a tap on it.
TEST_F(PickingGameTest, TheHoverLightTurnsBehindAutoPickWhileThePointerIsOverItAndGoesWithAutoPick) {
    auto dialog = game(3, {1200, 300, 400});
    stage->setStageSize(1024, 768);  // the screen the dialog is made for
    dialog->show();
    // Positions are read only after a frame has laid the dialog out; the pointer targets below are
    // computed from them.
    frame();
    const auto& button = dialog->autoPickButton();
    const pf::display::Point onButton =
        button->localToGlobal({button->actualWidth() / 2, button->actualHeight() / 2});
    const pf::display::Rectangle sum = dialog->sumLabel()->getBounds(stage.get());
    const pf::display::Point buttonAt = button->localToGlobal({0, 0});

    stage->dispatchTouch(pf::display::TouchPhase::Hover, onButton.x, onButton.y);
    // The pointer is copied so that the light can still be examined after the dialog has let go of
    // it.
    const std::shared_ptr<ImageAsset> light = dialog->autoPickLight();
    ASSERT_NE(light, nullptr) << "no light while the pointer hovers over AUTOPICK";
    // Behind the row of buttons (and everything else but the background), on the dialog itself.
    ASSERT_EQ(light->parent(), dialog.get());
    // Child indexes can be compared only between siblings. The loop climbs from the button to the
    // ancestor that is a direct child of the dialog, as the light is.
    const pf::display::DisplayObject* row = button->parent();
    while (row != nullptr && row->parent() != dialog.get()) row = row->parent();
    ASSERT_NE(row, nullptr);
    EXPECT_LT(dialog->getChildIndex(light.get()), dialog->getChildIndex(row)) << "behind the button";
    // 277 x 277 units, centred 20 units left of the button's middle.
    const double unit = SizeConfig::DIALOG_SCALE_FACTOR * dialog->scaleX();
    // Measured before the clock moves, because the upright box around a turned square is larger
    // than the square.
    const pf::display::Rectangle lit = light->getBounds(stage.get());
    EXPECT_NEAR(lit.width, PickingGame::LIGHT_SIZE * unit, 1);
    EXPECT_NEAR(lit.height, PickingGame::LIGHT_SIZE * unit, 1);
    EXPECT_NEAR(lit.x + lit.width / 2, onButton.x - 20 * unit, 1) << "20 units left of the middle";
    EXPECT_NEAR(lit.y + lit.height / 2, onButton.y, 1);
    frame();
    EXPECT_EQ(button->localToGlobal({0, 0}), buttonAt) << "the light leaves the layout as it was";
    advance(2.5);
    // A quarter of the 10 s turn has passed, which makes 361 / 4 = 90.25 degrees; rotation() is in
    // radians.
    EXPECT_NEAR(light->rotation() * 180 / std::numbers::pi, 361.0 / 4, 1) << "361 degrees in 10 s";
    frame();

    stage->dispatchTouch(pf::display::TouchPhase::Hover, sum.x + sum.width / 2, sum.y + sum.height / 2);
    EXPECT_EQ(dialog->autoPickLight(), nullptr) << "the pointer left the button";
    EXPECT_EQ(light->parent(), nullptr);
    advance(1);

    stage->dispatchTouch(pf::display::TouchPhase::Hover, onButton.x, onButton.y);
    ASSERT_NE(dialog->autoPickLight(), nullptr) << "back over the button";
    stage->tap(onButton.x, onButton.y);
    EXPECT_EQ(dialog->numberOfPicks(), 0);
    EXPECT_EQ(dialog->autoPickLight(), nullptr) << "AUTOPICK takes the light away";
    // One pixel further on, still over the button, so this is a fresh hover and not a repeat of
    // the old position.
    stage->dispatchTouch(pf::display::TouchPhase::Hover, onButton.x + 1, onButton.y);
    EXPECT_EQ(dialog->autoPickLight(), nullptr) << "none over a disabled AUTOPICK";
}

// On the 1024 x 768 screen the dialog is centred with its count heading the panel: the background
// picture, 50 units above the panel, and the buttons below the sum both stay on the screen.
TEST_F(PickingGameTest, OnA1024By768ScreenTheWholeDialogIsOnTheScreenInItsOrder) {
    stage->setStageSize(1024, 768);
    SizeConfig::measureScreen(1024, 768, 132);
    SizeConfig::setStageSize(1024, 768);
    auto dialog = game(3, {1200, 300, 400});
    dialog->show();
    frame();
    // Returns an empty rectangle for a name that is not found, so the test reports the missing
    // object and goes on instead of reading through a null pointer. A fatal assertion could not be
    // used here, as it needs a function without a return value.
    const auto box = [this](const std::string& name) {
        const auto object = find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->getBounds(stage.get()) : pf::display::Rectangle{};
    };
    const pf::display::Rectangle background = box("dialogBackground");
    const pf::display::Rectangle header = box("pickHeader");
    const pf::display::Rectangle grid = box("diamondGrid");
    const pf::display::Rectangle sum = box("sumLabel");
    const pf::display::Rectangle autoPick = box("autoPickButton");
    const pf::display::Rectangle collect = box("collectButton");
    EXPECT_NEAR(dialog->y() + dialog->height() / 2, 384, 1) << "centred";
    EXPECT_GE(background.y, 0) << "the top of the picture is cut off";
    EXPECT_LE(background.y + background.height, 768);
    EXPECT_GT(header.y, background.y);
    EXPECT_LT(header.y + header.height, grid.y) << "the count heads the diamonds";
    // Compares the bottom edges, so the boxes of the sum and the grid may overlap.
    EXPECT_LT(grid.y + grid.height, sum.y + sum.height);
    EXPECT_LT(sum.y, autoPick.y);
    EXPECT_EQ(autoPick.y, collect.y);
    EXPECT_LE(autoPick.y + autoPick.height, 768) << "AUTOPICK hangs off the screen";
    EXPECT_LT(header.y - dialog->y(), 30) << "no empty header row above the count";
}

}  // namespace
}  // namespace velloran::test

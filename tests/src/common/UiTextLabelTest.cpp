/*
 * Counts a real label on a stage down and checks its texts, its layout, the completion signal and
 * its disposal.
 */
#include "common/UiTextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CountDownCounter.h"
#include "platform/ui/Label.h"
#include "tests/src/StageFixture.h"

namespace velloran::test {
namespace {

class CountDownOnStageTest : public StageTest {};

TEST_F(CountDownOnStageTest, CountsARealLabelDownToZeroAndSignalsOnce) {
    auto label = pf::ui::Label::create();
    label->setName("coins");
    stage->addChild(label);
    pf::core::Signal<> completed;
    int completions = 0;
    completed.add([&] { ++completions; });
    std::vector<std::string> seen;

    CountDownCounter counter(std::make_shared<UiTextLabel>(label), completed, " coins");
    counter.countDown(12000, 1000);
    // 26 steps of 50 ms make 1300 ms, past the 1000 ms countdown, so a second completion would be
    // counted.
    for (int step = 0; step < 26; ++step) {
        run(50, 50);
        frame();
        if (seen.empty() || seen.back() != label->text()) {
            seen.push_back(label->text());
        }
    }
    ASSERT_GE(seen.size(), 3u);
    // The first step leaves 12000 x (1 - 50/1000) = 11,400 and each further step takes off 600, so
    // the tenth text is 6,000.
    EXPECT_EQ(seen.front(), "11,400 coins");
    EXPECT_EQ(seen[9], "6,000 coins");
    EXPECT_EQ(seen.back(), "0 coins");
    EXPECT_EQ(completions, 1);
    EXPECT_GT(label->actualWidth(), 0) << "the label was laid out with its text";

    counter.dispose();
    EXPECT_TRUE(label->disposed());
    run(200);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace velloran::test

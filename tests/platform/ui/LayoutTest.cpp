/*
 * Tests how row, column and flow layouts place children, and when groups lay themselves out again.
 * The placement tests are tables: each case runs on a new group with the same three item sizes,
 * and the positions and the measured size are compared with fixed numbers. Those groups are
 * validated directly, without stage or frames. The last two tests put groups on the stage to see
 * how frames pick up a change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace pf::ui {
namespace {

using display::Quad;

struct LayoutCase {
    const char* name;
    HorizontalAlign h;
    VerticalAlign v;
    double gap;
    double width;  // of the group; NaN: measured
    double height;
    std::vector<display::Point> expected;
    double measuredW;
    double measuredH;
};

// Items 40x20, 60x30 and 20x10 in a group, laid out by the case's layout.
class LayoutTest : public test::UiFixture {
protected:
    std::shared_ptr<LayoutGroup> groupWith(std::shared_ptr<Layout> layout, double w = kUnset,
                                           double h = kUnset) {
        auto group = LayoutGroup::create(std::move(layout));
        // The items are replaced on each call, so positions() speaks of the group made last. Their
        // differing widths and heights make alignment across a row or column visible.
        items = {Quad::create(40, 20), Quad::create(60, 30), Quad::create(20, 10)};
        for (auto& q : items) group->addChild(q);
        group->setSize(w, h);
        group->validate();
        return group;
    }
    std::vector<display::Point> positions() const {
        std::vector<display::Point> p;
        for (auto& q : items) p.push_back({q->x(), q->y()});
        return p;
    }
    // Gives layout the case's gap and alignments, lays the items out in a group of the case's size
    // and checks where they went and what the group measured.
    void expectCase(const LayoutCase& c, const std::shared_ptr<Layout>& layout) {
        // Overwrites the gap and both alignments whatever they were; paddings and the flow
        // layout's verticalGap stay as the calling test set them.
        layout->gap = c.gap;
        layout->horizontalAlign = c.h;
        layout->verticalAlign = c.v;
        auto group = groupWith(layout, c.width, c.height);
        const auto got = positions();
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].x, c.expected[i].x) << c.name << " item " << i;
            EXPECT_DOUBLE_EQ(got[i].y, c.expected[i].y) << c.name << " item " << i;
        }
        EXPECT_DOUBLE_EQ(group->actualWidth(), c.measuredW) << c.name;
        EXPECT_DOUBLE_EQ(group->actualHeight(), c.measuredH) << c.name;
    }
    std::vector<std::shared_ptr<Quad>> items;
};

// Along the row, 40 + 60 + 20 with two gaps of 10 and paddings 8 + 6 give 154. A width of 200
// leaves 46 spare, so centring starts at 8 + 23 = 31 and right alignment at 8 + 46 = 54. A gap of
// -5 puts the second item at 8 + 40 - 5 = 43.
TEST_F(LayoutTest, HorizontalLayoutPlacesTheRow) {
    // Paddings: top 5, right 6, bottom 7, left 8.
    const std::vector<LayoutCase> cases = {
        {"left top",
         HorizontalAlign::Left,
         VerticalAlign::Top,
         10,
         kUnset,
         kUnset,
         {{8, 5}, {58, 5}, {128, 5}},
         154,
         42},
        {"middle",
         HorizontalAlign::Left,
         VerticalAlign::Middle,
         10,
         kUnset,
         kUnset,
         {{8, 10}, {58, 5}, {128, 15}},
         154,
         42},
        {"bottom",
         HorizontalAlign::Left,
         VerticalAlign::Bottom,
         0,
         kUnset,
         kUnset,
         {{8, 15}, {48, 5}, {108, 25}},
         134,
         42},
        {"centre in 200",
         HorizontalAlign::Center,
         VerticalAlign::Top,
         10,
         200,
         kUnset,
         {{31, 5}, {81, 5}, {151, 5}},
         200,
         42},
        {"right in 200",
         HorizontalAlign::Right,
         VerticalAlign::Top,
         10,
         200,
         kUnset,
         {{54, 5}, {104, 5}, {174, 5}},
         200,
         42},
        {"negative gap",
         HorizontalAlign::Left,
         VerticalAlign::Top,
         -5,
         kUnset,
         kUnset,
         {{8, 5}, {43, 5}, {98, 5}},
         124,
         42},
        {"middle in 100",
         HorizontalAlign::Left,
         VerticalAlign::Middle,
         0,
         kUnset,
         100,
         {{8, 39}, {48, 34}, {108, 44}},
         134,
         100},
    };
    // Across the row each item is aligned by itself: in a row 30 high, the item of 20 sits at 5 +
    // 5 = 10 for middle and 5 + 10 = 15 for bottom. A group height of 100 leaves 88 inside the
    // paddings, so its middle place becomes 5 + 34 = 39.
    for (const auto& c : cases) {
        auto layout = std::make_shared<HorizontalLayout>();
        layout->paddingTop = 5;
        layout->paddingRight = 6;
        layout->paddingBottom = 7;
        layout->paddingLeft = 8;
        expectCase(c, layout);
    }
}

// Along the column the items move as a block: without gaps they take 60 + 8 = 68 of 100, so middle
// starts at 4 + 16 = 20 and bottom at 4 + 32 = 36. Across it, each item is aligned alone; the one
// of 40 is centred at 4 + 10 = 14.
TEST_F(LayoutTest, VerticalLayoutPlacesTheColumn) {
    // Paddings 4 all round.
    const std::vector<LayoutCase> cases = {
        {"left",
         HorizontalAlign::Left,
         VerticalAlign::Top,
         2,
         kUnset,
         kUnset,
         {{4, 4}, {4, 26}, {4, 58}},
         68,
         72},
        {"centre",
         HorizontalAlign::Center,
         VerticalAlign::Top,
         2,
         kUnset,
         kUnset,
         {{14, 4}, {4, 26}, {24, 58}},
         68,
         72},
        {"right",
         HorizontalAlign::Right,
         VerticalAlign::Top,
         0,
         kUnset,
         kUnset,
         {{24, 4}, {4, 24}, {44, 54}},
         68,
         68},
        {"middle of 100",
         HorizontalAlign::Left,
         VerticalAlign::Middle,
         0,
         kUnset,
         100,
         {{4, 20}, {4, 40}, {4, 70}},
         68,
         100},
        {"bottom of 100",
         HorizontalAlign::Left,
         VerticalAlign::Bottom,
         0,
         kUnset,
         100,
         {{4, 36}, {4, 56}, {4, 86}},
         68,
         100},
        {"overlapping",
         HorizontalAlign::Left,
         VerticalAlign::Top,
         -3,
         kUnset,
         kUnset,
         {{4, 4}, {4, 21}, {4, 48}},
         68,
         62},
    };
    for (const auto& c : cases) {
        auto layout = std::make_shared<VerticalLayout>();
        layout->setPadding(4);
        expectCase(c, layout);
    }
}

// A row that fits exactly stays whole: 40 + 10 + 60 = 110 at a width of 110, with the third item
// below at 30 + 5 = 35. Horizontal alignment works row by row, so that lone item is centred at 45.
// Vertical alignment shifts the rows together by (100 - 45) / 2 = 27.5 and leaves items at the top
// of their row.
TEST_F(LayoutTest, FlowLayoutWrapsRowsAndAlignsThem) {
    // Gap 10, row gap 5, no paddings; the group's width decides the wrapping.
    const std::vector<LayoutCase> cases = {
        {"one row",
         HorizontalAlign::Left,
         VerticalAlign::Top,
         10,
         200,
         kUnset,
         {{0, 0}, {50, 0}, {120, 0}},
         200,
         30},
        {"wraps the third",
         HorizontalAlign::Left,
         VerticalAlign::Top,
         10,
         110,
         kUnset,
         {{0, 0}, {50, 0}, {0, 35}},
         110,
         45},
        {"centred rows",
         HorizontalAlign::Center,
         VerticalAlign::Top,
         10,
         110,
         kUnset,
         {{0, 0}, {50, 0}, {45, 35}},
         110,
         45},
        {"right rows",
         HorizontalAlign::Right,
         VerticalAlign::Top,
         10,
         110,
         kUnset,
         {{0, 0}, {50, 0}, {90, 35}},
         110,
         45},
        {"every item a row",
         HorizontalAlign::Left,
         VerticalAlign::Top,
         10,
         60,
         kUnset,
         {{0, 0}, {0, 25}, {0, 60}},
         60,
         70},
        {"rows middle of 100",
         HorizontalAlign::Left,
         VerticalAlign::Middle,
         10,
         110,
         100,
         {{0, 27.5}, {50, 27.5}, {0, 62.5}},
         110,
         100},
    };
    for (const auto& c : cases) {
        auto layout = std::make_shared<FlowLayout>();
        layout->verticalGap = 5;
        expectCase(c, layout);
    }
}

// The inner group's size feeds the outer layout, so a change must travel up: inner grows from 10
// to 50, which moves tail to 50 and makes outer 50 + 10 = 60, within one frame.
TEST_F(LayoutTest, AChildThatGrowsLaysItsGroupOutAgainInTheSameFrame) {
    auto outer = LayoutGroup::create(std::make_shared<HorizontalLayout>());
    auto inner = LayoutGroup::create(std::make_shared<HorizontalLayout>());
    auto tail = Quad::create(10, 10);
    auto grow = Quad::create(10, 10);
    inner->addChild(grow);
    outer->addChild(inner);
    outer->addChild(tail);
    stage->addChild(outer);
    frame();
    EXPECT_EQ(tail->x(), 10);
    inner->setMinWidth(50);  // only the inner group is invalidated
    frame();
    EXPECT_EQ(tail->x(), 50);
    EXPECT_EQ(outer->actualWidth(), 60);
}

TEST_F(LayoutTest, ValidationRunsOncePerChangeNotPerFrame) {
    auto group = groupWith(std::make_shared<HorizontalLayout>());
    stage->addChild(group);
    frame();
    // Taken after the first frame, because groupWith() has already validated the group and joining
    // the stage may do so again.
    const int before = group->validationCount();
    frame();
    frame();
    EXPECT_EQ(group->validationCount(), before);
    group->setMinWidth(500);
    frame();
    EXPECT_EQ(group->validationCount(), before + 1);
}

}  // namespace
}  // namespace pf::ui

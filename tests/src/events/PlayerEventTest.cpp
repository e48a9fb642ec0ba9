#include "events/PlayerEvent.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

using json = nlohmann::json;

class PlayerEventTest : public CoreServicesTest {};

TEST_F(PlayerEventTest, EveryFieldOfTheRecord) {
    // Nearly every member gets a value of its own, so two that were swapped in parsing would be
    // noticed; "other" shows that an unknown feature name does not disturb the known ones.
    const auto event = PlayerEvent::fromJson({{"id", "summer"},
                                              {"endTime", 1700000123456.0},
                                              {"features", {"splash", "sale", "level_boost", "other"}},
                                              {"sale_multiplier", 1.5},
                                              {"sale_title", "HOT SALE"},
                                              {"sale_title_color", "#FFAA00"},
                                              {"splash_title", "Summer"},
                                              {"splash_description", "Coins!"},
                                              {"splash_timer", true},
                                              {"splash_displayCount", 2},
                                              {"upgrade_title", "Update"},
                                              {"upgrade_description", "Please"},
                                              {"upgrade_description_force", "Now"},
                                              {"graphics", "summer_event"},
                                              {"graphicsResources", {"ui.pack", "splash_v2.png"}},
                                              {"level_boost_multiplier", 2}});
    EXPECT_EQ(event->id, "summer");
    // Milliseconds, too large for 32 bits, but a double holds whole numbers of this size exactly,
    // so plain equality is enough.
    EXPECT_EQ(event->endTime, 1700000123456.0);
    EXPECT_TRUE(event->isFeatureActive("level_boost"));
    EXPECT_FALSE(event->isFeatureActive("store"));
    EXPECT_DOUBLE_EQ(event->saleMultiplier, 1.5);
    EXPECT_EQ(event->saleTitle, "HOT SALE");
    EXPECT_EQ(event->saleTitleColor, 0xFFAA00u);
    EXPECT_EQ(event->splashTitle, "Summer");
    EXPECT_EQ(event->splashDescription, "Coins!");
    EXPECT_TRUE(event->splashTimer);
    EXPECT_EQ(event->splashDisplayCount, 2);
    EXPECT_EQ(event->upgradeTitle, "Update");
    EXPECT_EQ(event->upgradeDescription, "Please");
    EXPECT_EQ(event->upgradeDescriptionForce, "Now");
    EXPECT_EQ(event->graphics, "summer_event");
    EXPECT_TRUE(event->hasResource("splash_v2.png"));
    EXPECT_DOUBLE_EQ(event->levelBoostMultiplier, 2);
}

TEST_F(PlayerEventTest, AbsentValuesKeepTheDefaults) {
    // Null, 0, the empty text and false all count as not sent, whatever type the member has. A
    // display count of 0 therefore means no limit, not no display.
    for (const json& absent : {json(nullptr), json(0), json(""), json(false)}) {
        json record = {{"id", "e"}};
        for (const char* key :
             {"features", "sale_multiplier", "sale_title", "sale_title_color", "splash_displayCount",
              "graphics", "graphicsResources", "level_boost_multiplier", "splash_timer"}) {
            record[key] = absent;
        }
        const auto event = PlayerEvent::fromJson(record);
        EXPECT_TRUE(event->features.empty()) << absent;
        // NaN is unequal to everything, itself included, so it has to be asked for with isnan; a
        // comparison would fail even when the default is right.
        EXPECT_TRUE(std::isnan(event->saleMultiplier)) << absent;
        EXPECT_TRUE(std::isnan(event->levelBoostMultiplier)) << absent;
        EXPECT_FALSE(event->saleTitle) << absent;
        EXPECT_EQ(event->saleTitleColor, 0u) << absent;
        EXPECT_FALSE(event->splashDisplayCount) << absent << ": no limit";
        EXPECT_TRUE(event->graphics.empty()) << absent;
        EXPECT_FALSE(event->splashTimer) << absent;
        // endTime is not among the keys above, so this covers a key that is missing altogether.
        EXPECT_FALSE(event->endTime) << absent;
    }
    // The result is still an event, with an empty id, so callers get something to look at instead
    // of a null pointer.
    EXPECT_TRUE(PlayerEvent::fromJson(json::array())->id.empty()) << "a record that is no object";
}

TEST_F(PlayerEventTest, SaleTitleColour) {
    struct Case {
        const char* text;
        uint32_t colour;
    };
    // The first character is dropped whatever it is, and hex digits are read up to the first one
    // that is not: "#12zz" gives 0x12, "#nothex" gives 0. Eight digits still end as a 24-bit
    // colour. Unreadable text gives the same 0 as an absent colour.
    const Case cases[] = {
        {.text = "#FFAA00", .colour = 0xFFAA00},
        {.text = "#12ab9f", .colour = 0x12AB9F},
        {.text = "#00000F", .colour = 0x00000F},
        {.text = "#nothex", .colour = 0},
        {.text = "#", .colour = 0},
        {.text = "", .colour = 0},
        {.text = "#12zz", .colour = 0x12},
        {.text = "xFFFFFF", .colour = 0xFFFFFF},
        {.text = "#FFFFFFFF", .colour = 0xFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerEvent::parseColor(c.text), c.colour) << c.text;
    }
}

// The graphics name becomes a folder in download paths, so a name that could leave that folder or
// change the request is replaced by an empty one, which means no art.
TEST_F(PlayerEventTest, ServerInputIsBounded) {
    struct Case {
        const char* name;
        json graphics;
        std::string expected;
    };
    // The bound itself is allowed: a name of MAX_TEXT_LENGTH characters passes unchanged and one
    // more character empties it.
    const Case cases[] = {
        {.name = "a folder", .graphics = "summer_event", .expected = "summer_event"},
        {.name = "a way out", .graphics = "../../settings", .expected = ""},
        {.name = "absolute", .graphics = "/etc", .expected = ""},
        {.name = "an empty segment", .graphics = "a//b", .expected = ""},
        {.name = "a backslash", .graphics = "a\\b", .expected = ""},
        {.name = "a query", .graphics = "a?b=1", .expected = ""},
        {.name = "over-long", .graphics = std::string(PlayerEvent::MAX_TEXT_LENGTH + 1, 'a'), .expected = ""},
        {.name = "at the bound",
         .graphics = std::string(PlayerEvent::MAX_TEXT_LENGTH, 'a'),
         .expected = std::string(PlayerEvent::MAX_TEXT_LENGTH, 'a')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerEvent::fromJson({{"id", "e"}, {"graphics", c.graphics}})->graphics, c.expected)
            << c.name;
    }
    const std::string longText(PlayerEvent::MAX_TEXT_LENGTH + 1, 'x');
    // Over-long texts are not all treated alike: a title is dropped, whereas an id is cut to the
    // bound, because the event still needs one to be told from others.
    EXPECT_FALSE(PlayerEvent::fromJson({{"id", "e"}, {"sale_title", longText}})->saleTitle);
    EXPECT_EQ(PlayerEvent::fromJson({{"id", longText}})->id.size(), PlayerEvent::MAX_TEXT_LENGTH);
    json many = json::array();
    // The loop runs up to and including the bound, which makes one entry too many; the whole list
    // is then dropped, not shortened.
    for (std::size_t i = 0; i <= PlayerEvent::MAX_LIST_LENGTH; ++i) many.push_back("f" + std::to_string(i));
    EXPECT_TRUE(PlayerEvent::fromJson({{"id", "e"}, {"graphicsResources", many}})->graphicsResources.empty());
    // Removing one entry brings the list to exactly the bound, where it is kept in full.
    many.erase(many.begin());
    EXPECT_EQ(PlayerEvent::fromJson({{"id", "e"}, {"features", many}})->features.size(),
              PlayerEvent::MAX_LIST_LENGTH);
}

}  // namespace
}  // namespace velloran::test
